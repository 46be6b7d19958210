// The touch layout's tools in a touch context at tablet size: the volume adjuster levelling a
// folder, an extra sound on its key, the settings window with its colour picker, and keys
// typed into a field.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { levelWav } from './audioFiles.mjs';
import { dialogMessages, openApp, until, whatThePageShows } from './browser.mjs';
import { tapOutput } from './outputTap.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const TABLET = { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true };

// A songs root with the folder Set holding the given songs, kept as the touch layout keeps it.
// The root is seeded once the harness has made its home, before the page first starts.
async function openTablet(songs = {}) {
  const storage = {};
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET,
    storage,
    setupHome: (home) => {
      const root = join(home, 'Songs');
      mkdirSync(join(root, 'Set'), { recursive: true });
      for (const [name, bytes] of Object.entries(songs)) writeFileSync(join(root, 'Set', name), bytes);
      storage.infraPath = root;
      return { songs: root };
    },
  });
  await app.page.waitForSelector('[data-layout="tablet"] .app-header');
  return { ...app, set: `${app.roots.songs}/Set` };
}

// Songs mode, the folder selected, V: the songs tree is read in the background, so the keys
// wait for its folder's row and are sent again until the view opens.
async function openAdjuster(page) {
  await page.keyboard.press('2');
  // Songs mode comes back where it was left; inside the folder, its back row leads out to it.
  await page.waitForSelector('.tablet-folder-row:has-text("Set"), .tablet-back-row');
  if (await page.locator('.tablet-back-row').count()) await page.tap('.tablet-back-button');
  await page.waitForSelector('.tablet-folder-row:has-text("Set")');
  for (let attempt = 0; ; attempt++) {
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('v');
    try {
      await page.waitForSelector('.combined-adjuster-view', { timeout: 3000 });
      return;
    } catch (e) {
      if (attempt === 20) throw e;
    }
  }
}

const fileInfos = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('lyrova-file-infos') || '{}'));
const rowText = (page, path) => page.$eval(`[data-item-path="${path}"] .volume-adjuster-db-info`, (e) => e.textContent);

test('the adjuster levels a folder: "Orj : 85 dB", APPLY and SAVE into local storage and the mirror, the target kept', async () => {
  // A sine of amplitude 0.25 is at -15.05 dBFS, 84.95 on the adjuster's scale.
  const app = await openTablet({ 'tone.wav': levelWav(2, { amplitude: 0.25 }) });
  const { page, h, set, problems, shots } = app;
  const song = `${set}/tone.wav`;
  await openAdjuster(page);
  assert.equal(await page.locator('.left-panel').count(), 0);
  await page.tap('.adjuster-analyse');
  await page.waitForSelector('.adjuster-analyse .bi-check-lg');
  assert.equal(await rowText(page, song), 'Orj : 85 dB');
  assert.ok(await page.isDisabled('.adjuster-save'), 'SAVE waits for APPLY');
  await page.tap('.adjuster-apply');
  await page.waitForSelector('.adjuster-apply .bi-check-lg');
  assert.equal(await rowText(page, song), 'Orj : 85 dBYeni : 85 dB');
  await page.tap('.adjuster-save');
  await page.waitForSelector('.adjuster-save .bi-check-lg');
  await page.screenshot({ path: join(shots, 'tablet-adjuster.png') });

  const gain = 10 ** ((-15 - 20 * Math.log10(0.25 / Math.SQRT2)) / 20);
  const info = (await fileInfos(page))[song];
  assert.ok(Math.abs(info.volumeGain - gain) < 0.005, `gain ${info.volumeGain}, expected ${gain}`);
  assert.equal(info.adjustedDb, -15);
  const mirror = join(h.home, 'AppData', 'Roaming', 'lyrova', 'settings.json');
  const mirrored = () => (existsSync(mirror) ? JSON.parse(readFileSync(mirror, 'utf8')).additional_info?.music?.[song] : undefined);
  await until(() => mirrored() !== undefined);
  assert.ok(JSON.stringify(mirrored()).includes(String(info.volumeGain)), JSON.stringify(mirrored()));

  // The target is a whole number, stepped by + and kept over a restart.
  await page.tap('.db-step-btn:last-of-type');
  assert.equal(await page.inputValue('.adjuster-target-input'), '86');
  assert.equal(await page.evaluate(() => localStorage.getItem('lyrova-target-db')), '86');

  // Escape closes the view; reopened, the row shows its stored result, SAVE again waits for APPLY.
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.combined-adjuster-view'));
  await page.reload({ waitUntil: 'domcontentloaded' });
  await page.waitForSelector('[data-layout="tablet"] .app-header');
  await openAdjuster(page);
  assert.equal(await page.inputValue('.adjuster-target-input'), '86');
  assert.equal(await rowText(page, song), 'Orj : 85 dBYeni : 85 dB');
  assert.ok(await page.isDisabled('.adjuster-save'));
  await page.waitForSelector('.adjuster-save .bi-check-lg');  // every listed song has a stored gain
  assert.deepEqual(problems, []);
});

