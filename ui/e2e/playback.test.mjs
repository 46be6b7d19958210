// Playback through the real page: a generated WAV plays on the deck through the
// page's audio graph, pauses, resumes and seeks; the player bar follows.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { toneWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

test('play, pause, resume and seek a generated song', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      mkdirSync(join(home, 'Songs', 'Set'), { recursive: true });
      writeFileSync(join(home, 'Songs', 'Set', 'Tone.wav'), toneWav(6));
      return { songs: join(home, 'Songs') };
    },
  });
  const { page, h, roots, problems } = app;
  const song = `${roots.songs}/Set/Tone.wav`;
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.songs]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.songs}/Set"]`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${song}"]`);
  // ArrowRight showed the folder's files with the first one selected: a press on it, or Space, plays it.
  await page.keyboard.press('Space');

  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  assert.equal(await page.$eval('.player-song-name-wrapper', (e) => e.textContent), 'Tone');
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[2]?.textContent === '00:06');
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[1]?.textContent !== '00:00', null);
  const graph = await page.evaluate(() => document.querySelectorAll('audio:not([data-extra-sound-slot])').length);
  assert.equal(graph, 2, 'two hidden decks');
  // The lyrics panel's header shows the playing song's time.
  await page.waitForSelector('.main-panel-header .song-time');

  // Enter in the search box selects the first match once and leaves the playing song alone.
  await page.locator('.main-panel').focus();
  await page.keyboard.press('3');
  await page.waitForFunction(() => document.activeElement === document.querySelector('.header-search-container input'));
  await page.keyboard.type('Tone');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('.search-results-header')?.textContent.startsWith('3.'));
  assert.equal(await page.evaluate(() => document.querySelectorAll('audio')[0].paused), false, 'the song plays on');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.search-results-header')?.textContent.startsWith('3.'));

  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].paused);

  // Seek to 75 % and resume.
  await page.$eval('.progress-slider', (e) => {
    const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    set.call(e, '75');
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[1]?.textContent === '00:04');
  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  // Transpose up: the transposed player takes over from where the deck is then (never from an
  // earlier place) and the time goes on; back to 0 returns to the deck.
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].currentTime > 4.6);
  const before = await page.evaluate(() => document.querySelectorAll('audio')[0].currentTime);
  await page.click('.transpose-btn >> nth=1');
  await page.waitForFunction(() => document.querySelector('.transpose-display')?.textContent === '+1');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].paused, null)
    .catch(() => assert.fail(`the deck never paused for the granular player: ${problems.join(' | ')}`));
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  const handedOver = await page.evaluate(() => document.querySelectorAll('audio')[0].currentTime);
  assert.ok(handedOver >= before, `the song went back from ${before} s to ${handedOver} s`);
  const t0 = await page.$eval('.progress-slider', (e) => Number(e.value));
  assert.ok((t0 / 100) * 6 >= before - 0.05, `the shown place ${(t0 / 100) * 6} s is behind ${before} s`);
  await page.waitForFunction((t) => Number(document.querySelector('.progress-slider').value) > t, t0);
  await page.click('.transpose-btn >> nth=0');
  await page.waitForFunction(() => document.querySelector('.transpose-display')?.textContent === '0');
  await page.waitForFunction(() => !document.querySelectorAll('audio')[0].paused);
  // Transposed at double speed from 2 s: the song ends at its own end, about 2 s later.
  await page.click('.transpose-btn >> nth=1');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].paused, null);
  await page.$eval('.progress-slider', (e) => {
    const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    set.call(e, String((2 / 6) * 100));
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.locator('.main-panel').focus();
  for (let i = 0; i < 20; i++) await page.keyboard.press('h');
  const started = Date.now();
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  const took = (Date.now() - started) / 1000;
  // Four song seconds at double speed cannot take less than two real ones (the unit tests hold the clock's rate).
  assert.ok(took > 1, `four song seconds at 2x took ${took} s`);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.main-panel-player .time-display')[1].textContent), '00:06');
  assert.equal(Number(await page.$eval('.progress-slider', (e) => e.value)), 100);
  await page.click('.transpose-btn >> nth=0');
  await page.waitForFunction(() => document.querySelector('.transpose-display')?.textContent === '0');
  await page.keyboard.press('r');
  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  // The song plays to its end and the bar shows it stopped.
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  await page.screenshot({ path: join(app.shots, 'playback.png') });
  assert.deepEqual(problems, []);
});
