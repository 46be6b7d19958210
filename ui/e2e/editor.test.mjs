// The lyrics editor, the library-wide casing and backup with restore through the real page:
// every check is on the bytes the page wrote to disk.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { dialogMessages, openApp, until } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const utf8 = (s) => Buffer.from(s, 'utf8');
const put = (home, path, bytes) => { mkdirSync(join(home, path, '..'), { recursive: true }); writeFileSync(join(home, path), bytes); };

async function chooseLyricsRoot(page, answer, root, firstChild) {
  await answer([root]);
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${firstChild}"]`);
}

// Selects the text `word` (its nth occurrence) inside the editor with a real DOM range.
async function selectWord(page, word, nth = 0) {
  await page.evaluate(({ word, nth }) => {
    const root = document.querySelector('.lyrics-editor-content-inline');
    const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    let seen = 0;
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      let at = n.data.indexOf(word);
      while (at >= 0) {
        if (seen++ === nth) {
          const range = document.createRange();
          range.setStart(n, at);
          range.setEnd(n, at + word.length);
          const sel = getSelection();
          sel.removeAllRanges();
          sel.addRange(range);
          return;
        }
        at = n.data.indexOf(word, at + 1);
      }
    }
    throw new Error(`no ${word}`);
  }, { word, nth });
}

const editorChords = (page) => page.$$eval('.lyrics-editor-content-inline .chord-span', (els) => els.map((e) => e.textContent));

// The settings window's section, by its place in the sidebar.
const SETTINGS_SECTIONS = ['general', 'list', 'lyrics', 'prompter', 'autolink', 'backup'];
async function openSettingsSection(page, id) {
  await page.waitForSelector('.settings-window');
  await page.click(`.settings-window .help-sidebar-item >> nth=${SETTINGS_SECTIONS.indexOf(id)}`);
  await page.waitForSelector(`.settings-window .settings-section[data-section="${id}"]`);
}

test('the lyrics editor: mark and unmark chords, add and remove lines, save the exact bytes', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      put(home, 'Lyrics/Pop/Ankara.txt', utf8("\r\n[Am] Ankara'nın taşına bak\r\nC G\r\nGözlerin ışıl ışıl\r\n\r\n"));
      return { lyrics: join(home, 'Lyrics') };
    },
  });
  const { page, h, roots, problems } = app;
  const file = `${roots.lyrics}/Pop/Ankara.txt`;
  await page.waitForSelector('[data-layout="desktop"]');
  const answer = (a) => h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(a) });
  await chooseLyricsRoot(page, answer, roots.lyrics, `${roots.lyrics}/Pop`);
  await page.keyboard.press('ArrowRight');
  await page.click(`[data-path="${file}"] >> nth=0`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('taşına'));

  await page.keyboard.press('e');
  await page.waitForSelector('.lyrics-editor-content-inline');
  assert.deepEqual(await editorChords(page), ['[Am]', 'C', 'G']);

  // Mark a selection as a chord: every whole-word "ışıl" is marked with it.
  await selectWord(page, 'ışıl');
  await page.click('.lyrics-editor-tool.chord-toggle');
  await page.waitForFunction(() => document.querySelectorAll('.lyrics-editor-content-inline .chord-span').length === 5);
  assert.deepEqual(await editorChords(page), ['[Am]', 'C', 'G', 'ışıl', 'ışıl']);

  // Unmark the bare chord C: it stays text, with a zero-width space after it.
  await selectWord(page, 'C');
  await page.waitForFunction(() => document.querySelector('.lyrics-editor-tool.chord-toggle').classList.contains('active'));
  await page.click('.lyrics-editor-tool.chord-toggle');
  await page.waitForFunction(() => document.querySelectorAll('.lyrics-editor-content-inline .chord-span').length === 4);

  // Add two lines at the end, then remove the second; shortcuts (2, m) must not fire while typing.
  await page.focus('.lyrics-editor-content-inline');
  await page.keyboard.press('Control+End');
  await page.keyboard.press('Enter');
  await page.keyboard.type('Yeni satır 2 m');
  await page.keyboard.press('Enter');
  await page.keyboard.type('x');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  assert.ok(await page.$(`[data-path="${file}"]`), 'still in lyrics mode');
  assert.equal(await page.$eval('.left-panel', (e) => e.style.width), '', 'the left panel still shown');

  await page.screenshot({ path: join(app.shots, 'editor.png') });
  await page.click('.lyrics-editor-toolbar-inline .settings-btn.save');
  // The file's CR LF line ends and its final line end stay; the leading blank line is trimmed.
  const expected = utf8("[Am] Ankara'nın taşına bak\r\nC\u200b G\r\nGözlerin ışıl ışıl\r\nYeni satır 2 m\r\n");
  await until(() => readFileSync(file).equals(expected));
  await page.waitForSelector('.lyrics-editor-content-inline', { state: 'detached' });
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('Yeni satır'));
  // The marks are not saved: the view marks only real chords, and not the unmarked C.
  assert.deepEqual(await page.$$eval('.song-view .chord-span', (els) => els.map((e) => e.textContent)), ['Am', 'G']);

  // Open and save without a change: the same bytes.
  await page.keyboard.press('e');
  await page.waitForSelector('.lyrics-editor-content-inline');
  await page.click('.lyrics-editor-toolbar-inline .settings-btn.save');
  await page.waitForSelector('.lyrics-editor-content-inline', { state: 'detached' });
  assert.ok(readFileSync(file).equals(expected));

  // Escape cancels: nothing written.
  await page.keyboard.press('e');
  await page.waitForSelector('.lyrics-editor-content-inline');
  await page.focus('.lyrics-editor-content-inline');
  await page.keyboard.type('lost');
  await page.keyboard.press('Escape');
  await page.waitForSelector('.lyrics-editor-content-inline', { state: 'detached' });
  assert.ok(readFileSync(file).equals(expected));
  assert.deepEqual(problems, []);
});

