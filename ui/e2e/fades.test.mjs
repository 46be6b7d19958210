// Crossfades, auto-play, the equaliser and the volume adjuster through the real page, with
// generated songs: a real-time manual crossfade, auto-play through a folder in list and
// potpourri mode, an equaliser change found again after a reload, a folder levelled.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { levelWav, toneWav } from './audioFiles.mjs';
import { openApp, until } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

// A songs root with the folder Set holding the given songs; settings stored before the layout starts.
async function open(songs, settings = {}) {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      mkdirSync(join(home, 'Songs', 'Set'), { recursive: true });
      for (const [name, bytes] of Object.entries(songs)) writeFileSync(join(home, 'Songs', 'Set', name), bytes);
      return { songs: join(home, 'Songs') };
    },
    storage: { 'lyrova-settings': JSON.stringify(settings) },
  });
  const { page, h, roots } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.songs]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.songs}/Set"]`);
  await page.locator('.main-panel').focus();
  return { ...app, set: `${roots.songs}/Set` };
}

const decks = (page) => page.evaluate(() => [...document.querySelectorAll('audio')].map((a) => ({
  paused: a.paused, volume: a.volume, src: a.getAttribute('src') ?? '', time: a.currentTime,
})));
const selectedPath = (page) => page.evaluate(() =>
  document.querySelector('.directory-tree-container .selected')?.closest('[data-path]')?.getAttribute('data-path') ?? null);
const waitSelected = (page, path) => page.waitForFunction((p) =>
  document.querySelector('.directory-tree-container .selected')?.closest('[data-path]')?.getAttribute('data-path') === p, path);
const fileInfos = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('lyrova-file-infos') || '{}'));

test('a manual crossfade in real time: both decks sound in the middle, the outgoing deck is emptied at the end', async () => {
  const app = await open({ 'A.wav': toneWav(30, 44100, 220), 'B.wav': toneWav(30, 44100, 330) }, { manualCrossfade: true });
  const { page, set, problems } = app;
  await page.waitForFunction(() => document.querySelector('.header-mode-buttons span')?.textContent === 'Fade');
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${set}/A.wav"]`);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].currentTime > 0.5);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Space');
  // 2 s into the fade the second deck starts; in the middle both play, each audible.
  await page.waitForFunction(() => !document.querySelectorAll('audio')[1].paused && document.querySelectorAll('audio')[1].currentTime > 4);
  const middle = await decks(page);
  assert.equal(middle[0].paused, false);
  assert.ok(middle[0].volume > 0.05 && middle[0].volume < 0.5, `outgoing volume ${middle[0].volume}`);
  assert.ok(middle[1].volume > 0.05 && middle[1].volume < 0.5, `incoming volume ${middle[1].volume}`);
  assert.equal(await page.$eval('.player-song-name-wrapper', (e) => e.textContent), 'B');
  // The fade ends: the outgoing deck paused and emptied, the incoming at the volume rule.
  await page.waitForFunction(() => !document.querySelectorAll('audio')[0].getAttribute('src'));
  const end = await decks(page);
  assert.equal(end[0].paused, true);
  assert.equal(end[1].paused, false);
  assert.equal(end[1].volume, 0.5);
  await page.screenshot({ path: join(app.shots, 'crossfade.png') });
  assert.deepEqual(problems, []);
});

const three = () => ({ '1.wav': toneWav(3, 44100, 220), '2.wav': toneWav(3, 44100, 277), '3.wav': toneWav(3, 44100, 330) });

test('list auto-play without fade plays the folder in order and ends with the player empty', async () => {
  const { page, set, problems, shots } = await open(three(), { autoPlayFade: false });
  // The folder is selected: P starts its first song; the queue fills the main panel.
  await page.keyboard.press('p');
  await page.waitForSelector('.autoplay-view .autoplay-queue-item');
  assert.equal(await page.$eval('.autoplay-header', (e) => e.textContent.includes('3 Songs')), true);
  await page.screenshot({ path: join(shots, 'autoplay-list.png') });
  const seen = [];
  for (const n of ['1', '2', '3']) {
    await page.waitForFunction((name) => document.querySelector('.autoplay-queue-item.selected .queue-item-name')?.textContent === name, n);
    seen.push(n);
  }
  assert.deepEqual(seen, ['1', '2', '3']);
  await page.waitForFunction(() => !document.querySelector('#autoplay-checkbox').checked);
  await page.waitForFunction(() => !document.querySelector('.autoplay-view'));
  assert.equal(await page.evaluate(() => document.querySelector('.player-song-name-wrapper')?.textContent ?? ''), '');
  // The list kept its selection: the folder.
  assert.equal(await selectedPath(page), set);
  assert.deepEqual(problems, []);
});

