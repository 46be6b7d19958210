// The touch layout's library side in a touch context: the drill-down list, the in-app picker
// with both roots, the last items across a reload, search, filter, tags, lyrics and the editor.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp, until } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const LANDSCAPE = { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true };
const PORTRAIT = { viewport: { width: 800, height: 1280 }, hasTouch: true, isMobile: true };

// A tiny valid WAV: the list only needs the name.
const wav = () => {
  const b = Buffer.alloc(44 + 800);
  b.write('RIFF', 0); b.writeUInt32LE(36 + 800, 4); b.write('WAVE', 8); b.write('fmt ', 12);
  b.writeUInt32LE(16, 16); b.writeUInt16LE(1, 20); b.writeUInt16LE(1, 22); b.writeUInt32LE(8000, 24);
  b.writeUInt32LE(16000, 28); b.writeUInt16LE(2, 32); b.writeUInt16LE(16, 34); b.write('data', 36); b.writeUInt32LE(800, 40);
  return b;
};

function library(home) {
  const lyrics = join(home, 'Lyrics');
  const songs = join(home, 'Songs');
  mkdirSync(join(lyrics, 'Hymns'), { recursive: true });
  mkdirSync(join(lyrics, 'Ballads'), { recursive: true });
  writeFileSync(join(lyrics, 'Hymns', 'Amazing Grace.txt'), 'Amazing grace\nhow sweet the sound\n');
  writeFileSync(join(lyrics, 'Hymns', 'Abide.txt'), 'Abide with me\n');
  writeFileSync(join(lyrics, 'Ballads', 'Mavi Ses.txt'), '[Am]Mavi ses\n');
  mkdirSync(join(songs, 'Set'), { recursive: true });
  writeFileSync(join(songs, 'Set', 'Mavi Ses.wav'), wav());
  writeFileSync(join(songs, 'Set', 'Other.wav'), wav());
  return { lyrics, songs };
}

const MIGRATED = { 'lyrova-v2-migration-final-v2': 'true' };

// Both roots stored before the first start, as a musician's tablet starts every time.
async function openTablet(device, { roots = true, storage = {} } = {}) {
  const seeded = { ...MIGRATED, ...storage };
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device,
    setupHome: (home) => {
      const made = library(home);
      if (roots) Object.assign(seeded, { lyricsPath: made.lyrics, infraPath: made.songs });
      return made;
    },
    storage: seeded,
  });
  await app.page.waitForSelector('[data-layout="tablet"]');
  return app;
}

const rowNames = (page) => page.$$eval('.tablet-list-browser .tree-li:not(.tablet-back-row) .tablet-row-name', (els) => els.map((e) => e.textContent));
const selectedName = (page) => page.$eval('.tablet-list-browser .selected .tablet-row-name', (e) => e.textContent).catch(() => null);

test('the drill-down: folders at the top, a folder\'s files with a back row, back selects the folder left', async () => {
  const { page, problems, shots } = await openTablet(LANDSCAPE);
  await page.waitForSelector('.tablet-list-browser .tablet-folder-row');
  assert.deepEqual(await rowNames(page), ['Ballads', 'Hymns']);
  await page.tap('.tablet-folder-row:has-text("Hymns")');
  await page.waitForSelector('.tablet-back-row');
  assert.deepEqual(await rowNames(page), ['Abide', 'Amazing Grace']);
  assert.equal(await page.textContent('.tablet-back-row .tablet-row-name'), 'Hymns');
  assert.equal(await selectedName(page), 'Abide');
  await page.screenshot({ path: join(shots, 'tablet-list-1280.png') });
  await page.tap('.tablet-back-row button');
  await page.waitForSelector('.tablet-back-row', { state: 'detached' });
  assert.deepEqual(await rowNames(page), ['Ballads', 'Hymns']);
  assert.equal(await selectedName(page), 'Hymns');
  assert.deepEqual(problems, []);
});

