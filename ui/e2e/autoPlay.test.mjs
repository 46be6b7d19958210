// Auto-play through the real page with generated songs: a folder in list and potpourri mode,
// a paused song started again, a song that does not decode. What the page shows and plays in
// which order, not how it sounds (the crossfade's levels: fades.test.mjs).
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { toneWav } from './audioFiles.mjs';
import { openSongsFolder } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const open = (songs, settings) => openSongsFolder(cleanups, songs, settings);

const decks = (page) => page.evaluate(() => [...document.querySelectorAll('audio')].map((a) => ({
  paused: a.paused, src: a.getAttribute('src') ?? '', time: a.currentTime,
})));
const selectedPath = (page) => page.evaluate(() =>
  document.querySelector('.directory-tree-container .selected')?.closest('[data-path]')?.getAttribute('data-path') ?? null);
const waitSelected = (page, path) => page.waitForFunction((p) =>
  document.querySelector('.directory-tree-container .selected')?.closest('[data-path]')?.getAttribute('data-path') === p, path);

// Every song the queue marks as playing, noted in the page as the mark moves: a busy machine
// may hold a poll past the whole of a 3 s song.
const noteQueue = (page) => page.evaluate(() => {
  const seen = (window.queueSongs = []);
  const note = () => {
    const name = document.querySelector('.autoplay-queue-item.selected .queue-item-name')?.textContent;
    if (name && seen.at(-1) !== name) seen.push(name);
  };
  new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['class'] });
});
const queueReached = (page, name) => page.waitForFunction((n) => window.queueSongs.includes(n), name);
const queueSongs = (page) => page.evaluate(() => window.queueSongs);

const three = () => ({ '1.wav': toneWav(3, 44100, 220), '2.wav': toneWav(3, 44100, 277), '3.wav': toneWav(3, 44100, 330) });

test('list auto-play without fade plays the folder in order and ends with the player empty', async () => {
  const { page, set, problems, shots } = await open(three(), { autoPlayFade: false });
  await noteQueue(page);
  // The folder is selected: P starts its first song; the queue fills the main panel.
  await page.keyboard.press('p');
  await page.waitForSelector('.autoplay-view .autoplay-queue-item');
  assert.equal(await page.$eval('.autoplay-header', (e) => e.textContent.includes('3 Songs')), true);
  await page.screenshot({ path: join(shots, 'autoplay-list.png') });
  await queueReached(page, '3');
  assert.deepEqual(await queueSongs(page), ['1', '2', '3']);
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
  await noteQueue(page);
  await page.keyboard.press('p');
  await page.waitForSelector('.autoplay-view .autoplay-queue-item.selected');
  await page.waitForFunction(() => typeof window.startedAt === 'number');
  const startedAt = await page.evaluate(() => window.startedAt);
  assert.ok(startedAt < 0.1 && startedAt < pausedAt, `started at ${startedAt} s, paused at ${pausedAt} s`);
  // The queue goes on after it and ends auto-play.
  await queueReached(page, '3');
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
  await noteQueue(page);
  await page.keyboard.press('p');
  await queueReached(page, '3');
  assert.equal((await queueSongs(page))[0], '1', `the queue went ${await queueSongs(page)}`);
  await page.waitForFunction(() => !document.querySelector('#autoplay-checkbox').checked);
  // Exactly the failures of the broken song (its load, its play and its tempo measurement), logged; nothing else.
  const expected = /^console: (Audio playback failed:|\[Auto BPM Sync Engine\] Error analyzing audio file BPM:)/;
  assert.ok(problems.length >= 1 && problems.every((p) => expected.test(p)),
    problems.join(' | '));
});
