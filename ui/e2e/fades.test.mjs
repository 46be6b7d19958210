// A crossfade through the real page in real time, with generated songs, its levels measured
// where the page sends its sound (auto-play through a folder: autoPlay.test.mjs; the
// equaliser and the volume adjuster: equaliser.test.mjs).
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