test('songs: the selected song\'s status icon is its own target; the last song is back after a reload', async () => {
  const { page, problems } = await openTablet(LANDSCAPE);
  await page.waitForSelector('.tablet-folder-row');
  await page.tap('.t-mode-btn:nth-child(2)');
  await page.waitForSelector('.tablet-folder-row:has-text("Set")');
  await page.tap('.tablet-folder-row:has-text("Set")');
  await page.waitForSelector('.tablet-back-row');
  await page.tap('.file-button:has-text("Other")');
  await page.waitForSelector('.file-button.selected:has-text("Other") .list-status-icon .bi-play-circle');
  assert.equal(await page.locator('.list-status-icon').count(), 1);
  // Stored as the node itself, by its path.
  const stored = JSON.parse(await page.evaluate(() => localStorage.getItem('lyrova-last-infra-item')));
  assert.deepEqual(Object.keys(stored).sort(), ['name', 'path', 'type']);
  assert.match(stored.path, /Songs\/Set\/Other\.wav$/);
  await page.tap('.t-mode-btn:nth-child(1)');
  await page.waitForSelector('.tablet-folder-row:has-text("Hymns")');
  await page.reload();
  await page.waitForSelector('.tablet-folder-row:has-text("Hymns")');
  await page.tap('.t-mode-btn:nth-child(2)');
  await page.waitForSelector('.file-button.selected:has-text("Other")');
  assert.equal(await page.textContent('.tablet-back-row .tablet-row-name'), 'Set');
  assert.deepEqual(problems, []);
});

test('portrait: the list and the header\'s buttons are reachable at 800 px', async () => {
  const { page, problems, shots } = await openTablet(PORTRAIT);
  await page.waitForSelector('.tablet-folder-row');
  await page.screenshot({ path: join(shots, 'tablet-list-800.png') });
  // With a lyrics file selected: every header button on screen, none scrolled away.
  await page.tap('.tablet-folder-row');
  await page.tap('.file-button');
  await page.waitForSelector('.file-button.selected');
  const boxes = await page.$$eval('.app-header button', (bs) => bs.map((b) => {
    const r = b.getBoundingClientRect();
    return { button: b.dataset.button ?? b.className, left: r.left, right: r.right };
  }));
  assert.ok(boxes.length >= 13, JSON.stringify(boxes));
  assert.deepEqual(boxes.filter((b) => b.left < 0 || b.right > 800), []);
  const language = page.locator('.app-header [data-button="language"]');
  await language.tap();
  await page.waitForSelector('.language-dropdown');
  assert.deepEqual(problems, []);
});

