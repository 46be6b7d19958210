// Faults a user met in the desktop layout, through the real page: the bytes an unchanged and an
// edited save leave on disk, windows over the lyrics editor, the typed minus of the equaliser's
// level, the adjuster's rows and the lyrics' own direction in the Arabic interface.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { toneWav } from './audioFiles.mjs';
import { openApp, until, whatThePageShows } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const utf8 = (s) => Buffer.from(s, 'utf8');
const put = (home, path, bytes) => { mkdirSync(join(home, path, '..'), { recursive: true }); writeFileSync(join(home, path), bytes); };
const answerWith = (h) => (a) => h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(a) });
const EDITOR = '.lyrics-editor-content-inline';

async function chooseRoot(page, h, root, firstChild) {
  await answerWith(h)([root]);
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${firstChild}"]`);
}

async function openInEditor(page, file) {
  await page.click(`[data-path="${file}"] >> nth=0`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('e');
  await page.waitForSelector(EDITOR);
}

const save = async (page) => {
  await page.click('.lyrics-editor-toolbar-inline .settings-btn.save');
  await page.waitForSelector(EDITOR, { state: 'detached' });
};

test('the lyrics editor: unchanged saves keep the bytes, edits keep the line ends, windows over it take the keys', async () => {
  // "[G] Şarkı" in windows-1254, with CR LF.
  const cp1254 = Buffer.from([0x5b, 0x47, 0x5d, 0x20, 0xde, 0x61, 0x72, 0x6b, 0xfd, 0x0d, 0x0a]);
  const files = {
    'Lyrics/Set/a-labels.txt': utf8('Tom &amp; Jerry <Chorus>\r\nAm C\r\nsöz\r\n'),
    'Lyrics/Set/b-eski.txt': cp1254,
    'Lyrics/Set/c-chords.txt': utf8('[C] gel\r\nAm C\r\nsöz\r\n'),
  };
  const { page, h, roots, problems } = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => { for (const [p, b] of Object.entries(files)) put(home, p, b); return { lyrics: join(home, 'Lyrics'), home }; },
  });
  const disk = (p) => readFileSync(join(roots.home, p));
  const path = (p) => join(roots.home, p);
  await page.waitForSelector('[data-layout="desktop"]');
  await chooseRoot(page, h, roots.lyrics, `${roots.lyrics}/Set`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('ArrowRight');

  // Open and save without a change: nothing is written, whatever the encoding, line ends or labels.
  for (const p of ['Lyrics/Set/a-labels.txt', 'Lyrics/Set/b-eski.txt']) {
    await openInEditor(page, path(p));
    if (p.includes('labels')) assert.equal(await page.$eval(EDITOR, (e) => e.textContent), 'Tom &amp; Jerry <Chorus>Am Csöz');
    await save(page);
    assert.ok(disk(p).equals(files[p]), `${p} keeps its bytes`);
  }

  // REMOVE CHORD on a bracket chord leaves its name as plain text; the save keeps CR LF and the final line end.
  await openInEditor(page, path('Lyrics/Set/c-chords.txt'));
  await page.evaluate(() => {
    const chord = document.querySelector('.lyrics-editor-content-inline .chord-span');
    const range = document.createRange();
    range.selectNodeContents(chord.firstChild);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  });
  await page.waitForFunction(() => document.querySelector('.lyrics-editor-tool.chord-toggle').classList.contains('active'));
  await page.click('.lyrics-editor-tool.chord-toggle');
  await save(page);
  const edited = utf8('C\u200b gel\r\nAm C\r\nsöz\r\n');
  await until(() => disk('Lyrics/Set/c-chords.txt').equals(edited));
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('gel'));
  assert.deepEqual(await page.$$eval('.song-view .chord-span', (els) => els.map((e) => e.textContent)), ['Am', 'C']);

  // A window opened over the editor takes the keys; its Escape closes only it, the edits stay.
  await openInEditor(page, path('Lyrics/Set/c-chords.txt'));
  await page.focus(EDITOR);
  await page.keyboard.press('Control+End');
  await page.keyboard.type(' kal');
  await page.click('.bi-question-circle');
  await page.waitForSelector('.help-book-backdrop');
  const chapter = () => page.locator('.help-sidebar-item.active').textContent();
  const first = await chapter();
  await page.keyboard.press('ArrowDown');
  await page.waitForFunction((t) => document.querySelector('.help-sidebar-item.active')?.textContent !== t, first);
  await page.keyboard.press('Escape');
  await page.waitForSelector('.help-book-backdrop', { state: 'detached' });
  assert.ok(await page.$(EDITOR), 'the editor stays open under the closed help book');
  await page.click('.bi-gear');
  await page.waitForSelector('.settings-window');
  await page.keyboard.press('Escape');
  await page.waitForSelector('.settings-window', { state: 'detached' });
  assert.ok((await page.$eval(EDITOR, (e) => e.textContent)).endsWith('söz kal'), 'the edits stay');
  await save(page);
  await until(() => disk('Lyrics/Set/c-chords.txt').equals(utf8('C\u200b gel\r\nAm C\r\nsöz kal\r\n')));
  assert.deepEqual(problems, []);
});

