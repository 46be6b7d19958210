// The settings window through the real page: opened by the gear, a colour and a size changed
// and applied by the save, found again after a reload, and the reset of all data back to the
// first-start state (mirror folder gone, local storage empty, default theme, no library root).
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { dialogMessages, openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

function makeLibrary(home) {
  mkdirSync(join(home, 'Lyrics', 'Pop'), { recursive: true });
  writeFileSync(join(home, 'Lyrics', 'Pop', 'Song.txt'), '[Am] la la\n');
  return { lyrics: join(home, 'Lyrics') };
}

const rootVar = (page, name) => page.evaluate((n) => document.documentElement.style.getPropertyValue(n), name);
const openSettings = async (page) => {
  await page.click('.app-header .bi-gear');
  await page.waitForSelector('.settings-window .help-book-window');
};
const goTo = (page, label) => page.click(`.settings-window .help-sidebar-item:has-text("${label}")`);
const ready = async (page) => {
  await page.waitForSelector('[data-layout="desktop"]');
  await page.waitForSelector('#splash-screen', { state: 'detached' });
};

test('settings: gear, edit, save, reload, reset', async () => {
  const { page, h, roots, problems, shots } = await openApp(['--os-type', 'linux'], cleanups, { setupHome: makeLibrary });
  const mirror = join(h.home, 'AppData', 'Roaming', 'lyrova');
  await ready(page);

  // A library root, so the reset has something to take away (and the mirror folder exists).
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.lyrics]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Pop"]`);

  await openSettings(page);
  assert.equal(await page.textContent('.settings-window .settings-content-header'), 'General');
  await page.screenshot({ path: join(shots, 'settings-general.png') });
  // Every section once, by the arrow keys, wrapping back to the first.
  for (const [id, label] of [['list', 'List Menu (Left Panel)'], ['lyrics', 'Lyrics (Right Panel)'],
    ['prompter', 'Prompter (Page Scrolling)'], ['autolink', 'Song Lyrics Matching'], ['backup', 'Backup'], ['general', 'General']]) {
    await page.keyboard.press('ArrowDown');
    await page.waitForSelector(`.settings-window .settings-section[data-section="${id}"]`);
    assert.equal(await page.textContent('.settings-window .settings-content-header'), label);
    // The list section's picture is taken below, with the edits in it.
    if (id !== 'general' && id !== 'list') await page.screenshot({ path: join(shots, `settings-${id}.png`) });
  }

  // Edits wait in the copy: the theme does not change before the save.
  await goTo(page, 'List Menu (Left Panel)');
  await page.fill('.settings-window input.settings-hex-input[name="highlightColor"]', '#00aa00');
  await page.fill('.settings-window input.settings-input[name="leftPanelWidth"]', '400');
  await page.fill('.settings-window input.settings-input[name="listFontSize"]', '20');
  assert.equal(await rootVar(page, '--highlight-color'), '#a3009e');
  await page.screenshot({ path: join(shots, 'settings-list.png') });

  // The layout's keys rest while the window is open (2 would switch to the songs); Escape drops the copy.
  await page.keyboard.press('2');
  await page.keyboard.press('Escape');
  await page.waitForSelector('.settings-window', { state: 'detached' });
  assert.equal(await rootVar(page, '--highlight-color'), '#a3009e');
  assert.match(await page.textContent('.header-mode-btn.active'), /LYRICS/);

  // Edit again and save: applied at once, stored, the prompter members in the mirror.
  await openSettings(page);
  assert.equal(await page.textContent('.settings-window .settings-content-header'), 'General');
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction(() => document.querySelector('.settings-window .settings-content-header')?.textContent === 'List Menu (Left Panel)');
  await page.fill('.settings-window input.settings-hex-input[name="highlightColor"]', '#00aa00');
  await page.fill('.settings-window input.settings-input[name="leftPanelWidth"]', '400');
  await page.click('.settings-window .settings-btn.save');
  await page.waitForSelector('.settings-window', { state: 'detached' });
  assert.equal(await rootVar(page, '--highlight-color'), '#00aa00');
  assert.equal(await rootVar(page, '--left-panel-width'), '400px');
  await page.waitForFunction(() => document.querySelector('.left-panel')?.getBoundingClientRect().width === 400);
  const selectedBackground = await page.$eval('.directory-tree-container .selected', (e) => getComputedStyle(e).backgroundColor);
  assert.equal(selectedBackground, 'rgb(0, 170, 0)');
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('lyrova-settings')));
  assert.equal(stored.highlightColor, '#00aa00');
  assert.equal(stored.leftPanelWidth, 400);
  const mirrorSettings = JSON.parse(readFileSync(join(mirror, 'settings.json'), 'utf8'));
  assert.deepEqual([mirrorSettings.general.prompter_enabled, mirrorSettings.general.prompter_speed], [true, 1.5]);
  await page.screenshot({ path: join(shots, 'settings-saved.png') });

  // After a reload the stored record is in force and the window shows it.
  await page.reload();
  await ready(page);
  await page.waitForFunction(() => document.documentElement.style.getPropertyValue('--highlight-color') === '#00aa00');
  await openSettings(page);
  await goTo(page, 'List Menu (Left Panel)');
  assert.equal(await page.inputValue('.settings-window input.settings-hex-input[name="highlightColor"]'), '#00aa00');
  assert.equal(await page.inputValue('.settings-window input.settings-input[name="leftPanelWidth"]'), '400');

  // Reset all data: the overlay, then YES; the page comes back in its first-start state.
  await goTo(page, 'General');
  await page.click('.settings-window .settings-btn.reset-data');
  await page.waitForSelector('.settings-window .settings-reset-box');
  await page.screenshot({ path: join(shots, 'settings-reset.png') });
  assert.ok(existsSync(mirror));
  await Promise.all([page.waitForEvent('load'), page.click('.settings-window .settings-btn.reset-yes')]);
  await ready(page);
  assert.equal(existsSync(mirror), false, 'the mirror folder is gone');
  await page.waitForFunction(() => document.documentElement.style.getPropertyValue('--highlight-color') === '#a3009e');
  const keys = await page.evaluate(() => Object.keys(localStorage));
  // What any first start stores: the language and the one-time copy's flag (and the help
  // book's start choice, which the test browser sets before every page load).
  const firstStart = new Set(['lyrova-lang', 'lyrova-initial-roaming-sync-v1', 'lyrova-show-help-on-startup']);
  assert.deepEqual(keys.filter((k) => !firstStart.has(k)), [], `only what a first start stores: ${keys}`);
  assert.equal(await page.$(`[data-path="${roots.lyrics}/Pop"]`), null, 'no library root');
  assert.ok(existsSync(join(roots.lyrics, 'Pop', 'Song.txt')), 'lyrics files are never touched');
  assert.deepEqual(problems, []);
});