test('both roots chosen in the in-app picker; a folder of the wrong kind is refused; a link made by hand', async () => {
  const { page, problems, shots } = await openTablet(LANDSCAPE, { roots: false });
  await page.waitForSelector('.tablet-empty-placeholder');
  await page.tap('.folder-select-btn');
  await page.waitForSelector('.folder-selection-modal .folder-row:has-text("Lyrics")');
  assert.equal(await page.textContent('.folder-browser-current'), 'Internal Storage');
  assert.equal(await page.locator('.folder-browser-up').isDisabled(), true);
  await page.screenshot({ path: join(shots, 'tablet-picker-1280.png') });
  // Songs are no lyrics: refused, nothing changes.
  await page.tap('.folder-row:has-text("Songs")');
  await page.waitForSelector('.folder-browser-current:has-text("Internal Storage/Songs")');
  await page.tap('.folder-selection-confirm');
  await page.waitForSelector('.folder-selection-modal', { state: 'detached' });
  await page.waitForSelector('.tablet-empty-placeholder');
  assert.equal(await page.evaluate(() => localStorage.getItem('lyricsPath')), null);

  await page.tap('.folder-select-btn');
  await page.tap('.folder-row:has-text("Lyrics")');
  await page.waitForSelector('.folder-browser-current:has-text("Internal Storage/Lyrics")');
  await page.tap('.folder-selection-confirm');
  await page.waitForSelector('.tablet-folder-row:has-text("Hymns")');
  assert.match(await page.evaluate(() => localStorage.getItem('lyricsPath')), /\/Lyrics$/);

  await page.tap('.t-mode-btn:nth-child(2)');
  await page.waitForSelector('.tablet-empty-placeholder');
  await page.tap('.folder-select-btn');
  await page.tap('.folder-row:has-text("Songs")');
  await page.waitForSelector('.folder-browser-current:has-text("Internal Storage/Songs")');
  await page.tap('.folder-selection-confirm');
  await page.waitForSelector('.tablet-folder-row:has-text("Set")');
  assert.match(await page.evaluate(() => localStorage.getItem('infraPath')), /\/Songs$/);

  // The link: the selected song, a lyrics file picked by hand, the (T) mark.
  await page.tap('.tablet-folder-row:has-text("Set")');
  await page.tap('.file-button:has-text("Mavi Ses")');
  await page.waitForSelector('.file-button.selected:has-text("Mavi Ses")');
  await page.tap('.app-header [data-button="link"]');
  await page.waitForSelector('.folder-selection-header:has-text("Link Lyrics to Song")');
  assert.equal(await page.locator('.folder-selection-confirm').isDisabled(), true);
  await page.tap('.folder-row:has-text("Lyrics")');
  await page.tap('.folder-row:has-text("Ballads")');
  await page.tap('.file-row:has-text("Mavi Ses.txt")');
  await page.tap('.folder-selection-confirm');
  await page.waitForSelector('.file-button:has-text("Mavi Ses") .tablet-linked-mark');
  const links = JSON.parse(await page.evaluate(() => localStorage.getItem('lyrova-infra-lyrics-map')));
  const [[song, lyrics]] = Object.entries(links);
  assert.match(song, /Songs\/Set\/Mavi Ses\.wav$/);
  assert.match(lyrics, /Lyrics\/Ballads\/Mavi Ses\.txt$/);
  assert.deepEqual(problems, []);
});

test('an app resume reads a tree again that was empty, once its files appear; the first start shows the update overlay', async () => {
  let later;
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: LANDSCAPE,
    setupHome: (home) => { later = join(home, 'Later'); mkdirSync(later); return { later }; },
  });
  const { page, h, problems } = app;
  // A first start: the overlay covers the window, then closes by itself and sets its flag.
  await page.waitForSelector('.migration-overlay');
  await page.evaluate((root) => { localStorage.setItem('infraPath', root); }, later);
  await page.waitForSelector('.migration-overlay', { state: 'detached' });
  assert.equal(await page.evaluate(() => localStorage.getItem('lyrova-v2-migration-final-v2')), 'true');
  await page.reload();
  await page.waitForSelector('[data-layout="tablet"]');
  await page.tap('.t-mode-btn:nth-child(2)');
  await page.waitForSelector('.tablet-empty-placeholder');
  mkdirSync(join(later, 'Set'));
  writeFileSync(join(later, 'Set', 'Found.wav'), wav());
  await h.harness('/__harness__/emit', { method: 'POST', body: JSON.stringify({ event: 'lyrova://resumed', label: 'main' }) });
  await page.waitForSelector('.tablet-folder-row:has-text("Set")');
  assert.deepEqual(problems, []);
});


