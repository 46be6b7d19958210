// The equaliser and the volume adjuster through the real page, with generated songs: an
// equaliser change found again after a reload, the band sliders under the pointer in both
// reading directions, a folder levelled. No real-time listening: these run beside the others.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { levelWav, toneWav } from './audioFiles.mjs';
import { openSongsFolder, until } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const open = (songs, settings) => openSongsFolder(cleanups, songs, settings);
const fileInfos = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('lyrova-file-infos') || '{}'));

test('an equaliser change is saved with the song and found again after a reload', async () => {
  const { page, set, problems, h, shots } = await open({ 'A.wav': toneWav(20) });
  const song = `${set}/A.wav`;
  const mirror = join(h.home, 'AppData', 'Roaming', 'lyrova', 'settings.json');
  const playA = async () => {
    await page.keyboard.press('ArrowRight');
    await page.waitForSelector(`[data-path="${song}"]`);
    await page.keyboard.press('Space');
    await page.waitForSelector('.main-panel-player .bi-pause-circle');
  };
  await playA();
  await page.keyboard.press('e');
  await page.waitForSelector('.eq-panel');
  await page.$eval('.eq-panel input[data-band="bass"]', (e) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(e, '-6');
    e.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await page.click('.eq-panel .info-panel-save-btn');
  await page.waitForSelector('.eq-panel .info-panel-save-btn .bi-check-lg');
  await page.screenshot({ path: join(shots, 'eq-panel.png') });
  assert.deepEqual((await fileInfos(page))[song], { bass: -6, mid: 0, treble: 0, transposeVolumeGain: 1.15, playbackRate: 1 });
  // The mirror copy is written too before the page goes.
  await until(() => existsSync(mirror) && readFileSync(mirror, 'utf8').includes('"bass": -6'));
  await page.reload();
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await page.waitForSelector(`[data-path="${set}"]`);
  await page.locator('.main-panel').focus();
  await playA();
  await page.keyboard.press('e');
  await page.waitForSelector('.eq-panel');
  assert.equal(await page.$eval('.eq-panel input[data-band="bass"]', (e) => e.value), '-6');
  assert.deepEqual(problems, []);
});

test('the band sliders follow the pointer upward in a left-to-right and a right-to-left language', async () => {
  const { page, set, problems } = await open({ 'A.wav': toneWav(20) });
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${set}/A.wav"]`);
  await page.keyboard.press('Space');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.keyboard.press('e');
  await page.waitForSelector('.eq-panel');
  const bass = '.eq-panel input[data-band="bass"]';
  // A press near either end of the upright slider, where the pointer really is.
  const pressAt = async (share) => {
    const box = await page.locator(bass).boundingBox();
    assert.ok(box.height > box.width * 4, `upright: ${JSON.stringify(box)}`);
    await page.mouse.click(box.x + box.width / 2, box.y + box.height * share);
    return Number(await page.$eval(bass, (e) => e.value));
  };
  for (const lang of ['en', 'ar']) {
    if (lang === 'ar') {
      await page.click('.language-selector-trigger');
      await page.click('.language-dropdown button:has-text("العربية")');
      await page.waitForSelector('.dj-app-container.rtl');
    }
    assert.ok(await pressAt(0.05) >= 12, `${lang}: the top raises the gain`);
    assert.ok(await pressAt(0.95) <= -12, `${lang}: the bottom lowers it`);
  }
  assert.deepEqual(problems, []);
});

test('the adjuster levels a folder: ANALYSE, APPLY, SAVE store the gains', async () => {
  // Tones at known levels: a sine of peak p measures 20·log10(p/√2) dB.
  const peaks = { 'loud.wav': 0.8, 'mid.wav': 0.25, 'quiet.wav': 0.05 };
  const songs = Object.fromEntries(Object.entries(peaks).map(([n, p]) => [n, levelWav(2, { amplitude: p })]));
  songs['silent.wav'] = levelWav(2, { amplitude: 0 });
  const { page, set, problems, shots } = await open(songs);
  await page.keyboard.press('v');
  await page.waitForSelector('.combined-adjuster-view');
  assert.equal(await page.$$eval('.volume-adjuster-list-item', (r) => r.length), 4);
  await page.click('.adjuster-analyse');
  await page.waitForSelector('.adjuster-analyse .bi-check-lg');
  // The silent song is not measurable: "--", and it gets no gain.
  assert.ok(await page.$eval(`[data-item-path="${set}/silent.wav"]`, (e) => e.textContent.includes('Orig. dB: --')));
  await page.click('.adjuster-apply');
  await page.click('.adjuster-save');
  await page.waitForSelector('.adjuster-save .bi-check-lg');
  await page.screenshot({ path: join(shots, 'adjuster.png') });
  const infos = await fileInfos(page);
  for (const [name, peak] of Object.entries(peaks)) {
    const db = 20 * Math.log10(peak / Math.SQRT2);
    const info = infos[`${set}/${name}`];
    assert.ok(Math.abs(info.originalDb - db) < 0.05, `${name}: measured ${info.originalDb}, expected ${db}`);
    assert.equal(info.adjustedDb, -15);
    assert.ok(Math.abs(info.volumeGain - 10 ** ((-15 - db) / 20)) < 0.01, `${name}: gain ${info.volumeGain}`);
  }
  assert.equal(infos[`${set}/silent.wav`], undefined);
  assert.ok(await page.$eval(`[data-item-path="${set}/loud.wav"]`, (e) => e.textContent.includes('New dB: 85.00')));
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.combined-adjuster-view'));
  assert.deepEqual(problems, []);
});