test('keys typed into a field go to the field: the target takes "1" and "9" without a mode switch or a sound', async () => {
  const app = await openTablet({ 'tone.wav': levelWav(1, { amplitude: 0.25 }) });
  const { page, problems } = app;
  await openAdjuster(page);
  await page.fill('.adjuster-target-input', '');
  await page.focus('.adjuster-target-input');
  await page.keyboard.type('19');
  const typed = await page.inputValue('.adjuster-target-input');
  if (typed !== '19') assert.fail(`typed "19", the target field shows "${typed}": ${await whatThePageShows(page)}`);
  assert.equal(await page.evaluate(() => localStorage.getItem('lyrova-target-db')), '19');
  assert.equal(await page.locator('.combined-adjuster-view').count(), 1, '"1" in the field switched no mode');
  assert.equal(await page.evaluate(() => document.querySelector('[data-extra-sound-slot="4"]').paused), true);
  // Outside the field the same "1" switches to lyrics mode, where the adjuster is not drawn.
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.press('1');
  await page.waitForFunction(() => !document.querySelector('.combined-adjuster-view'));
  assert.deepEqual(problems, []);
});

test('keys typed into the search field go to the field: no mode switch, no slot, no panel; Escape ends the search', async () => {
  const slot = (name, path) => ({ name, path, volume: 50, loop: false, originalBpm: null, targetBpm: null, bpmSync: false });
  const empty = slot(null, null);
  const storage = { 'lyrova-v2-migration-final-v2': 'true' };
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET,
    storage,
    setupHome: (home) => {
      mkdirSync(join(home, 'Sounds'));
      const soundPath = join(home, 'Sounds', 'horn.wav');
      writeFileSync(soundPath, levelWav(3, { amplitude: 0.25 }));
      storage['lyrova-extra-sounds'] = JSON.stringify([slot('horn', soundPath), empty, empty, empty, empty]);
      return {};
    },
    beforeStart: tapOutput,
  });
  const { page, problems } = app;
  await page.waitForSelector('[data-layout="tablet"] .app-header');
  await page.waitForFunction(() => document.querySelector('[data-extra-sound-slot="0"]')?.src.startsWith('blob:'));
  const modeTab = () => page.$$eval('.t-mode-btn', (bs) => bs.findIndex((b) => b.classList.contains('active')));
  const before = await modeTab();
  await page.tap('.app-header [data-button="search"]');
  await page.waitForFunction(() => document.activeElement?.id === 'search-input');
  await page.keyboard.type('25vs+ i');
  assert.equal(await page.inputValue('#search-input'), '25vs+ i');
  assert.equal(await modeTab(), before, '"2" in the field switched no mode');
  // The slot's 3 s tone would still sound at the page's output.
  const level = await page.evaluate(() => window.__toneLevels([440])[0]);
  assert.ok(level < -80, `"5" in the field played no slot: 440 Hz at ${level.toFixed(1)} dB`);
  assert.equal(await page.locator('.combined-adjuster-view, .extra-sounds-panel').count(), 0);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('#search-input'));
  assert.deepEqual(problems, []);
});