test('lyrics shown and edited through the shared editor; search, a tag, a filter; Arabic right to left', async () => {
  const { page, problems, shots, roots } = await openTablet(LANDSCAPE);
  await page.tap('.tablet-folder-row:has-text("Ballads")');
  await page.waitForSelector('.file-button.selected:has-text("Mavi Ses")');
  // File text reaches the page as text: the chord is marked, nothing else.
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('Mavi ses'));
  assert.deepEqual(await page.$$eval('.song-view .chord-span', (els) => els.map((e) => e.textContent)), ['Am']);

  await page.tap('.app-header [data-button="edit"]');
  await page.waitForSelector('.lyrics-editor-content-inline');
  await page.focus('.lyrics-editor-content-inline');
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Yeni satır');
  await page.click('.lyrics-editor-toolbar-inline .settings-btn.save');
  const file = join(roots.lyrics, 'Ballads', 'Mavi Ses.txt');
  // The disk sends no event: polled.
  await until(() => readFileSync(file, 'utf8') === '[Am]Mavi ses\nYeni satır\n', 30000);
  await page.waitForSelector('.lyrics-editor-content-inline', { state: 'detached' });
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('Yeni satır'));
  // The edit button toggles the editor.
  await page.tap('.app-header [data-button="edit"]');
  await page.waitForSelector('.lyrics-editor-content-inline');
  await page.tap('.app-header [data-button="edit"]');
  await page.waitForSelector('.lyrics-editor-content-inline', { state: 'detached' });
  assert.equal(readFileSync(file, 'utf8'), '[Am]Mavi ses\nYeni satır\n');

  // Search: a blank text commits nothing; a name found as lyrics and as a song lists both.
  await page.tap('.app-header [data-button="search"]');
  await page.waitForSelector('.search-panel #search-input');
  await page.tap('.search-panel .info-panel-save-btn');
  assert.equal(await page.locator('.search-panel').count(), 1);
  await page.fill('#search-input', '  mavi ');
  await page.press('#search-input', 'Enter');
  await page.waitForSelector('.search-results-header .close-search-filter-btn');
  assert.equal(await page.textContent('.search-results-query'), 'mavi ..');
  assert.deepEqual((await rowNames(page)).sort(), ['Mavi Ses', 'Mavi Ses']);
  await page.screenshot({ path: join(shots, 'tablet-search-1280.png') });
  await page.tap('.close-search-filter-btn');
  await page.waitForSelector('.search-results-header', { state: 'detached' });

  // A tag on a song, then a filter by it.
  await page.tap('.t-mode-btn:nth-child(2)');
  await page.tap('.tablet-folder-row:has-text("Set")');
  await page.tap('.file-button:has-text("Other")');
  await page.waitForSelector('.file-button.selected:has-text("Other")');
  await page.tap('.app-header [data-button="info"]');
  await page.waitForSelector('.info-panel');
  assert.equal(await page.locator('.info-panel .close-btn').count(), 0);
  await page.locator('.info-panel input[type="text"]').last().fill('rock');
  await page.tap('.info-panel .info-panel-save-btn');
  await page.waitForSelector('.info-panel', { state: 'detached' });
  const infos = JSON.parse(await page.evaluate(() => localStorage.getItem('lyrova-file-infos')));
  assert.equal(Object.values(infos)[0].grup, 'ROCK');
  await page.tap('.app-header [data-button="filter"]');
  await page.waitForSelector('.info-panel');
  await page.tap('#filter-panel-grup');
  await page.getByRole('option', { name: 'ROCK' }).tap();
  await page.tap('.info-panel .info-panel-save-btn');
  await page.waitForSelector('.search-results-header .close-search-filter-btn');
  assert.deepEqual(await rowNames(page), ['Other']);
  await page.tap('.close-search-filter-btn');
  await page.waitForSelector('.search-results-header', { state: 'detached' });

  // Arabic: the layout's outermost element turns right to left.
  await page.tap('.app-header [data-button="language"]');
  await page.tap('.language-dropdown button:has-text("العربية")');
  await page.waitForSelector('[data-layout="tablet"][dir="rtl"]');
  await page.screenshot({ path: join(shots, 'tablet-arabic-1280.png') });
  await page.setViewportSize({ width: 800, height: 1280 });
  await page.screenshot({ path: join(shots, 'tablet-arabic-800.png') });
  assert.deepEqual(problems, []);
});