test('P on the loaded song that is paused starts list auto-play with it from its beginning', async () => {
  const { page, set, problems } = await open(three(), { autoPlayFade: false });
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${set}/1.wav"]`);
  await page.keyboard.press('ArrowDown');
  await waitSelected(page, `${set}/2.wav`);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].currentTime > 0.5);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].paused);
  const pausedAt = (await decks(page))[0].time;
  // Where the deck stands when it starts again.
  await page.evaluate(() => {
    const deck = document.querySelectorAll('audio')[0];
    deck.addEventListener('play', () => { window.startedAt = deck.currentTime; }, { once: true });
  });
  await page.keyboard.press('p');
  await page.waitForSelector('.autoplay-view .autoplay-queue-item.selected');
  await page.waitForFunction(() => typeof window.startedAt === 'number');
  const startedAt = await page.evaluate(() => window.startedAt);
  assert.ok(startedAt < 0.1 && startedAt < pausedAt, `started at ${startedAt} s, paused at ${pausedAt} s`);
  // The queue goes on after it and ends auto-play.
  await page.waitForFunction(() => document.querySelector('.autoplay-queue-item.selected .queue-item-name')?.textContent === '3');
  await page.waitForFunction(() => !document.querySelector('#autoplay-checkbox').checked);
  assert.deepEqual(problems, []);
});

test('potpourri auto-play with fades: the selection follows the songs and the last one stays selected', async () => {
  const { page, set, problems } = await open(three(), { autoPlayFade: true });
  await page.keyboard.press('Alt+p');
  await page.waitForSelector(`[data-path="${set}/1.wav"]`);
  await page.waitForSelector('.autoplay-header');
  // The lyrics stay in view under the potpourri header; the selection follows each song.
  for (const n of ['1', '2', '3']) await waitSelected(page, `${set}/${n}.wav`);
  await page.waitForFunction(() => !document.querySelector('#autoplay-checkbox').checked);
  await page.waitForFunction(() => [...document.querySelectorAll('audio')].every((a) => a.paused));
  assert.equal(await selectedPath(page), `${set}/3.wav`);
  assert.deepEqual(problems, []);
});

