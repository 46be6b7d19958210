// The transposition engine the page ships, rendered offline in the real page: in tune across
// the range and at other speeds (the transposed player in real time: playback.test.mjs).
import assert from 'node:assert/strict';
import { after, test } from 'node:test';

import { cents, peakHz, soundEnd } from './audioAnalysis.mjs';
import { harmonicWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';
import { renderTransposed } from './engineRender.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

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
