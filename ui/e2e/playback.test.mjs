// Playback through the real page: a generated WAV plays on the deck through the
// page's audio graph, pauses, resumes and seeks; the player bar follows.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { cents, peakHz, soundEnd } from './audioAnalysis.mjs';
import { harmonicWav, toneWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';
import { renderTransposed } from './engineRender.mjs';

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
  // Back to 1.5 s so the transposed stretch below stays inside the 6-s song.
  await page.$eval('.progress-slider', (e) => {
    const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    set.call(e, '25');
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].currentTime < 2.5);
  // Transpose up: the transposed player takes over and the time goes on from where the song
  // was, never behind the moment of the press; back to 0 returns to the deck.
  const handOver = await page.evaluate(() => new Promise((resolve) => {
    const deck = document.querySelectorAll('audio')[0];
    const slider = document.querySelector('.progress-slider');
    const song = () => (Number(slider.value) / 100) * deck.duration;
    const atPress = deck.currentTime;
    const seen = [];
    document.querySelectorAll('.transpose-btn')[1].click();
    const t0 = performance.now();
    let pausedAt = null;
    const sample = () => {
      seen.push(song());
      if (pausedAt === null && deck.paused) pausedAt = performance.now();
      if (pausedAt !== null && performance.now() - pausedAt > 1500) resolve({ atPress, seen, wall: (performance.now() - pausedAt) / 1000 });
      else if (performance.now() - t0 > 8000) resolve({ atPress, seen, timedOut: true });
      else requestAnimationFrame(sample);
    };
    sample();
  }));
  assert.ok(!handOver.timedOut, `the deck never paused for the transposed player: ${problems.join(' | ')}`);
  assert.equal(await page.$eval('.transpose-display', (e) => e.textContent), '+1');
  assert.ok(Math.min(...handOver.seen) >= handOver.atPress - 0.3, `the song went back from ${handOver.atPress} to ${Math.min(...handOver.seen)} s`);
  // The shown time runs on transposed at about one song second per second.
  const ran = handOver.seen.at(-1) - handOver.atPress;
  assert.ok(ran > 0.8 && ran < 3, `1.5 s after the hand-over the song moved ${ran} s`);
  await page.waitForSelector('.main-panel-player .bi-pause-circle', { timeout: 3000 });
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

// The engine the page ships, under the page's policy, on generated tones: in tune at shifts
// across the range, with speed changed too (tempo by the end of the sound, pitch by the peak).
test('a transposed tone is in tune, at any speed', async () => {
  const { page, problems } = await openApp(['--os-type', 'linux'], cleanups);
  await page.waitForSelector('[data-layout="desktop"]', { timeout: 10000 });
  const rate = 44100;
  const cases = [
    { hz: 440, shift: 1, speed: 1 }, { hz: 110, shift: -6, speed: 1 }, { hz: 1760, shift: 12, speed: 1 },
    { hz: 110, shift: -12, speed: 1 }, { hz: 440, shift: 3, speed: 1.5 }, { hz: 440, shift: -5, speed: 0.5 },
  ];
  for (const { hz, shift, speed } of cases) {
    const seconds = 3;
    const end = seconds / speed;
    const { samples } = await renderTransposed(page, harmonicWav(seconds, hz), shift, speed, end + 1, rate);
    const target = hz * 2 ** (shift / 12);
    const error = cents(peakHz(samples.subarray(Math.round(end * 0.3 * rate), Math.round(end * 0.8 * rate)), rate, target), target);
    assert.ok(Math.abs(error) < 1, `${hz} Hz ${shift} semitones at ${speed}x is ${error} cents off`);
    const heardEnd = soundEnd(samples, rate);
    assert.ok(Math.abs(heardEnd - end) < 0.15, `${hz} Hz at ${speed}x ends at ${heardEnd} s instead of ${end} s`);
  }
  const expected = /Path sync failed|status of 400|sync failed/;
  assert.deepEqual(problems.filter((p) => !expected.test(p)), []);
});
