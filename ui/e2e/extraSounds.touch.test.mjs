// Extra sounds in the touch layout, heard at the page's output: a sound picked in the in-app
// picker goes into the third slot, and the typed "7" plays and stops it with the panel closed.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { levelWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';
import { tapOutput } from './outputTap.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const TABLET = { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true };
const HZ = 660;
const slotAudio = (i) => `audio[data-extra-sound-slot="${i}"]`;
const heard = (page, above) => page.waitForFunction(([hz, db]) => window.__toneLevels([hz])[0] > db, [HZ, above], { polling: 100 });
const quiet = (page, below) => page.waitForFunction(([hz, db]) => window.__toneLevels([hz])[0] < db, [HZ, below], { polling: 100 });

test('a sound picked for slot 3 in the in-app picker is heard on "7" with the panel closed, and stops on "7", twice', async () => {
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET,
    storage: { 'lyrova-v2-migration-final-v2': 'true' },
    setupHome: (home) => {
      mkdirSync(join(home, 'Sounds'));
      writeFileSync(join(home, 'Sounds', 'horn.wav'), levelWav(20, { amplitude: 0.25, hz: HZ }));
      return { sounds: join(home, 'Sounds') };
    },
    beforeStart: async (page) => {
      await page.route('**/__ipc__/check_android_manage_storage', (r) => r.fulfill({ status: 200, contentType: 'application/json', body: 'true' }));
      await tapOutput(page);
    },
  });
  const { page, roots, problems, shots } = app;
  await page.waitForSelector('[data-layout="tablet"] .app-header');
  await page.tap('.app-header [data-button="extraSounds"]');
  await page.waitForSelector('.extra-sounds-panel');
  await page.tap('.extra-sound-box[data-slot="2"] .box-add-btn');
  await page.waitForSelector('.folder-selection-modal');
  await page.tap('.folder-row:has-text("Sounds")');
  await page.tap('.file-row:has-text("horn.wav")');
  await page.screenshot({ path: join(shots, 'tablet-sound-picker.png') });
  await page.tap('.folder-selection-confirm');
  await page.waitForSelector('.folder-selection-modal', { state: 'detached' });
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="2"] .box-name')?.textContent === 'horn');
  // The slot's element holds the file the picker named, by its "/" path.
  await page.waitForFunction(([sel, path]) => document.querySelector(sel)?.getAttribute('data-sound-path') === path,
    [slotAudio(2), `${roots.sounds}/horn.wav`]);

  await page.tap('.app-header [data-button="extraSounds"]');
  await page.waitForSelector('.extra-sounds-panel', { state: 'detached' });
  await quiet(page, -80);
  await page.keyboard.press('7');
  // A sine of amplitude 0.25 at the slot's volume of 50 %: about -21 dB at the output.
  await heard(page, -30);
  for (const other of [0, 1, 3, 4]) assert.equal(await page.$eval(slotAudio(other), (e) => e.paused), true, `slot ${other + 1} stays silent`);
  // The panel, opened while it plays, shows the slot as playing.
  await page.tap('.app-header [data-button="extraSounds"]');
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="2"] .box-name').style.color === 'rgb(0, 255, 102)');
  await page.tap('.app-header [data-button="extraSounds"]');
  await page.waitForSelector('.extra-sounds-panel', { state: 'detached' });

  await page.keyboard.press('7');
  await quiet(page, -80);
  // Pressed again it sounds again, now from its decoded samples, and stops again.
  await page.keyboard.press('7');
  await heard(page, -30);
  await page.keyboard.press('7');
  await quiet(page, -80);
  assert.deepEqual(problems, []);
});