test('UPPER over the library: UTF-8, windows-1254 (kept so) and CR LF files converted, a UTF-16 file untouched and named', async () => {
  // windows-1254: "[G] Şarkı ılık" is 5B 47 5D 20 DE 61 72 6B FD 20 FD 6C FD 6B.
  const cp1254 = Buffer.from([0x5b, 0x47, 0x5d, 0x20, 0xde, 0x61, 0x72, 0x6b, 0xfd, 0x20, 0xfd, 0x6c, 0xfd, 0x6b]);
  const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('gel iki\n', 'utf16le')]);
  const files = {
    'Lyrics/a.txt': utf8('gel iki\r\nAm C G7\r\n[Dm]ılık'),
    'Lyrics/Eski/b.txt': cp1254,
    'Lyrics/Eski/wide.txt': utf16,
    'Lyrics/caps.txt': utf8('ZATEN BÜYÜK'),
    'Lyrics/notes.md': utf8('gel'),
  };
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => { for (const [p, b] of Object.entries(files)) put(home, p, b); return { lyrics: join(home, 'Lyrics'), home }; },
  });
  const { page, h, roots, problems } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  const answer = (a) => h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(a) });
  await chooseLyricsRoot(page, answer, roots.lyrics, `${roots.lyrics}/Eski`);

  await page.click('.bi-gear');
  await answer([true]);
  const reloaded = page.waitForEvent('load');
  await openSettingsSection(page, 'lyrics');
  await page.click('.settings-window .casing-upper');
  await reloaded;
  const disk = (p) => readFileSync(join(roots.home, p));
  assert.ok(disk('Lyrics/a.txt').equals(utf8('GEL İKİ\nAm C G7\n[Dm]ILIK')));
  // Still windows-1254: "[G] ŞARKI ILIK".
  assert.ok(disk('Lyrics/Eski/b.txt').equals(Buffer.from([0x5b, 0x47, 0x5d, 0x20, 0xde, 0x41, 0x52, 0x4b, 0x49, 0x20, 0x49, 0x4c, 0x49, 0x4b])));
  assert.ok(disk('Lyrics/Eski/wide.txt').equals(utf16), 'the UTF-16 file keeps its bytes');
  assert.ok(disk('Lyrics/caps.txt').equals(files['Lyrics/caps.txt']));
  assert.ok(disk('Lyrics/notes.md').equals(files['Lyrics/notes.md']));

  const log = await (await h.harness('/__harness__/log')).json();
  const dialogs = log.filter((e) => e.service === 'dialog' && (e.type === 'confirm' || e.type === 'message'));
  assert.equal(dialogs[0].message, 'All lyric files in your library will be converted to UPPERCASE. This action is permanent and cannot be undone. Do you want to continue?');
  assert.equal(dialogs[0].title, 'lyrovane');
  assert.equal(dialogs[1].message, '2 lyric files have been converted to UPPERCASE.\n\n1 file was left as it was:\nencoding not certain (1): Eski/wide.txt');
  assert.deepEqual(problems, []);
});

