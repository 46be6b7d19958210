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
