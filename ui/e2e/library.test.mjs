// Both libraries through the real page: choose the folders through scripted dialog
// answers, browse, switch modes, reload, and find the roots and selection rules again.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp, until } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

function makeLibrary(home) {
  const files = {
    'Lyrics/Pop/Ankara.txt': '[Am] Ankara\n',
    'Lyrics/Pop/Çiçek.txt': '[C] Çiçek\n',
    'Lyrics/Rock/Track 10.txt': 'ten\n',
    'Lyrics/Rock/Track 2.txt': 'two\n',
    'Lyrics/.hidden/secret.txt': 'x\n',
    'Lyrics/Empty/readme.md': 'not lyrics\n',
    'Songs/Pop/Ankara.mp3': 'ID3',
    'Songs/Rock/Track 2.wav': 'RIFF',
  };
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(join(home, path, '..'), { recursive: true });
    writeFileSync(join(home, path), text);
  }
  return { lyrics: join(home, 'Lyrics'), songs: join(home, 'Songs') };
}

const rows = (page) => page.$$eval('.directory-tree-container [data-path]', (els) => els.map((e) => e.getAttribute('data-path')));

test('choose both folders, browse, switch modes, reload', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, { setupHome: makeLibrary });
  const { page, h, problems, roots } = app;
  await page.waitForSelector('[data-layout="desktop"]');

  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.lyrics]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Pop"]`);
  // Hidden entries and folders without lyrics are left out; folders in natural order.
  assert.deepEqual(await rows(page), [`${roots.lyrics}/Pop`, `${roots.lyrics}/Rock`]);
  // The first node is selected; ArrowRight shows its files in the smart view.
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Pop/Ankara.txt"]`);
  const fileRows = (await rows(page)).filter((p) => !p.startsWith('header_'));
  assert.deepEqual(fileRows, [`${roots.lyrics}/Pop/Ankara.txt`, `${roots.lyrics}/Pop/Çiçek.txt`]);

  await page.click('.header-mode-btn >> nth=1');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.songs]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.songs}/Rock"]`);
  await page.keyboard.press('1');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Pop/Ankara.txt"]`);
  await page.screenshot({ path: join(app.shots, 'library.png') });

  const log = await (await h.harness('/__harness__/log')).json();
  const titles = log.filter((e) => e.service === 'dialog').map((e) => e.title);
  assert.deepEqual(titles, ['Select Main Folder for 1.LYRICS', 'Select Main Folder for 2.SONGS']);
  // Without a root yet, the dialogs start in the home folder.
  assert.deepEqual(log.filter((e) => e.service === 'dialog').map((e) => e.defaultPath), [h.home, h.home]);
  // The first root choice makes the mirror folder and records the root there.
  const mirror = join(h.home, 'AppData', 'Roaming', 'lyrova');
  const mirrored = () => JSON.parse(readFileSync(join(mirror, 'settings.json'), 'utf8'));
  await until(() => existsSync(join(mirror, 'settings.json')) && mirrored().general?.music_folder === roots.songs);
  assert.equal(mirrored().general.lyrics_folder, roots.lyrics);

  await page.reload();
  await page.waitForSelector(`[data-path="${roots.lyrics}/Rock"]`);
  assert.equal(await page.evaluate(() => localStorage.getItem('lyricsPath')), roots.lyrics);
  assert.equal(await page.evaluate(() => localStorage.getItem('infraPath')), roots.songs);
  await page.keyboard.press('2');
  await page.waitForSelector(`[data-path="${roots.songs}/Pop"]`);
  // A profile from before the mirror (stored file infos, no sync mark, no mirror folder) gets
  // the mirror files with the roots and the infos at its next start.
  rmSync(mirror, { recursive: true, force: true });
  const song = `${roots.lyrics}/Pop/Ankara.txt`;
  await page.evaluate((p) => {
    localStorage.setItem('lyrova-file-infos', JSON.stringify({ [p]: { ton: 'LA', grup: 'POP' } }));
    localStorage.removeItem('lyrova-initial-roaming-sync-v1');
  }, song);
  await page.reload();
  await page.waitForSelector(`[data-path="${roots.lyrics}/Rock"]`);
  await until(() => existsSync(join(mirror, 'settings.json')));
  const settingsText = readFileSync(join(mirror, 'settings.json'), 'utf8');
  const settings = JSON.parse(settingsText);
  assert.equal(settings.general.lyrics_folder, roots.lyrics);
  assert.equal(settings.general.music_folder, roots.songs);
  assert.deepEqual(settings.additional_info.lyrics[song], { ton: 'LA', kategori: 'POP' });
  assert.match(settingsText, /^\{\n {4}"/, 'four-space JSON');
  assert.equal(await page.evaluate(() => localStorage.getItem('lyrova-initial-roaming-sync-v1')), 'true');

  // A first run logs nothing.
  assert.deepEqual(problems, []);
});

test('a folder of 600 files: part of it drawn, the rows in view drawn where they belong, the selection always drawn', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      const dir = join(home, 'Lyrics', 'All');
      mkdirSync(dir, { recursive: true });
      for (let i = 0; i < 600; i++) writeFileSync(join(dir, `Song ${i}.txt`), `[G] ${i}\n`);
      return { lyrics: join(home, 'Lyrics'), dir };
    },
  });
  const { page, h, problems, roots } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.lyrics]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.dir}"]`);
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${roots.dir}/Song 0.txt"]`);
  const drawn = await rows(page);
  assert.ok(drawn.length < 300, `${drawn.length} rows drawn`);

  // Scrolled to the middle, the rows in view are drawn and stand inside the list's view.
  await page.$eval('.search-results-list', (el) => { el.scrollTop = el.scrollHeight / 2; });
  const inView = await page.waitForFunction(() => {
    const list = document.querySelector('.search-results-list').getBoundingClientRect();
    const seen = [...document.querySelectorAll('.search-results-list [data-path]')].filter((r) => {
      const b = r.getBoundingClientRect();
      return b.bottom > list.top && b.top < list.bottom;
    }).map((r) => Number(/Song (\d+)/.exec(r.getAttribute('data-path'))[1]));
    return seen.length > 5 ? seen : null;
  });
  const numbers = await inView.jsonValue();
  assert.ok(numbers[0] > 200 && numbers.at(-1) < 400, `rows in view: ${numbers[0]} to ${numbers.at(-1)}`);
  assert.deepEqual(numbers, [...numbers].sort((a, b) => a - b));
  // Rows are drawn one pitch apart: the spacers hold the place of the others.
  const tops = await page.$$eval('.search-results-list [data-path]', (els) => els.map((e) => e.getBoundingClientRect().top));
  const steps = new Set(tops.slice(1).map((t, i) => Math.round(t - tops[i])).filter((d) => d < 100));
  assert.equal(steps.size, 1, `one row pitch: ${[...steps]}`);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.screenshot({ path: join(app.shots, 'long-list.png') });

  // The selection stays drawn and in view while the arrows move it.
  const selectedPath = () => page.$eval('.search-results-list .selected', (e) => e.closest('[data-path]').getAttribute('data-path'));
  await page.locator('.main-panel').focus();
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowDown');
  await page.waitForFunction((p) => document.querySelector('.search-results-list .selected')?.closest('[data-path]')?.getAttribute('data-path') === p,
    `${roots.dir}/Song 3.txt`);
  assert.equal(await selectedPath(), `${roots.dir}/Song 3.txt`);
  assert.deepEqual(problems, []);
});
