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
      // Long enough that a busy machine's first transposed start still comes while it plays.
      writeFileSync(join(home, 'Songs', 'Set', 'Tone.wav'), toneWav(20));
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
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[2]?.textContent === '00:20');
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
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[1]?.textContent === '00:15');
  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  // Back to 1.5 s so the transposed stretch below stays inside the song.
  await page.$eval('.progress-slider', (e) => {
    const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    set.call(e, '7.5');
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].currentTime < 2.5);
  // Transpose up: the transposed player takes over from where the deck is when it starts
  // (the deck sounds until then, so never from an earlier place) and the time goes on from
  // there; back to 0 returns to the deck.
  const handOver = await page.evaluate(() => new Promise((resolve) => {
    const deck = document.querySelectorAll('audio')[0];
    const slider = document.querySelector('.progress-slider');
    const song = () => (Number(slider.value) / 100) * deck.duration;
    const atPress = deck.currentTime;
    const seen = [];
    document.querySelectorAll('.transpose-btn')[1].click();
    const t0 = performance.now();
    let pausedAt = null;
    let deckAtPause = null;
    const sample = () => {
      if (pausedAt === null && deck.paused) { pausedAt = performance.now(); deckAtPause = deck.currentTime; }
      // From the pause on, the shown place is the transposed player's.
      if (pausedAt !== null) seen.push(song());
      if (pausedAt !== null && performance.now() - pausedAt > 1500) resolve({ atPress, deckAtPause, seen });
      else if (performance.now() - t0 > 17000) resolve({ atPress, seen, timedOut: true });
      else requestAnimationFrame(sample);
    };
    sample();
  }));
  assert.ok(!handOver.timedOut, `the deck never paused for the transposed player: ${problems.join(' | ')}`);
  assert.equal(await page.$eval('.transpose-display', (e) => e.textContent), '+1');
  assert.ok(handOver.deckAtPause >= handOver.atPress, `the deck went back from ${handOver.atPress} s to ${handOver.deckAtPause} s`);
  // The slider moves in steps of 0.1 % (20 ms here).
  const lowest = Math.min(...handOver.seen);
  assert.ok(lowest >= handOver.deckAtPause - 0.05, `the song went back from ${handOver.deckAtPause} s to ${lowest} s`);
  // The shown time runs on transposed at about one song second per second.
  const ran = handOver.seen.at(-1) - handOver.deckAtPause;
  assert.ok(ran > 0.8 && ran < 3, `1.5 s after the hand-over the song moved ${ran} s`);
  await page.waitForSelector('.main-panel-player .bi-pause-circle', { timeout: 3000 });
  await page.click('.transpose-btn >> nth=0');
  await page.waitForFunction(() => document.querySelector('.transpose-display')?.textContent === '0');
  await page.waitForFunction(() => !document.querySelectorAll('audio')[0].paused);
  // Transposed at double speed from 16 s: the song ends at its own end, about 2 s later.
  await page.click('.transpose-btn >> nth=1');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0].paused, null);
  await page.$eval('.progress-slider', (e) => {
    const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    set.call(e, String((16 / 20) * 100));
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.locator('.main-panel').focus();
  for (let i = 0; i < 20; i++) await page.keyboard.press('h');
  const started = Date.now();
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  const took = (Date.now() - started) / 1000;
  // Four song seconds at double speed cannot take less than two real ones (the unit tests hold the clock's rate).
  assert.ok(took > 1, `four song seconds at 2x took ${took} s`);
  assert.equal(await page.evaluate(() => document.querySelectorAll('.main-panel-player .time-display')[1].textContent), '00:20');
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

// The engine the page ships, under the page's policy, on generated tones: in tune at shifts
// across the range, with speed changed too (tempo by the end of the sound, pitch by the peak).
test('a transposed tone is in tune, at any speed', async () => {
  const { page, problems } = await openApp(['--os-type', 'linux'], cleanups);
  await page.waitForSelector('[data-layout="desktop"]');
  // The engine's licence notice ships with the documents.
  const notices = await page.evaluate(() => fetch('/licenses.txt').then((r) => r.text()));
  assert.match(notices, /signalsmith-stretch 1\.3\.2 \(MIT\)\n-+\n[^]*Permission is hereby granted/);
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
  assert.deepEqual(problems, []);
});
