// Playback in the touch layout, in a touch context with the OS forced to android: the player bar
// by tap, the floating speed control with its collapse and wake, auto-play armed on a song in
// the songs root, and the equaliser panel's touch field saved and found again after a reload.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';

import { toneWav } from './audioFiles.mjs';
import { openTouchSongs, songsModeAndPlay } from './tabletSongs.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const playing = (page) => page.evaluate(() => [...document.querySelectorAll('audio:not([data-extra-sound-slot])')].some((a) => !a.paused));

test('the touch player bar: play and pause, seek and volume by tap, the name and width with the left panel hidden, ±12', async () => {
  const { page, problems } = await openTouchSongs(cleanups);
  await songsModeAndPlay(page);
  assert.equal(await playing(page), true);

  // A tap on the seek slider moves the song there, in whole percent.
  const seek = await page.$('.progress-slider');
  const box = await seek.boundingBox();
  await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height / 2);
  await page.waitForFunction(() => {
    const v = Number(document.querySelector('.progress-slider').value);
    return v >= 45 && v <= 60;
  });
  assert.equal(await page.getAttribute('.progress-slider', 'step'), '1');
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[1].textContent >= '00:14');

  // The volume slider: 125 px beside the left panel; a tap at its start turns the song down.
  const volume = await page.$('.volume-slider');
  const vbox = await volume.boundingBox();
  assert.equal(Math.round(vbox.width), 125);
  assert.equal(await page.$eval('.player-song-name-wrapper', (e) => getComputedStyle(e).display), 'none');
  await page.touchscreen.tap(vbox.x + vbox.width * 0.2, vbox.y + vbox.height / 2);
  await page.waitForFunction(() => parseInt(document.querySelector('.volume-percent').textContent, 10) < 35);
  await page.tap('.sidebar-toggle-btn');
  await page.waitForSelector('.tablet-player.left-panel-hidden');
  assert.equal(Math.round((await (await page.$('.volume-slider')).boundingBox()).width), 75);
  assert.equal(await page.$eval('.player-song-name-wrapper', (e) => [getComputedStyle(e).display !== 'none', e.textContent].join(' ')), 'true Tone');
  await page.tap('.sidebar-toggle-btn');

  // Transposition goes to +12 and -12; neither limit disables its button.
  const up = '.transpose-btn >> nth=1';
  const down = '.transpose-btn >> nth=0';
  for (let i = 0; i < 13; i++) await page.tap(up);
  await page.waitForFunction(() => document.querySelector('.transpose-display').textContent === '+12');
  assert.equal(await page.isEnabled(up), true);
  // "+12" fits its place whole, clear of the "+" beside it.
  assert.deepEqual(await page.evaluate(() => {
    const shown = document.querySelector('.transpose-display');
    const plus = document.querySelectorAll('.transpose-btn')[1].getBoundingClientRect();
    const range = document.createRange();
    range.selectNodeContents(shown);
    return { fits: shown.scrollWidth <= shown.clientWidth, clear: range.getBoundingClientRect().right <= plus.left };
  }), { fits: true, clear: true });
  for (let i = 0; i < 25; i++) await page.tap(down);
  await page.waitForFunction(() => document.querySelector('.transpose-display').textContent === '-12');
  assert.equal(await page.isEnabled(down), true);
  for (let i = 0; i < 12; i++) await page.tap(up);
  await page.waitForFunction(() => document.querySelector('.transpose-display').textContent === '0');

  await page.tap('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  assert.equal(await playing(page), false);
  assert.deepEqual(problems, []);
});