test('the equaliser level takes a typed minus; the adjuster rows in English and Russian', async () => {
  const { page, h, roots, problems, shots } = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      mkdirSync(join(home, 'Songs', 'Set'), { recursive: true });
      writeFileSync(join(home, 'Songs', 'Set', 'Blue Morning.wav'), toneWav(2));
      writeFileSync(join(home, 'Songs', 'Set', 'Second.wav'), toneWav(2));
      return { songs: join(home, 'Songs') };
    },
  });
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await chooseRoot(page, h, roots.songs, `${roots.songs}/Set`);
  const song = `${roots.songs}/Set/Blue Morning.wav`;
  await page.locator('.main-panel').focus();
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${song}"]`);
  await page.keyboard.press('v');
  await page.waitForSelector('.adjuster-eq-panel .eq-panel-input');
  // The adjuster takes the left panel's and the player bar's place.
  assert.deepEqual(await page.$$eval('.left-panel, .main-panel-player-wrapper .main-panel-player', (e) => e.map((x) => x.className)), []);
  assert.equal(await page.$eval('.volume-adjuster-header-bottom-row', (e) => e.textContent.includes('1 Song')), true);
  // The number's text stands apart from the name, also at a large font.
  for (const size of ['', '30px']) {
    const row = await page.$eval('.volume-adjuster-list-item-btn', (e, fontSize) => {
      e.style.fontSize = fontSize;
      const range = document.createRange();
      range.selectNodeContents(e.querySelector('.adjuster-item-number'));
      return [range.getBoundingClientRect().right, e.querySelector('.queue-item-name').getBoundingClientRect().left, e.innerText];
    }, size);
    assert.ok(row[1] - row[0] >= 8, `the number stands apart from the name at ${size || 'the list font'}: ${row[2]}`);
  }

  // Typed as a user types: the minus stays, and -5 dB is stored.
  const field = page.locator('.adjuster-eq-panel .eq-panel-input');
  await field.click();
  await page.keyboard.press('Control+A');
  // A failure says where the keys went.
  const shows = async (expected, typed) => {
    const value = await field.inputValue();
    if (value !== expected) assert.fail(`typed "${typed}", the level field shows "${value}", not "${expected}": ${await whatThePageShows(page)}`);
  };
  await page.keyboard.type('-');
  await shows('', '-');
  await page.keyboard.type('5');
  await shows('-5', '-5');
  await page.click('.adjuster-eq-panel .info-panel-save-btn');
  await page.waitForFunction((p) => JSON.parse(localStorage.getItem('lyrova-file-infos') || '{}')[p]?.transposeVolumeGain !== undefined, song);
  const stored = await page.evaluate((p) => JSON.parse(localStorage.getItem('lyrova-file-infos'))[p], song);
  assert.ok(Math.abs(stored.transposeVolumeGain - 10 ** -0.5) < 1e-9, `stored ${stored.transposeVolumeGain}`);
  await page.screenshot({ path: join(shots, 'adjuster-en.png') });

  // In Russian the equaliser's header holds its title above the band captions, also when a wider
  // font (the real window falls back to the system's) takes it onto three lines.
  await page.click('.language-selector-trigger');
  await page.click('.language-dropdown button:has-text("Русский")');
  await page.waitForFunction(() => document.querySelector('.adjuster-eq-panel .info-panel-header')?.textContent.includes('ЭКВАЛАЙЗЕР'));
  await page.addStyleTag({ content: '.adjuster-eq-panel .info-panel-header > span { font-size: 1.5rem; }' });
  const [header, title, caption] = await page.$eval('.adjuster-eq-panel', (panel) => [
    panel.querySelector('.info-panel-header'), panel.querySelector('.info-panel-header > span'), panel.querySelector('.eq-band-caption'),
  ].map((e) => e.getBoundingClientRect().toJSON()));
  assert.ok(title.top >= header.top && title.bottom <= header.bottom, `the title (${title.top}-${title.bottom}) inside its header (${header.top}-${header.bottom})`);
  assert.ok(header.bottom <= caption.top, `the header (${header.bottom}) ends above the captions (${caption.top})`);
  await page.screenshot({ path: join(shots, 'adjuster-ru.png') });
  assert.deepEqual(problems, []);
});

