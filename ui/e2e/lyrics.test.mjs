// Lyrics through the real page: UTF-8, UTF-8 with a byte-order mark and windows-1254
// files shown with chords picked out; songs linked automatically and by hand; the
// links found again after a reload.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp, until } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

function makeLibrary(home) {
  const put = (path, bytes) => { mkdirSync(join(home, path, '..'), { recursive: true }); writeFileSync(join(home, path), bytes); };
  put('Lyrics/Pop/Ankara.txt', '[Am] Ankara\'nın taşına bak\nC G\nGözlerin ışıl ışıl\n');
  put('Lyrics/Pop/Bom.txt', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from('Em D\nBaşka bir gün\n')]));
  // windows-1254: "Şarkı" is DE 61 72 6B FD.
  put('Lyrics/Pop/Eski.txt', Buffer.from([0x5b, 0x47, 0x5d, 0x20, 0xde, 0x61, 0x72, 0x6b, 0xfd, 0x0a]));
  put('Lyrics/Rock/Yalnız.txt', 'Dm\nYalnızım\n');
  put('Songs/Pop/01 - Ankara.mp3', 'ID3');
  put('Songs/Pop/Eski kopya.mp3', 'ID3');
  put('Songs/Rock/Unmatched.mp3', 'ID3');
  return { lyrics: join(home, 'Lyrics'), songs: join(home, 'Songs') };
}

const viewText = (page) => page.$eval('.song-view', (e) => e.textContent);
const chords = (page) => page.$$eval('.song-view .chord-span', (els) => els.map((e) => e.textContent));

test('lyrics with chords, auto-link, link by hand, reload', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, { setupHome: makeLibrary });
  const { page, h, roots, problems } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  const answer = (a) => h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(a) });
  const select = async (path) => { await page.click(`[data-path="${path}"] >> nth=0`); };

  await answer([roots.lyrics]);
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Pop"]`);
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Pop/Ankara.txt"]`);

  await select(`${roots.lyrics}/Pop/Ankara.txt`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('taşına'));
  assert.deepEqual(await chords(page), ['Am', 'C', 'G']);
  assert.equal(await page.$eval('.main-panel-header-title', (e) => e.textContent), 'Ankara');
  const colour = await page.$eval('.song-view .chord-span', (e) => getComputedStyle(e).color);
  assert.equal(colour, 'rgb(0, 255, 102)');
  await page.screenshot({ path: join(app.shots, 'lyrics.png') });

  await select(`${roots.lyrics}/Pop/Bom.txt`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('Başka'));
  assert.ok(!(await viewText(page)).includes('\uFEFF'), 'the byte-order mark is dropped');
  assert.deepEqual(await chords(page), ['Em', 'D']);

  await select(`${roots.lyrics}/Pop/Eski.txt`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('Şarkı'));

  // Songs: choose the folder, then auto-link from the (temporary) settings entry.
  await page.keyboard.press('2');
  await answer([roots.songs]);
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.songs}/Pop"]`);
  await page.click('.bi-gear');
  await page.click('.temporary-settings .settings-btn');
  await page.waitForFunction(() => (JSON.parse(localStorage.getItem('lyrova-infra-lyrics-map') || '{}')) && Object.keys(JSON.parse(localStorage.getItem('lyrova-infra-lyrics-map') || '{}')).length >= 2);
  await page.click('.temporary-settings-close');
  const links = await page.evaluate(() => JSON.parse(localStorage.getItem('lyrova-infra-lyrics-map')));
  assert.equal(links[`${roots.songs}/Pop/01 - Ankara.mp3`], `${roots.lyrics}/Pop/Ankara.txt`);
  assert.equal(links[`${roots.songs}/Pop/Eski kopya.mp3`], `${roots.lyrics}/Pop/Eski.txt`);
  assert.equal(links[`${roots.songs}/Rock/Unmatched.mp3`], undefined);

  // Link the unmatched song by hand: select it, press T, answer the file dialog.
  await page.keyboard.press('ArrowRight');  // into the first folder's files
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${roots.songs}/Rock/Unmatched.mp3"]`);
  await select(`${roots.songs}/Rock/Unmatched.mp3`);
  await page.waitForSelector('.no-lyrics-indicator');
  await answer([`${roots.lyrics}/Rock/Yalnız.txt`]);
  await page.keyboard.press('t');
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('Yalnızım'));

  const log = await (await h.harness('/__harness__/log')).json();
  const linkDialog = log.filter((e) => e.service === 'dialog' && e.type === 'open').at(-1);
  assert.equal(linkDialog.title, 'Select lyrics for "Unmatched"');

  // The mirror copy of the links is written, and the failed play of the "ID3" song logged,
  // before the page goes away.
  const linksFile = join(h.home, 'AppData', 'Roaming', 'lyrova', 'lyrics_links.json');
  await until(() => existsSync(linksFile) && readFileSync(linksFile, 'utf8').includes('Unmatched.mp3'));
  await until(() => problems.length >= 2);
  await page.reload();
  await page.waitForSelector('[data-layout="desktop"]');
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('lyrova-infra-lyrics-map')));
  assert.equal(kept[`${roots.songs}/Rock/Unmatched.mp3`], `${roots.lyrics}/Rock/Yalnız.txt`);
  assert.equal(Object.keys(kept).length, 3);
  // The songs here are three bytes of "ID3": selecting one plays it, which fails and is logged
  // (the two failures in either order).
  assert.deepEqual([...problems].sort(), [
    'console: Audio playback failed: NotSupportedError: Failed to load because no supported source was found.',
    'console: [Auto BPM Sync Engine] Error analyzing audio file BPM: EncodingError: Unable to decode audio data',
  ].sort());
});
