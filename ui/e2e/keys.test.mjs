// Keys, search, filter, tags and the prompter through the real page.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

function makeLibrary(home) {
  const put = (path, text) => { mkdirSync(join(home, path, '..'), { recursive: true }); writeFileSync(join(home, path), text); };
  const long = Array.from({ length: 300 }, (_, i) => `Satır ${i} [Am] söz`).join('\n');
  put('Lyrics/Pop/Gül Bahçesi.txt', long);
  put('Lyrics/Pop/Sevgül.txt', '[C] Sevgül\n');
  put('Lyrics/Rock/Intro.txt', 'Em\nIntro\n');
  return { lyrics: join(home, 'Lyrics') };
}

const selected = (page) => page.$eval('.directory-tree-container .selected', (e) => e.closest('[data-path]')?.getAttribute('data-path') ?? e.getAttribute('data-path')).catch(() => null);

test('arrows, search, filter, tags and the prompter', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, { setupHome: makeLibrary });
  const { page, h, roots, problems } = app;
  const L = roots.lyrics;
  await page.waitForSelector('[data-layout="desktop"]');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([L]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${L}/Pop"]`);
  await page.locator('.main-panel').focus();

  // Arrow keys through the smart list.
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction((p) => document.querySelector(`.selected`)?.closest('[data-path]')?.getAttribute('data-path') === p || document.querySelector(`[data-path="${p}"] .selected, [data-path="${p}"].selected`), `${L}/Rock`);
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${L}/Pop/Gül Bahçesi.txt"]`);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('.main-panel-header-title')?.textContent);

  // Search: 3, type, Enter; the prefix match comes first; Escape ends it.
  await page.keyboard.press('3');
  await page.waitForSelector('.header-search-container.visible');
  await page.keyboard.type('gul');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('.search-results-header'));
  const results = await page.$$eval('.directory-tree-container [data-path]', (els) => els.map((e) => e.getAttribute('data-path')));
  assert.deepEqual(results, [`${L}/Pop/Gül Bahçesi.txt`, `${L}/Pop/Sevgül.txt`]);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => !document.querySelector('.search-results-header'));

  // Tag a file with the info panel (I), then filter by the tag (4).
  await page.click(`[data-path="${L}/Pop/Sevgül.txt"] >> nth=0`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('i');
  await page.waitForSelector('.info-panel');
  await page.evaluate(() => document.activeElement?.blur());
  const groupInput = page.locator('.info-panel input[type="text"]').last();
  await groupInput.fill('pop');
  await page.click('.info-panel .info-panel-save-btn');
  await page.waitForSelector('.info-panel', { state: 'detached' });
  const infos = await page.evaluate(() => JSON.parse(localStorage.getItem('lyrova-file-infos')));
  assert.equal(infos[`${L}/Pop/Sevgül.txt`].grup, 'POP');
  await page.waitForFunction(() => document.querySelector('.main-panel-header-extra-info')?.textContent === 'POP');

  await page.locator('.main-panel').focus();
  await page.keyboard.press('4');
  await page.waitForSelector('.info-panel');
  await page.click('.info-panel .info-panel-save-btn');
  await page.waitForFunction(() => document.querySelector('.search-results-header'));
  const filtered = await page.$$eval('.directory-tree-container [data-path]', (els) => els.map((e) => e.getAttribute('data-path')));
  assert.deepEqual(filtered, [`${L}/Pop/Sevgül.txt`]);
  await page.keyboard.press('Escape');

  // The tag survives a restart.
  await page.reload();
  await page.waitForSelector(`[data-path="${L}/Pop"]`);
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('lyrova-file-infos')));
  assert.equal(kept[`${L}/Pop/Sevgül.txt`].grup, 'POP');

  // The prompter: A starts it, the long text scrolls, A stops it.
  await page.locator('.main-panel').focus();
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${L}/Pop/Gül Bahçesi.txt"]`);
  await page.click(`[data-path="${L}/Pop/Gül Bahçesi.txt"] >> nth=0`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('Satır 299'));
  await page.locator('.main-panel').focus();
  await page.keyboard.press('a');
  await page.waitForSelector('.playback-speed-indicator');
  // While it runs the prompter moves the text by a transform; stopping it keeps the place.
  await page.waitForFunction(() => {
    const shift = /translate3d\(0px, (-?[\d.]+)px/.exec(document.querySelector('.song-view').firstElementChild?.style.transform ?? '');
    return shift !== null && Number(shift[1]) <= -10;
  });
  await page.keyboard.press('a');
  await page.waitForFunction(() => document.querySelector('.song-view').scrollTop >= 10);
  await page.screenshot({ path: join(app.shots, 'keys.png') });
  assert.deepEqual(problems, []);
});