test('an equaliser change is saved with the song and found again after a reload', async () => {
  const { page, set, problems, h, shots } = await open({ 'A.wav': toneWav(20) });
  const song = `${set}/A.wav`;
  const mirror = join(h.home, 'AppData', 'Roaming', 'lyrova', 'settings.json');
  const playA = async () => {
    await page.keyboard.press('ArrowRight');
    await page.waitForSelector(`[data-path="${song}"]`);
    await page.keyboard.press('Space');
    await page.waitForSelector('.main-panel-player .bi-pause-circle');
  };
  await playA();
  await page.keyboard.press('e');
  await page.waitForSelector('.eq-panel');
  await page.$eval('.eq-panel input[data-band="bass"]', (e) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(e, '-6');
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.click('.eq-panel .info-panel-save-btn');
  await page.waitForSelector('.eq-panel .info-panel-save-btn .bi-check-lg');
  await page.screenshot({ path: join(shots, 'eq-panel.png') });
  assert.deepEqual((await fileInfos(page))[song], { bass: -6, mid: 0, treble: 0, transposeVolumeGain: 1.15, playbackRate: 1 });
  // The mirror copy is written too before the page goes.
  await until(() => existsSync(mirror) && readFileSync(mirror, 'utf8').includes('"bass": -6'));
  await page.reload();
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await page.waitForSelector(`[data-path="${set}"]`);
  await page.locator('.main-panel').focus();
  await playA();
  await page.keyboard.press('e');
  await page.waitForSelector('.eq-panel');
  assert.equal(await page.$eval('.eq-panel input[data-band="bass"]', (e) => e.value), '-6');
  assert.deepEqual(problems, []);
});

test('the band sliders follow the pointer upward in a left-to-right and a right-to-left language', async () => {
  const { page, set, problems } = await open({ 'A.wav': toneWav(20) });
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${set}/A.wav"]`);
  await page.keyboard.press('Space');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.keyboard.press('e');
  await page.waitForSelector('.eq-panel');
  const bass = '.eq-panel input[data-band="bass"]';
  // A press near either end of the upright slider, where the pointer really is.
  const pressAt = async (share) => {
    const box = await page.locator(bass).boundingBox();
    assert.ok(box.height > box.width * 4, `upright: ${JSON.stringify(box)}`);
    await page.mouse.click(box.x + box.width / 2, box.y + box.height * share);
    return Number(await page.$eval(bass, (e) => e.value));
  };
  for (const lang of ['en', 'ar']) {
    if (lang === 'ar') {
      await page.click('.language-selector-trigger');
      await page.click('.language-dropdown button:has-text("العربية")');
      await page.waitForSelector('.dj-app-container.rtl');
    }
    assert.ok(await pressAt(0.05) >= 12, `${lang}: the top raises the gain`);
    assert.ok(await pressAt(0.95) <= -12, `${lang}: the bottom lowers it`);
  }
  assert.deepEqual(problems, []);
});

test('the adjuster levels a folder: ANALYSE, APPLY, SAVE store the gains', async () => {
  // Tones at known levels: a sine of peak p measures 20·log10(p/√2) dB.
  const peaks = { 'loud.wav': 0.8, 'mid.wav': 0.25, 'quiet.wav': 0.05 };
  const songs = Object.fromEntries(Object.entries(peaks).map(([n, p]) => [n, levelWav(2, { amplitude: p })]));
  songs['silent.wav'] = levelWav(2, { amplitude: 0 });
  const { page, set, problems, shots } = await open(songs);
  await page.keyboard.press('v');
  await page.waitForSelector('.combined-adjuster-view');
  assert.equal(await page.$$eval('.volume-adjuster-row', (r) => r.length), 4);
  await page.click('.adjuster-analyse');
  await page.waitForSelector('.adjuster-analyse .bi-check-lg');
  // The silent song is not measurable: "--", and it gets no gain.
  assert.ok(await page.$eval(`[data-item-path="${set}/silent.wav"]`, (e) => e.textContent.includes('Orig. dB: --')));
  await page.click('.adjuster-apply');
  await page.click('.adjuster-save');
  await page.waitForSelector('.adjuster-save .bi-check-lg');
  await page.screenshot({ path: join(shots, 'adjuster.png') });
  const infos = await fileInfos(page);
  for (const [name, peak] of Object.entries(peaks)) {
    const db = 20 * Math.log10(peak / Math.SQRT2);
    const info = infos[`${set}/${name}`];
    assert.ok(Math.abs(info.originalDb - db) < 0.05, `${name}: measured ${info.originalDb}, expected ${db}`);
    assert.equal(info.adjustedDb, -15);
    assert.ok(Math.abs(info.volumeGain - 10 ** ((-15 - db) / 20)) < 0.01, `${name}: gain ${info.volumeGain}`);
  }
  assert.equal(infos[`${set}/silent.wav`], undefined);
  assert.ok(await page.$eval(`[data-item-path="${set}/loud.wav"]`, (e) => e.textContent.includes('New dB: 85.00')));
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.combined-adjuster-view'));
  assert.deepEqual(problems, []);
});

test('auto-play steps over a song that does not decode and goes on with the next', async () => {
  const songs = three();
  songs['2.wav'] = Buffer.from('not a song at all, only text in a file named like one');
  const { page, problems } = await open(songs, { autoPlayFade: false });
  await page.keyboard.press('p');
  await page.waitForFunction(() => document.querySelector('.autoplay-queue-item.selected .queue-item-name')?.textContent === '1');
  await page.waitForFunction(() => document.querySelector('.autoplay-queue-item.selected .queue-item-name')?.textContent === '3');
  await page.waitForFunction(() => !document.querySelector('#autoplay-checkbox').checked);
  // Exactly the failures of the broken song (its load, its play and its tempo measurement), logged; nothing else.
  const expected = /^console: (Audio playback failed:|\[Auto BPM Sync Engine\] Error analyzing audio file BPM:)/;
  assert.ok(problems.length >= 1 && problems.every((p) => expected.test(p)),
    problems.join(' | '));
});
