// Transposition in the touch layout, heard where the page sends its sound: a 220 Hz song played
// by tap and moved a whole octave up (+12) and down (-12) with the player bar's buttons.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';

import { tapOutput, toneLevels } from './outputTap.mjs';
import { openTouchSongs, songsModeAndPlay } from './tabletSongs.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

// Waits until the output holds the tone at `hz` at least 20 dB above the song's own 220 Hz.
const heardAt = (page, hz) => page.waitForFunction((f) => {
  const [own, shifted] = window.__toneLevels([220, f]);
  return shifted > -45 && shifted - own > 20;
}, hz, { polling: 100 });

test('+12 and -12 semitones are heard an octave up and down; the buttons stay enabled at the limits', async () => {
  const { page, problems } = await openTouchSongs(cleanups, { beforeStart: tapOutput });
  await songsModeAndPlay(page);
  await page.waitForFunction(() => { const [own] = window.__toneLevels([220]); return own > -40; }, null, { polling: 100 });

  for (let i = 0; i < 12; i++) await page.tap('.transpose-btn >> nth=1');
  await page.waitForFunction(() => document.querySelector('.transpose-display').textContent === '+12');
  await heardAt(page, 440);
  assert.equal(await page.isEnabled('.transpose-btn >> nth=1'), true);

  for (let i = 0; i < 24; i++) await page.tap('.transpose-btn >> nth=0');
  await page.waitForFunction(() => document.querySelector('.transpose-display').textContent === '-12');
  await heardAt(page, 110);
  assert.equal(await page.isEnabled('.transpose-btn >> nth=0'), true);
  const [own, down] = await toneLevels(page, [220, 110]);
  assert.ok(down - own > 20, `-12 is heard at ${down.toFixed(1)} dB beside ${own.toFixed(1)} dB at 220 Hz`);
  assert.deepEqual(problems, []);
});
