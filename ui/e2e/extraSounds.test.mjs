// Extra sounds through the real page: a generated sound is loaded into a slot by a scripted
// dialog answer, fired with its number-pad key while a song plays, saved as the song's own set,
// and found again after a reload.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { clickWav, toneWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const slotAudio = (i) => `audio[data-extra-sound-slot="${i}"]`;

test('load a sound into a slot, fire it during a song, save it to the song, find it after a reload', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      mkdirSync(join(home, 'Songs', 'Set'), { recursive: true });
      mkdirSync(join(home, 'Sounds'), { recursive: true });
      writeFileSync(join(home, 'Songs', 'Set', 'Tone.wav'), toneWav(30));
      writeFileSync(join(home, 'Sounds', 'Hit.wav'), clickWav(4, 120));
      return { songs: join(home, 'Songs'), sound: join(home, 'Sounds', 'Hit.wav') };
    },
  });
  const { page, h, roots, problems } = app;
  const song = `${roots.songs}/Set/Tone.wav`;

  async function openSong() {
    await page.waitForSelector('[data-layout="desktop"]');
    await page.locator('.main-panel').focus();
    await page.keyboard.press('2');
    await page.waitForSelector(`[data-path="${roots.songs}/Set"]`);
    await page.locator('.main-panel').focus();
    await page.keyboard.press('ArrowRight');
    await page.waitForSelector(`[data-path="${song}"]`);
  }

  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.songs]) });
  await page.click('.left-panel .folder-select-btn');
  await openSong();
  await page.keyboard.press('Space');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');

  // S opens the panel with five empty slots.
  await page.keyboard.press('s');
  await page.waitForSelector('.extra-sounds-panel');
  assert.deepEqual(await page.$$eval('.extra-sound-box .box-name', (els) => els.map((e) => e.textContent)),
    ['Extra Sound 5', 'Extra Sound 6', 'Extra Sound 7', 'Extra Sound 8', 'Extra Sound 9']);

  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.sound]) });
  await page.click('.extra-sound-box[data-slot="0"] .box-add-btn');
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="0"] .box-name')?.textContent === 'Hit');
  // The tempo analysis of the click track fills the tempo button.
  await page.waitForFunction(() => /:\d+/.test(document.querySelector('.extra-sound-box[data-slot="0"] .box-bpm-btn')?.textContent ?? ''));
  assert.equal(await page.$eval('.extra-sound-box[data-slot="0"] .box-bpm-btn', (e) => e.textContent), ':120');
  await page.waitForFunction((sel) => document.querySelector(sel)?.getAttribute('data-sound-path') !== null, slotAudio(0));

  // Numpad5 fires it over the song; the name turns green; a second press stops it.
  await page.locator('.main-panel').focus();
  const pressedAt = Date.now();
  await page.keyboard.press('Numpad5');
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="0"] .box-name').style.color === 'rgb(0, 255, 102)');
  const firstFrameMs = Date.now() - pressedAt;
  assert.equal(await page.evaluate(() => document.querySelectorAll('audio')[0].paused), false, 'the song plays on');
  await page.keyboard.press('Numpad5');
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="0"] .box-name').style.color === '');
  // Numpad6 on an empty slot does nothing.
  await page.keyboard.press('Numpad6');
  assert.equal(await page.$eval(slotAudio(1), (e) => e.paused), true);

  // The sound editor: the slot's tempo, a target of 132; Escape closes the panel behind it only.
  await page.click('.extra-sound-box[data-slot="0"] .box-bpm-btn');
  await page.waitForSelector('.bpm-modal-window');
  assert.equal(await page.$eval('.bpm-modal-original', (e) => e.textContent), 'Original BPM: 120.000');
  assert.equal(await page.$eval('.bpm-modal-target', (e) => e.value), '120.000');
  await page.click('.bpm-modal-input-wrapper-row .bpm-adjust-btn >> nth=1');
  assert.equal(await page.$eval('.bpm-modal-target', (e) => e.value), '120.010');
  await page.screenshot({ path: join(app.shots, 'sound-editor.png') });
  await page.locator('.main-panel').focus();
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.extra-sounds-panel'));
  assert.ok(await page.$('.bpm-modal-window'), 'the editor stays open');
  await page.fill('.bpm-modal-target', '132');
  await page.click('.bpm-modal-footer .settings-btn.save');
  await page.waitForFunction(() => !document.querySelector('.bpm-modal-window'));
  await page.locator('.main-panel').focus();
  await page.keyboard.press('s');
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="0"] .box-bpm-btn')?.textContent === ':132');

  // At its target tempo the slot sounds through the granular player.
  await page.locator('.main-panel').focus();
  const granularAt = Date.now();
  await page.keyboard.press('Numpad5');
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="0"] .box-name').style.color === 'rgb(0, 255, 102)');
  const granularMs = Date.now() - granularAt;
  assert.equal(await page.$eval(slotAudio(0), (e) => e.paused), true, 'the element stays silent');
  await page.keyboard.press('Numpad5');
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="0"] .box-name').style.color === '');
  console.log(`key press to start of a granular slot in chromium: ${granularMs} ms`);

  // Save to the song: the button shows the song's own set, and it is stored.
  await page.click('.extra-sounds-panel .folder-select-btn[title="Save to this song/lyrics file only"]');
  await page.waitForSelector('.extra-sounds-panel .is-song-specific');
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('lyrova-file-infos')));
  assert.equal(stored[song]?.extraSounds?.[0]?.name, 'Hit');
  assert.match(stored[roots.sound]?.bpm ?? '', /^1(19|20)\.\d{3}$/);
  await page.screenshot({ path: join(app.shots, 'extra-sounds.png') });

  // After a reload the song's own set comes back with it.
  await page.reload();
  await openSong();
  await page.keyboard.press('s');
  await page.waitForSelector('.extra-sounds-panel .is-song-specific');
  assert.equal(await page.$eval('.extra-sound-box[data-slot="0"] .box-name', (e) => e.textContent), 'Hit');
  assert.equal(await page.$eval('.extra-sound-box[data-slot="0"] .box-bpm-btn', (e) => e.textContent), ':132');
  assert.equal(await page.$eval('.extra-sound-box[data-slot="1"] .box-name', (e) => e.textContent), 'Extra Sound 6');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.extra-sounds-panel'));
  console.log(`key press to a slot at its own tempo shown playing in chromium: ${firstFrameMs} ms`);
  assert.deepEqual(problems, []);
});
