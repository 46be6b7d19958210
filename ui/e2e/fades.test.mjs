// Crossfades and auto-play through the real page, with generated songs: a real-time manual
// crossfade, auto-play through a folder in list and potpourri mode (the equaliser and the
// volume adjuster: equaliser.test.mjs).
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { toneWav } from './audioFiles.mjs';
import { openSongsFolder } from './browser.mjs';
import { tapOutput, toneLevels } from './outputTap.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

// Every song's sound is measured where the page sends it: the output tap goes in before the page starts.
const open = (songs, settings) => openSongsFolder(cleanups, songs, settings, tapOutput);

const decks = (page) => page.evaluate(() => [...document.querySelectorAll('audio')].map((a) => ({
  paused: a.paused, src: a.getAttribute('src') ?? '', time: a.currentTime,
})));
const selectedPath = (page) => page.evaluate(() =>
  document.querySelector('.directory-tree-container .selected')?.closest('[data-path]')?.getAttribute('data-path') ?? null);
const waitSelected = (page, path) => page.waitForFunction((p) =>
  document.querySelector('.directory-tree-container .selected')?.closest('[data-path]')?.getAttribute('data-path') === p, path);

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
  // 2 s into the fade the second deck starts; in the middle both are heard, each below its full level.
  await page.waitForFunction(() => !document.querySelectorAll('audio')[1].paused && document.querySelectorAll('audio')[1].currentTime > 4);
  const middle = await decks(page);
  assert.equal(middle[0].paused, false);
  // The tones' full level at volume 50: -15 dB at full scale, 6 dB lower.
  const [a, b] = await toneLevels(page, [220, 330]);
  assert.ok(a > -35 && a < -23, `half-way the outgoing song is heard at ${a.toFixed(1)} dB`);
  assert.ok(b > -40 && b < -23, `half-way the incoming song is heard at ${b.toFixed(1)} dB`);
  assert.equal(await page.$eval('.player-song-name-wrapper', (e) => e.textContent), 'B');
  // The fade ends: the outgoing deck paused and emptied, the incoming at the volume rule.
  await page.waitForFunction(() => !document.querySelectorAll('audio')[0].getAttribute('src'));
  const end = await decks(page);
  assert.equal(end[0].paused, true);
  assert.equal(end[1].paused, false);
  // The incoming song at the volume rule (50 %: 6 dB under its -15 dB), the outgoing one gone.
  let heard = [];
  for (const end = Date.now() + 20000; Date.now() < end; await new Promise((r) => setTimeout(r, 100))) {
    heard = await toneLevels(page, [220, 330]);
    if (heard[0] < -60 && Math.abs(heard[1] + 21.1) < 1.5) break;
  }
  assert.ok(heard[0] < -60 && Math.abs(heard[1] + 21.1) < 1.5, `after the fade the songs are heard at ${heard.map((d) => d.toFixed(1))} dB`);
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
  // Every selected song, noted in the page as the selection changes: a busy machine may hold
  // a poll past the whole of a short song.
  await page.evaluate(() => {
    const seen = (window.selectedSongs = []);
    const note = () => {
      const p = document.querySelector('.directory-tree-container .selected')?.closest('[data-path]')?.getAttribute('data-path');
      if (p?.endsWith('.wav') && seen.at(-1) !== p) seen.push(p);
    };
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['class'] });
  });
  await page.keyboard.press('Alt+p');
  await page.waitForSelector(`[data-path="${set}/1.wav"]`);
  await page.waitForSelector('.autoplay-header');
  // The lyrics stay in view under the potpourri header; the selection follows each song.
  await page.waitForFunction((last) => window.selectedSongs.includes(last), `${set}/3.wav`);
  const seen = await page.evaluate(() => window.selectedSongs);
  const order = ['1', '2', '3'].map((n) => seen.indexOf(`${set}/${n}.wav`));
  assert.ok(order.every((at, i) => at >= 0 && (i === 0 || at > order[i - 1])), `the selection went ${seen.join(', ')}`);
  await page.waitForFunction(() => !document.querySelector('#autoplay-checkbox').checked);
  await page.waitForFunction(() => [...document.querySelectorAll('audio')].every((a) => a.paused));
  assert.equal(await selectedPath(page), `${set}/3.wav`);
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
