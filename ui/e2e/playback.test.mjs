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