test('Arabic interface: lyrics keep the direction of their own script, chords over their words', async () => {
  const { page, h, roots, problems, shots } = await openApp(['--os-type', 'linux', '--locale', 'ar-EG'], cleanups, {
    setupHome: (home) => {
      put(home, 'Lyrics/Set/latin.txt', utf8('Am        C\nBlue morning sun\nG     Am\nKüçük bir şarkı'));
      put(home, 'Lyrics/Set/arabic.txt', utf8('Am C\nيا ليل يا عين'));
      return { lyrics: join(home, 'Lyrics') };
    },
  });
  await page.waitForSelector('[data-layout="desktop"][dir="rtl"]');
  await chooseRoot(page, h, roots.lyrics, `${roots.lyrics}/Set`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('ArrowRight');
  const show = async (name, word) => {
    await page.click(`[data-path="${roots.lyrics}/Set/${name}"] >> nth=0`);
    await page.waitForFunction((w) => document.querySelector('.song-view')?.textContent.includes(w), word);
    return page.$eval('.song-view .lyrics-content', (e) => ({ dir: getComputedStyle(e).direction, align: getComputedStyle(e).textAlign }));
  };
  assert.deepEqual(await show('latin.txt', 'Blue'), { dir: 'ltr', align: 'start' });
  // The first chord starts where its lyric line starts.
  const [chordLeft, lineLeft] = await page.evaluate(() => {
    const view = document.querySelector('.song-view .lyrics-content');
    const range = document.createRange();
    const text = [...view.childNodes].find((n) => n.nodeType === 3 && n.data.includes('Blue'));
    range.setStart(text, text.data.indexOf('Blue'));
    range.setEnd(text, text.data.indexOf('Blue') + 1);
    return [view.querySelector('.chord-span').getBoundingClientRect().left, range.getBoundingClientRect().left];
  });
  assert.ok(Math.abs(chordLeft - lineLeft) < 2, `chord at ${chordLeft}, its line at ${lineLeft}`);
  await page.screenshot({ path: join(shots, 'lyrics-ar-latin.png') });
  assert.deepEqual(await show('arabic.txt', 'ليل'), { dir: 'rtl', align: 'right' });
  await page.screenshot({ path: join(shots, 'lyrics-ar-arabic.png') });
  assert.deepEqual(problems, []);
});
