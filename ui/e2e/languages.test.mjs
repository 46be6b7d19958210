// The language menu through all eleven languages in the real page: the header, the left
// panel and the lyrics panel change at once, Arabic turns the layout right to left, and the
// faces that draw each script are loaded from the program's own documents. Screenshots of the
// header, the lyrics panel and the list's header in every language land in build/e2e/
// (languages-<code>-*.png).
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { toneWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

// Menu order, with texts the page must show in each language.
const LANGUAGES = [
  ['tr', 'Türkçe', { lyrics: '1.SÖZLER', songs: '2.ŞARKILAR', notLinked: 'Söz Bağlanmamış', search: 'Ara...' }],
  ['en', 'English', { lyrics: '1.LYRICS', songs: '2.SONGS', notLinked: 'Lyrics Not Linked', search: 'Search...' }],
  ['zh', '中文', { lyrics: '1.歌词', songs: '2.歌曲', notLinked: '未关联歌词', search: '搜索...' }],
  ['ru', 'Русский', { lyrics: '1.ТЕКСТЫ', songs: '2.ПЕСНИ', notLinked: 'Текст не связан', search: 'Поиск...' }],
  ['hi', 'हिन्दी', { lyrics: '1.बोल', songs: '2.गाने', notLinked: 'बोल जुड़े नहीं', search: 'खोजें...' }],
  ['es', 'Español', { lyrics: '1.LETRAS', songs: '2.CANCIONES', notLinked: 'Letra no vinculada', search: 'Buscar...' }],
  ['de', 'Deutsch', { lyrics: '1.TEXTE', songs: '2.SONGS', notLinked: 'Kein Songtext verknüpft', search: 'Suchen...' }],
  ['fr', 'Français', { lyrics: '1.PAROLES', songs: '2.CHANSONS', notLinked: 'Paroles non liées', search: 'Rechercher...' }],
  ['nl', 'Nederlands', { lyrics: '1.TEKSTEN', songs: '2.NUMMERS', notLinked: 'Geen tekst gekoppeld', search: 'Zoeken...' }],
  ['pt', 'Português', { lyrics: '1.LETRAS', songs: '2.MÚSICAS', notLinked: 'Letra não vinculada', search: 'Pesquisar...' }],
  ['ar', 'العربية', { lyrics: '1.الكلمات', songs: '2.الأغاني', notLinked: 'الكلمات غير مرتبطة', search: 'بحث...' }],
];

function makeLibrary(home) {
  const put = (path, text) => { mkdirSync(join(home, path, '..'), { recursive: true }); writeFileSync(join(home, path), text); };
  put('Lyrics/Pop/Yarın.txt', '[Am] Yarın bir gün\nC G\nYeniden başlar\n');
  put('Songs/Pop/Unlinked.wav', toneWav(2));
  // The settings mirror of an earlier start, so that storing the chosen language reaches it.
  mkdirSync(join(home, 'AppData', 'Roaming', 'lyrova'), { recursive: true });
  return { lyrics: join(home, 'Lyrics'), songs: join(home, 'Songs') };
}

// Every character shown in the header, the left panel and the lyrics panel that no loaded
// face covers: such a character would come from a system font, or show as a box.
async function undrawnCharacters(page) {
  return page.evaluate(async () => {
    // Reading the text lays the page out, which starts the loads of the faces it needs.
    const shown = ['.app-header', '.left-panel-header', '.main-panel', '.player-bar'].map((s) => document.querySelector(s)?.innerText ?? '').join('');
    await document.fonts.ready;
    const loaded = [...document.fonts].filter((f) => f.status === 'loaded' && /Open Sans/.test(f.family));
    const ranges = loaded.flatMap((f) => f.unicodeRange.split(',').map((part) => {
      const [a, b = a] = part.trim().replace(/^U\+/i, '').split('-');
      return [parseInt(a, 16), parseInt(b, 16)];
    }));
    const missing = new Set();
    for (const ch of shown) {
      const cp = ch.codePointAt(0);
      if (cp <= 0x20) continue;
      if (!ranges.some(([a, b]) => cp >= a && cp <= b)) missing.add(ch);
    }
    return [...missing].join('');
  });
}

test('the language menu switches the whole page through the eleven languages', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, { setupHome: makeLibrary });
  const { page, h, roots, problems, foreign } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  await page.waitForSelector('#splash-screen', { state: 'detached' });
  const answer = (a) => h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(a) });

  // The lyrics folder, then the songs folder with a song that has no lyrics linked.
  await answer([roots.lyrics]);
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Pop"]`);
  await page.keyboard.press('2');
  await answer([roots.songs]);
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.songs}/Pop"]`);
  // Into the folder: its first file, the song, is selected (not played).
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${roots.songs}/Pop/Unlinked.wav"]`);
  await page.waitForSelector('.no-lyrics-indicator');

  for (const [index, [code, name, expected]] of LANGUAGES.entries()) {
    await page.click('.language-selector-trigger');
    const choice = page.locator('.language-dropdown button').nth(index);
    assert.equal(await choice.textContent(), name);
    await choice.click();
    await page.waitForFunction((c) => document.querySelector('.language-selector-trigger')?.textContent === c, code.toUpperCase());
    assert.equal(await page.locator('.language-dropdown').count(), 0, `${code}: the menu closes`);

    const modes = await page.$$eval('.header-mode-btn', (els) => els.map((e) => e.textContent));
    assert.deepEqual(modes, [expected.lyrics, expected.songs], code);
    assert.equal(await page.$eval('.no-lyrics-indicator', (e) => e.textContent.trim()), `(${expected.notLinked})`, code);
    assert.equal(await page.$eval('.header-search-container input', (e) => e.placeholder), expected.search, code);
    const frame = await page.$eval('.dj-app-container', (e) => ({ dir: e.getAttribute('dir'), rtl: e.classList.contains('rtl') }));
    assert.deepEqual(frame, code === 'ar' ? { dir: 'rtl', rtl: true } : { dir: 'ltr', rtl: false }, code);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en', 'the document keeps its language');

    assert.equal(await undrawnCharacters(page), '', `${code}: every shown character has a loaded face`);
    await page.locator('.app-header').screenshot({ path: join(app.shots, `languages-${code}-header.png`) });
    await page.locator('.content-area-wrapper').screenshot({ path: join(app.shots, `languages-${code}-lyrics.png`) });
    await page.locator('.left-panel-header').screenshot({ path: join(app.shots, `languages-${code}-list.png`) });
    assert.equal(await page.evaluate(() => localStorage.getItem('lyrova-lang')), code);
  }
  await page.screenshot({ path: join(app.shots, 'languages-ar-page.png') });
  assert.deepEqual(problems, []);
  assert.deepEqual(foreign, []);
});
