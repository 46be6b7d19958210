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
  await page.waitForSelector('[data-layout="desktop"]', { timeout: 10000 });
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

  await page.waitForSelector('.main-panel-player .bi-pause-circle', { timeout: 10000 });
  assert.equal(await page.$eval('.player-song-name-wrapper', (e) => e.textContent), 'Tone');
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[2]?.textContent === '00:06');
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[1]?.textContent !== '00:00', null, { timeout: 5000 });
  const graph = await page.evaluate(() => document.querySelectorAll('audio').length);
  assert.equal(graph, 2, 'two hidden decks');

  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  const paused = await page.$eval('.progress-slider', (e) => Number(e.value));
  await page.waitForTimeout(400);
  assert.equal(await page.$eval('.progress-slider', (e) => Number(e.value)), paused, 'paused stays put');

  // Seek to 75 % and resume.
  await page.$eval('.progress-slider', (e) => {
    const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    set.call(e, '75');
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[1]?.textContent === '00:04');
  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  // Transpose up: the granular player takes over and the time goes on; back to 0 returns to the deck.
  await page.click('.transpose-btn >> nth=1');
  await page.waitForFunction(() => document.querySelector('.transpose-display')?.textContent === '+1');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].paused, null, { timeout: 5000 })
    .catch(() => assert.fail(`the deck never paused for the granular player: ${problems.join(' | ')}`));
  await page.waitForSelector('.main-panel-player .bi-pause-circle', { timeout: 3000 });
  const t0 = await page.$eval('.progress-slider', (e) => Number(e.value));
  await page.waitForFunction((t) => Number(document.querySelector('.progress-slider').value) > t, t0, { timeout: 3000 });
  await page.click('.transpose-btn >> nth=0');
  await page.waitForFunction(() => document.querySelector('.transpose-display')?.textContent === '0');
  await page.waitForFunction(() => !document.querySelectorAll('audio')[0].paused);
  // Transposed at double speed from 2 s: the song ends at its own end, about 2 s later.
  await page.click('.transpose-btn >> nth=1');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].paused, null, { timeout: 5000 });
  await page.$eval('.progress-slider', (e) => {
    const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    set.call(e, String((2 / 6) * 100));
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.locator('.main-panel').focus();
  for (let i = 0; i < 20; i++) await page.keyboard.press('h');
  const started = Date.now();
  await page.waitForSelector('.main-panel-player .bi-play-circle', { timeout: 8000 });
  const took = (Date.now() - started) / 1000;
  assert.ok(took > 1 && took < 3.5, `four song seconds at 2x took ${took} s`);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.main-panel-player .time-display')[1].textContent), '00:06');
  assert.equal(Number(await page.$eval('.progress-slider', (e) => e.value)), 100);
  await page.click('.transpose-btn >> nth=0');
  await page.waitForFunction(() => document.querySelector('.transpose-display')?.textContent === '0');
  await page.keyboard.press('r');
  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  // The song plays to its end and the bar shows it stopped.
  await page.waitForSelector('.main-panel-player .bi-play-circle', { timeout: 8000 });
  await page.screenshot({ path: join(app.shots, 'playback.png') });
  const expected = /Path sync failed|status of 400|sync failed/;
  assert.deepEqual(problems.filter((p) => !expected.test(p)), []);
});