test('the floating speed control: "+", the indicator, collapse after 5 s, wake by touch, "Reset" at 1.00x; auto-play on a root song', async () => {
  const { page, problems } = await openTouchSongs(cleanups);
  await songsModeAndPlay(page);
  await page.waitForSelector('.floating-touch-controller .ftc-speed:not(.ftc-collapsed)');
  assert.equal(await page.isDisabled('.ftc-reset'), true);
  await page.tap('.ftc-speed .ftc-btn >> nth=1');
  await page.waitForFunction(() => document.querySelector('.ftc-rate').textContent === '1.05x');
  assert.equal(await page.textContent('.playback-speed-indicator .speed-value'), '1.05x');
  assert.equal(await page.evaluate(() => document.querySelectorAll('audio')[0].playbackRate), 1.05);
  // Untouched, the part shrinks to its 44 px icon; a touch brings it back.
  await page.waitForSelector('.ftc-speed.ftc-collapsed', { timeout: 15000 });
  const icon = await (await page.$('.ftc-speed.ftc-collapsed')).boundingBox();
  assert.deepEqual([Math.round(icon.width), Math.round(icon.height)], [44, 44]);
  await page.waitForSelector('.playback-speed-indicator', { state: 'detached' });
  await page.tap('.ftc-speed.ftc-collapsed');
  await page.waitForSelector('.ftc-speed:not(.ftc-collapsed)');
  await page.tap('.ftc-reset');
  await page.waitForFunction(() => document.querySelector('.ftc-rate').textContent === '1.00x');
  assert.equal(await page.isDisabled('.ftc-reset'), true);

  // Auto-play armed while a song in the root plays: it goes on, with no queue, so the mode
  // chooser shows; a tap chooses potpourri.
  await page.tap('[data-button="autoPlay"]');
  await page.waitForSelector('.autoplay-view .autoplay-mode-chooser');
  assert.equal(await playing(page), true);
  await page.tap('[data-auto-play-mode="potbori"]');
  await page.waitForSelector('[data-auto-play-mode="potbori"].active');
  assert.equal(await page.textContent('.autoplay-view .autoplay-mode'), 'POTBORİ');
  // Near the end: the song ends, and auto-play with it; the song stays loaded at its end.
  await page.$eval('.progress-slider', (s) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(s, '95');
    s.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.waitForSelector('.autoplay-view', { state: 'detached', timeout: 30000 });
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  assert.equal(await page.$eval('.progress-slider', (s) => s.value), '100');
  assert.deepEqual(problems, []);
});

test('the touch equaliser: 1.15 shows "1", "+" and save, the message, and "2" again after a reload', async () => {
  const { page, problems, song } = await openTouchSongs(cleanups);
  await songsModeAndPlay(page);
  await page.tap('[data-button="eq"]');
  await page.waitForSelector('.tablet-eq-panel .number-input-container input.eq-panel-input');
  assert.equal(await page.inputValue('.tablet-eq-panel .eq-panel-input'), '1');
  await page.tap('.tablet-eq-panel .number-input-btn >> nth=1');
  await page.waitForFunction(() => document.querySelector('.tablet-eq-panel .eq-panel-input').value === '2');
  // The save reaches the mirror file too: the reload waits for that write.
  const synced = page.waitForResponse((r) => decodeURIComponent(r.url()).includes('write_text_file'));
  await page.tap('.tablet-eq-panel .info-panel-save-btn');
  await page.waitForFunction(() => document.querySelector('.tablet-eq-panel .save-message').textContent.length > 0);
  const stored = await page.evaluate((p) => JSON.parse(localStorage.getItem('lyrova-file-infos'))[p].transposeVolumeGain, song);
  assert.ok(Math.abs(stored - 10 ** 0.1) < 1e-9, `stored ${stored}`);

  await synced;
  await page.reload();
  await page.waitForSelector('[data-layout="tablet"]');
  await songsModeAndPlay(page);
  await page.tap('[data-button="eq"]');
  await page.waitForSelector('.tablet-eq-panel .eq-panel-input');
  assert.equal(await page.inputValue('.tablet-eq-panel .eq-panel-input'), '2');
  assert.deepEqual(problems, []);
});

const names = (page) => page.$eval('.player-song-name-wrapper', (e) => e.textContent);
const decks = (page) => page.evaluate(() => [...document.querySelectorAll('audio:not([data-extra-sound-slot])')]
  .map((a) => ({ paused: a.paused, src: a.getAttribute('src') ?? '' })));

test('list auto-play through a folder\'s two songs ends on the last one, loaded at its end; queue rows act on touch end', async () => {
  const { page, problems } = await openTouchSongs(cleanups, {
    set: { '1.wav': toneWav(4, 44100, 220), '2.wav': toneWav(4, 44100, 330) }, settings: { autoPlayFade: false },
  });
  await page.tap('.t-mode-btn >> nth=1');
  await page.waitForSelector('.tablet-folder-row:has-text("Set")');
  // Armed with nothing playing: the mode chooser, list by default; the tapped folder starts it.
  await page.tap('[data-button="autoPlay"]');
  await page.waitForSelector('[data-auto-play-mode="list"].active');
  await page.tap('.tablet-folder-row:has-text("Set")');
  await page.waitForSelector('.autoplay-view .autoplay-queue-item');
  assert.deepEqual(await page.$$eval('.autoplay-queue-item .queue-item-name', (e) => e.map((x) => x.textContent)), ['1', '2']);
  await page.waitForSelector('.autoplay-queue-item.selected:has-text("1")');
  // The playing row toggles on a touch: paused, then on again.
  await page.tap('.autoplay-queue-item.selected');
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  await page.tap('.autoplay-queue-item.selected');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.waitForSelector('.autoplay-queue-item.selected:has-text("2")', { timeout: 30000 });
  // The queue's end: auto-play off, the last song still loaded at its end.
  await page.waitForSelector('.autoplay-view', { state: 'detached', timeout: 30000 });
  assert.equal(await names(page), '2');
  assert.equal(await page.$eval('.progress-slider', (s) => s.value), '100');
  assert.deepEqual(problems, []);
});

test('potpourri through the mode chooser shows the lyrics view in the auto-play view', async () => {
  const { page, problems } = await openTouchSongs(cleanups, { set: { '1.wav': toneWav(20, 44100, 220), '2.wav': toneWav(20, 44100, 330) } });
  await page.tap('.t-mode-btn >> nth=1');
  await page.waitForSelector('.tablet-folder-row:has-text("Set")');
  await page.tap('[data-button="autoPlay"]');
  await page.tap('[data-auto-play-mode="potbori"]');
  await page.tap('.tablet-folder-row:has-text("Set")');
  await page.waitForSelector('.autoplay-view .song-view');
  assert.equal(await page.textContent('.autoplay-view .autoplay-mode'), 'POTBORİ');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  assert.equal(await page.$eval('.tablet-list-browser .selected .tablet-row-name', (e) => e.textContent), '1');
  assert.deepEqual(problems, []);
});

test('a double tap on the lyrics view sends the lyrics to the top and stops the prompter', async () => {
  const verses = Array.from({ length: 200 }, (_, i) => `line ${i + 1}`).join('\n');
  const { page, problems } = await openTouchSongs(cleanups, { lyrics: { 'Long.txt': verses } });
  await page.tap('.tablet-folder-row:has-text("Set")');
  await page.tap('.file-button:has-text("Long")');
  await page.waitForSelector('.song-view :text("line 200")');
  await page.tap('[data-button="prompter"]');
  await page.waitForSelector('.floating-touch-controller .ftc-prompter');
  await page.waitForFunction(() => document.querySelector('.song-view').scrollTop > 0 || getComputedStyle(document.querySelector('.song-view').firstElementChild).transform !== 'none');
  // Two touches 0 ms apart, on the page's clock.
  await page.$eval('.song-view', (v) => {
    const touch = () => new TouchEvent('touchstart', { bubbles: true, touches: [new Touch({ identifier: 1, target: v })] });
    v.dispatchEvent(touch());
    v.dispatchEvent(touch());
  });
  await page.waitForSelector('.floating-touch-controller .ftc-prompter', { state: 'detached' });
  assert.equal(await page.$eval('.song-view', (v) => v.scrollTop), 0);
  assert.deepEqual(problems, []);
});

test('a manual crossfade from a list row ends on the other deck', async () => {
  const { page, problems, set } = await openTouchSongs(cleanups, {
    set: { '1.wav': toneWav(30, 44100, 220), '2.wav': toneWav(30, 44100, 330) }, settings: { manualCrossfade: true },
  });
  await page.tap('.t-mode-btn >> nth=1');
  await page.tap('.tablet-folder-row:has-text("Set")');
  // Entering the folder selects its first song; a second tap on a song plays it.
  await page.waitForSelector(`[data-path="${set}/1.wav"] .file-button.selected`);
  await page.tap(`[data-path="${set}/1.wav"] .file-button`);
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.tap(`[data-path="${set}/2.wav"] .file-button`);
  await page.waitForSelector(`[data-path="${set}/2.wav"] .file-button.selected`);
  await page.tap(`[data-path="${set}/2.wav"] .file-button`);
  await page.waitForFunction(() => !document.querySelectorAll('audio')[1].paused, null, { timeout: 30000 });
  // Twelve seconds on, the first deck is emptied and the second plays alone.
  await page.waitForFunction(() => !document.querySelectorAll('audio')[0].getAttribute('src'), null, { timeout: 40000 });
  const end = await decks(page);
  assert.deepEqual([end[0].paused, end[1].paused], [true, false]);
  assert.equal(await names(page), '2');
  assert.deepEqual(problems, []);
});
