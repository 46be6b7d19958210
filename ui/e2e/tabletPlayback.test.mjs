// Playback in the touch layout, in a touch context with the OS forced to android: the player bar
// by tap, the floating speed control with its collapse and wake, auto-play armed on a song in
// the songs root, and the equaliser panel's touch field saved and found again after a reload.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { toneWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const TABLET = { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true };

// A songs root holding one song directly: switching to songs mode selects it.
async function openTouchSongs() {
  let root;
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET,
    setupHome: (home) => {
      root = join(home, 'Songs');
      mkdirSync(root, { recursive: true });
      writeFileSync(join(root, 'Tone.wav'), toneWav(30));
      return { songs: root };
    },
    beforeStart: async (page) => {
      // The all-files access is granted, so no modal covers the page.
      await page.route('**/__ipc__/check_android_manage_storage', (r) => r.fulfill({ status: 200, contentType: 'application/json', body: 'true' }));
    },
  });
  const { page } = app;
  await page.evaluate((r) => { localStorage.setItem('infraPath', r); }, root);
  await page.reload();
  await page.waitForSelector('[data-layout="tablet"]');
  return { ...app, song: `${root}/Tone.wav` };
}

async function songsModeAndPlay(page) {
  await page.tap('.t-mode-btn >> nth=1');
  // The song is selected once the songs tree is read: the editor's button stops being faded.
  await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-button="edit"]')).opacity === '1');
  await page.tap('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[2]?.textContent === '00:30');
}

const playing = (page) => page.evaluate(() => [...document.querySelectorAll('audio:not([data-extra-sound-slot])')].some((a) => !a.paused));

test('the touch player bar: play and pause, seek and volume by tap, the name and width with the left panel hidden, ±12', async () => {
  const { page, problems } = await openTouchSongs();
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
  const { page, problems } = await openTouchSongs();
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
  const { page, problems, song } = await openTouchSongs();
  await songsModeAndPlay(page);
  await page.tap('[data-button="eq"]');
  await page.waitForSelector('.tablet-eq-panel .number-input-container input.eq-panel-input');
  assert.equal(await page.inputValue('.tablet-eq-panel .eq-panel-input'), '1');
  await page.tap('.tablet-eq-panel .number-input-btn >> nth=1');
  await page.waitForFunction(() => document.querySelector('.tablet-eq-panel .eq-panel-input').value === '2');
  await page.tap('.tablet-eq-panel .info-panel-save-btn');
  await page.waitForFunction(() => document.querySelector('.tablet-eq-panel .save-message').textContent.length > 0);
  const stored = await page.evaluate((p) => JSON.parse(localStorage.getItem('lyrova-file-infos'))[p].transposeVolumeGain, song);
  assert.ok(Math.abs(stored - 10 ** 0.1) < 1e-9, `stored ${stored}`);

  await page.reload();
  await page.waitForSelector('[data-layout="tablet"]');
  await songsModeAndPlay(page);
  await page.tap('[data-button="eq"]');
  await page.waitForSelector('.tablet-eq-panel .eq-panel-input');
  assert.equal(await page.inputValue('.tablet-eq-panel .eq-panel-input'), '2');
  assert.deepEqual(problems, []);
});