test('"7" plays the third slot with the panel closed', async () => {
  const slot = (name, path) => ({ name, path, volume: 50, loop: false, originalBpm: null, targetBpm: null, bpmSync: false });
  const empty = { name: null, path: null, volume: 50, loop: false, originalBpm: null, targetBpm: null, bpmSync: false };
  const storage = {};
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET,
    storage,
    setupHome: (home) => {
      mkdirSync(join(home, 'Sounds'));
      const soundPath = join(home, 'Sounds', 'horn.wav');
      writeFileSync(soundPath, levelWav(3, { amplitude: 0.25 }));
      storage['lyrova-extra-sounds'] = JSON.stringify([empty, empty, slot('horn', soundPath), empty, empty]);
      return {};
    },
    beforeStart: tapOutput,
  });
  const { page, problems } = app;
  await page.waitForSelector('[data-layout="tablet"] .app-header');
  await page.waitForFunction(() => document.querySelector('[data-extra-sound-slot="2"]')?.src.startsWith('blob:'));
  assert.equal(await page.locator('.extra-sounds-panel').count(), 0);
  // Heard at the page's output: a sine of amplitude 0.25 at the slot's 50 %, about -21 dB.
  await page.keyboard.press('7');
  await page.waitForFunction(() => window.__toneLevels([440])[0] > -30, null, { polling: 100 });
  await page.keyboard.press('7');
  await page.waitForFunction(() => window.__toneLevels([440])[0] < -80, null, { polling: 100 });
  assert.deepEqual(problems, []);
});

test('a set folder through the in-app picker: its first five sounds at volume 50; a folder without sounds and one that cannot be read are told', async () => {
  const slot = { name: null, path: null, volume: 80, loop: false, originalBpm: null, targetBpm: null, bpmSync: false };
  const storage = { 'lyrova-v2-migration-final-v2': 'true', 'lyrova-extra-sounds': JSON.stringify([slot, slot, slot, slot, slot]) };
  let failReads = false;
  let readsSinceArmed = 0;
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET,
    storage,
    setupHome: (home) => {
      mkdirSync(join(home, 'Set'));
      for (const name of ['10.wav', '2.wav', '1.wav', 'b.ogg', 'A.mp3', 'c.flac']) writeFileSync(join(home, 'Set', name), levelWav(0.5));
      writeFileSync(join(home, 'Set', 'notes.txt'), 'x');
      mkdirSync(join(home, 'Notes'));
      writeFileSync(join(home, 'Notes', 'notes.txt'), 'x');
      mkdirSync(join(home, 'Broken'));
      writeFileSync(join(home, 'Broken', 'x.wav'), levelWav(0.5));
      return { broken: join(home, 'Broken') };
    },
    beforeStart: async (page) => {
      await page.route('**/__ipc__/check_android_manage_storage', (r) => r.fulfill({ status: 200, contentType: 'application/json', body: 'true' }));
      // Once armed, the folder check reads Broken and the set's own read of it fails.
      await page.route('**/__ipc__/plugin%3Afs%7Cread_dir', async (route) => {
        const { path } = JSON.parse(route.request().postData() || '{}');
        if (failReads && path === app.roots.broken && readsSinceArmed++ > 0) await route.fulfill({ status: 500, body: 'denied' });
        else await route.continue();
      });
    },
  });
  const { page, h, problems, shots } = app;
  await page.waitForSelector('[data-layout="tablet"] .app-header');
  await page.tap('.app-header [data-button="extraSounds"]');
  await page.waitForSelector('.extra-sounds-panel');
  const pickSet = async (folder, beforeConfirm = () => {}) => {
    await page.tap('.extra-sounds-panel .info-panel-header .folder-select-btn:has(.bi-folder-plus)');
    await page.tap(`.folder-row:has-text("${folder}")`);
    await page.waitForSelector(`.folder-browser-current:has-text("/${folder}")`);
    await page.waitForSelector('.folder-browser-row.file-row');
    beforeConfirm();
    await page.tap('.folder-selection-confirm');
    await page.waitForSelector('.folder-selection-modal', { state: 'detached' });
  };
  const boxes = () => page.$$eval('.extra-sound-box', (els) => els.map((e) => [e.querySelector('.box-name').textContent, e.querySelector('.time-display').textContent]));
  // The stored global set comes in with the start-up load.
  await page.waitForFunction(() => [...document.querySelectorAll('.extra-sound-box .time-display')].every((e) => e.textContent === '80%'));
  assert.deepEqual(await boxes(), [5, 6, 7, 8, 9].map((n) => [`Extra Sound ${n}`, '80%']));

  await pickSet('Set');
  await page.waitForFunction(() => document.querySelector('.extra-sound-box[data-slot="4"] .box-name').textContent === 'b');
  assert.deepEqual(await boxes(), [['1', '50%'], ['2', '50%'], ['10', '50%'], ['A', '50%'], ['b', '50%']]);
  await page.screenshot({ path: join(shots, 'tablet-extra-sounds.png') });

  await pickSet('Notes');
  await dialogMessages(h, 1);
  assert.deepEqual(await dialogMessages(h), ['You can only add folders with ‘mp3, wav, flac, m4a, aac, ogg’ files as Extra Sounds.']);

  await pickSet('Broken', () => { failReads = true; });
  assert.equal((await dialogMessages(h, 2))[1], 'Klasör okunamadı.');
  assert.deepEqual(await boxes(), [['1', '50%'], ['2', '50%'], ['10', '50%'], ['A', '50%'], ['b', '50%']]);
  await app.answered();
  assert.deepEqual(problems, [
    'console: Failed to load resource: the server responded with a status of 500 (Internal Server Error) at /__ipc__/plugin:fs|read_dir: denied',
    'console: Error loading extra sounds set: denied',
  ]);
});