test('backup, change, restore and reload; a truncated backup changes nothing', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      put(home, 'Lyrics/Old/a.txt', utf8('eski'));
      put(home, 'Other/New/b.txt', utf8('yeni'));
      return { lyrics: join(home, 'Lyrics'), other: join(home, 'Other'), home };
    },
  });
  const { page, h, roots, problems } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  const answer = (a) => h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(a) });
  await chooseLyricsRoot(page, answer, roots.lyrics, `${roots.lyrics}/Old`);
  await page.evaluate(() => localStorage.setItem('lyrova-sort-orders', JSON.stringify({ root: ['x'] })));

  const backupPath = join(roots.home, 'state.lrv');
  await page.click('.bi-gear');
  await answer([backupPath]);
  await openSettingsSection(page, 'backup');
  await page.click('.settings-window .backup-section .settings-btn.backup');
  await until(() => existsSync(backupPath));
  const saved = JSON.parse(readFileSync(backupPath, 'utf8'));
  assert.deepEqual(Object.keys(saved), ['settings', 'fileInfos', 'infraLyricsMap', 'sortOrders', 'lyricsPath', 'infraPath', 'lang', 'extraSounds']);
  assert.equal(saved.lyricsPath, roots.lyrics);
  await page.keyboard.press('Escape');
  await page.waitForSelector('.settings-window', { state: 'detached' });

  // Change the state: another lyrics root, other sort orders.
  await chooseLyricsRoot(page, answer, roots.other, `${roots.other}/New`);
  await page.evaluate(() => localStorage.setItem('lyrova-sort-orders', JSON.stringify({ root: ['y'] })));

  // Restore: the page reloads and starts from the old state.
  await page.click('.bi-gear');
  await answer([backupPath]);
  const reloaded = page.waitForEvent('load');
  await openSettingsSection(page, 'backup');
  await page.click('.settings-window .backup-section .settings-btn.restore');
  await reloaded;
  await page.waitForSelector(`[data-path="${roots.lyrics}/Old"]`);
  assert.equal(await page.evaluate(() => localStorage.getItem('lyricsPath')), roots.lyrics);
  assert.equal(await page.evaluate(() => localStorage.getItem('lyrova-sort-orders')), JSON.stringify({ root: ['x'] }));
  const mirror = JSON.parse(readFileSync(join(roots.home, 'AppData/Roaming/lyrova/settings.json'), 'utf8'));
  assert.equal(mirror.general.lyrics_folder, roots.lyrics);

  // A truncated backup: an error, nothing changed, no reload.
  const broken = join(roots.home, 'broken.lrv');
  writeFileSync(broken, readFileSync(backupPath).subarray(0, 60));
  const mirrorBefore = readFileSync(join(roots.home, 'AppData/Roaming/lyrova/settings.json'));
  const storedBefore = await page.evaluate(() => JSON.stringify(localStorage));
  await page.click('.bi-gear');
  await answer([broken]);
  await openSettingsSection(page, 'backup');
  await page.click('.settings-window .backup-section .settings-btn.restore');
  await dialogMessages(h, 3);
  assert.equal(await page.evaluate(() => JSON.stringify(localStorage)), storedBefore);
  assert.ok(readFileSync(join(roots.home, 'AppData/Roaming/lyrova/settings.json')).equals(mirrorBefore));
  assert.deepEqual(await dialogMessages(h), ['Backup created successfully.', 'Backup restored successfully. The application is restarting...',
    'An error occurred while restoring the backup. The file may be corrupt.']);
  assert.equal(problems.length, 1, problems.join(' | '));
  assert.match(problems[0], /^console: Restore failed: not JSON \(SyntaxError: /);
});