// A file in the mirror folder that cannot be removed (immutable, so even root cannot): the
// reset removes nothing, keeps local storage, and says that nothing was deleted.
test('a reset that cannot remove the whole settings folder removes nothing and says so', async (t) => {
  // A fixed home, which the lines allowed below name word for word.
  const { page, h, roots, problems, answered } = await openApp(['--os-type', 'linux'], cleanups, { setupHome: makeLibrary, home: '/tmp/lyrova-e2e-settings-stuck' });
  const mirror = join(h.home, 'AppData', 'Roaming', 'lyrova');
  await ready(page);
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.lyrics]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Pop"]`);
  await page.waitForFunction(() => localStorage.getItem('lyricsPath') !== null);
  for (let i = 0; i < 600 && !existsSync(join(mirror, 'settings.json')); i++) await new Promise((r) => setTimeout(r, 50));
  const stuck = join(mirror, 'kept', 'stuck');
  mkdirSync(join(mirror, 'kept'), { recursive: true });
  writeFileSync(stuck, 'x');
  if (spawnSync('chattr', ['+i', stuck]).status !== 0) { t.skip('this file system keeps no immutable flag'); return; }
  cleanups.push(() => { spawnSync('chattr', ['-i', stuck]); });
  const settingsBefore = readFileSync(join(mirror, 'settings.json'));
  const storedBefore = await page.evaluate(() => JSON.stringify(localStorage));

  await openSettings(page);
  await goTo(page, 'General');
  await page.click('.settings-window .settings-btn.reset-data');
  await page.waitForSelector('.settings-window .settings-reset-box');
  await page.click('.settings-window .settings-btn.reset-yes');
  await dialogMessages(h, 1);
  assert.deepEqual(await dialogMessages(h), ['The data was not reset: the settings folder could not be removed. Nothing was deleted.']);
  assert.ok(readFileSync(join(mirror, 'settings.json')).equals(settingsBefore), 'settings.json is still there, unchanged');
  assert.equal(await page.evaluate(() => JSON.stringify(localStorage)), storedBefore);
  await answered();
  assert.deepEqual(problems, [
    'console: Failed to load resource: the server responded with a status of 400 (Bad Request) at /__ipc__/plugin:fs|remove: failed to remove /tmp/lyrova-e2e-settings-stuck/AppData/Roaming/lyrova: /tmp/lyrova-e2e-settings-stuck/AppData/Roaming/lyrova/kept/stuck cannot be removed: Operation not permitted (os error 1); nothing was removed',
    'console: Failed to delete settings folder: failed to remove /tmp/lyrova-e2e-settings-stuck/AppData/Roaming/lyrova: /tmp/lyrova-e2e-settings-stuck/AppData/Roaming/lyrova/kept/stuck cannot be removed: Operation not permitted (os error 1); nothing was removed',
  ]);
});