test('the colour picker: a pick changes the copy only, Escape discards it, a save keeps it over a reload', async () => {
  const app = await openApp(['--os-type', 'android'], cleanups, { device: TABLET });
  const { page, problems, shots } = app;
  await page.waitForSelector('[data-layout="tablet"] .app-header');
  const rootHighlight = () => page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--highlight-color').trim());
  const openList = async () => {
    await page.tap('.app-header .bi-gear');
    await page.waitForSelector('.settings-window--tablet');
    await page.tap('.help-sidebar-item[data-section="list"]');
  };
  const swatch = '.settings-section[data-section="list"] button.settings-color-input[aria-label="Line Highlight Color"]';
  const hex = '.settings-section[data-section="list"] input.settings-hex-input[aria-label="Line Highlight Color"]';
  const before = await rootHighlight();
  assert.equal(before, '#a3009e');

  await openList();
  assert.equal(await page.$eval('.settings-window--tablet .help-book-window', (e) => e.getBoundingClientRect().width), 885);
  await page.tap(swatch);
  const box = await page.locator(swatch).boundingBox();
  const pop = await page.locator('.color-picker-popover').boundingBox();
  const below = 800 - (box.y + box.height) > 170;
  assert.equal(Math.round(pop.y), Math.round(below ? box.y + box.height + 5 : box.y - 175));
  assert.equal(Math.round(pop.x), Math.round(box.x));
  // The left edge of the square is a grey.
  const square = await page.locator('.color-picker-saturation').boundingBox();
  await page.touchscreen.tap(square.x + 0.5, square.y + square.height / 2);
  await page.waitForFunction((sel) => document.querySelector(sel).value !== '#a3009e', hex);
  const picked = await page.inputValue(hex);
  assert.match(picked, /^#([0-9a-f]{2})\1\1$/);
  assert.ok(await page.isVisible('.color-picker-popover'), 'the picker stays open');
  await page.screenshot({ path: join(shots, 'tablet-colour-picker.png') });
  assert.equal(await rootHighlight(), before, 'nothing reaches the theme before the save');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.settings-window'));
  assert.equal(await rootHighlight(), before);

  // Once more, then SAVE: the colour is in force and found again after a reload.
  await openList();
  assert.equal(await page.inputValue(hex), '#a3009e');
  await page.tap(swatch);
  await page.touchscreen.tap(square.x + 0.5, square.y + square.height / 2);
  await page.waitForFunction((sel) => document.querySelector(sel).value !== '#a3009e', hex);
  // A press outside the picker closes only the picker.
  await page.tap('.settings-content-header');
  await page.waitForFunction(() => !document.querySelector('.color-picker-popover'));
  assert.equal(await page.locator('.settings-window').count(), 1);
  await page.tap('.settings-footer .settings-btn.save');
  await page.waitForFunction(() => !document.querySelector('.settings-window'));
  // The record in force reaches the theme once the save's mirror step is done.
  await page.waitForFunction((c) => getComputedStyle(document.documentElement).getPropertyValue('--highlight-color').trim() === c, picked);
  await page.reload({ waitUntil: 'domcontentloaded' });
  await page.waitForSelector('[data-layout="tablet"] .app-header');
  // The stored settings come in with the start-up load.
  await page.waitForFunction((c) => getComputedStyle(document.documentElement).getPropertyValue('--highlight-color').trim() === c, picked);
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem('lyrova-settings'))).highlightColor, picked);
  assert.deepEqual(problems, []);
});
