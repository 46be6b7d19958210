// The library-wide tools and the library reader against files a real disk can hold: a lyrics
// file far past any song, links leading out of the lyrics root, a file another program saves
// while UPPER runs, and encodings that cannot be told for sure. Every check is on the bytes on disk.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, rmSync, symlinkSync, truncateSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const utf8 = (s) => Buffer.from(s, 'utf8');
const put = (home, path, bytes) => { mkdirSync(join(home, path, '..'), { recursive: true }); writeFileSync(join(home, path), bytes); };
const SETTINGS_SECTIONS = ['general', 'list', 'lyrics', 'prompter', 'autolink', 'backup'];
// What chromium logs for a write and a read the host refuses (the page counts and names the
// file), with the host's answer word for word.

// `home`: a fixed home folder, where the lines a test allows name its files.
async function start(setupHome, home) {
  const app = await openApp(['--os-type', 'linux'], cleanups, { setupHome, home });
  const { page, h } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  const answer = (a) => h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(a) });
  const messages = async () => (await (await h.harness('/__harness__/log')).json())
    .filter((e) => e.service === 'dialog' && e.type === 'message').map((e) => e.message);
  return { ...app, answer, messages };
}

// Whether the host refuses a write whose condition fails, with the text the page looks for. The
// host takes `within` and `expect` from one change on; before it, the two tests below skip.
async function hostRefuses(h, options, refusal) {
  const probe = join(h.home, 'write-condition-probe.txt');
  writeFileSync(probe, 'probe');
  try {
    await h.invoke('plugin:fs|write_text_file', new Uint8Array([0x78]), {
      headers: { path: encodeURIComponent(probe), options: JSON.stringify(options) },
    });
    return false;
  } catch (error) {
    return String(error).includes(refusal);
  } finally {
    rmSync(probe, { force: true });
  }
}

async function chooseLyricsRoot({ page, answer }, root, firstChild) {
  await answer([root]);
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${firstChild}"]`);
}

// UPPER from the settings window, confirmed; settles when the page has reloaded after the result.
async function runUpper({ page, answer }) {
  await page.click('.bi-gear');
  await answer([true]);
  const reloaded = page.waitForEvent('load');
  await page.waitForSelector('.settings-window');
  await page.click(`.settings-window .help-sidebar-item >> nth=${SETTINGS_SECTIONS.indexOf('lyrics')}`);
  await page.click('.settings-window .casing-upper');
  await reloaded;
}

test('a 200 MB lyrics file is listed, never read, and selecting it says so while the page goes on', async () => {
  const app = await start((home) => {
    put(home, 'Lyrics/Big/huge.txt', utf8('x'));
    // Sparse: 200 MB to every reader, nothing on the disk.
    truncateSync(join(home, 'Lyrics/Big/huge.txt'), 200 * 1024 * 1024);
    put(home, 'Lyrics/Big/song.txt', utf8('[Am] küçük bir şarkı\n'));
    return { lyrics: join(home, 'Lyrics') };
  });
  const { page, roots, problems } = app;
  await chooseLyricsRoot(app, roots.lyrics, `${roots.lyrics}/Big`);
  await page.click(`[data-path="${roots.lyrics}/Big"]`);
  await page.keyboard.press('ArrowRight');
  await page.click(`[data-path="${roots.lyrics}/Big/huge.txt"] >> nth=0`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('larger than 4 MB'));
  assert.equal((await page.$eval('.song-view', (e) => e.textContent)).trim(), 'This lyrics file is larger than 4 MB, so it is not opened.');
  // The page still answers: the next song shows at once.
  await page.click(`[data-path="${roots.lyrics}/Big/song.txt"] >> nth=0`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('küçük'));
  assert.deepEqual(problems, []);
});

test('UPPER keeps chords and encodings: a file it cannot decode for sure keeps its bytes and is named', async () => {
  // 你好世界 as UTF-16LE without a byte-order mark: no NUL byte, and valid as UTF-8.
  const utf16 = Buffer.from([0x60, 0x4f, 0x7d, 0x59, 0x16, 0x4e, 0x4c, 0x75]);
  const stray = Buffer.concat([utf8('şarkı '), Buffer.from([0xff]), utf8(' söz')]);
  const app = await start((home) => {
    put(home, 'Lyrics/Set/a.txt', utf8('Intro: Am\nAm x2\ngel'));
    put(home, 'Lyrics/Set/utf16.txt', utf16);
    put(home, 'Lyrics/Set/stray.txt', stray);
    return { lyrics: join(home, 'Lyrics'), home };
  });
  const { roots, problems } = app;
  await chooseLyricsRoot(app, roots.lyrics, `${roots.lyrics}/Set`);
  await runUpper(app);
  const disk = (p) => readFileSync(join(roots.home, p));
  assert.ok(disk('Lyrics/Set/a.txt').equals(utf8('INTRO: Am\nAm X2\nGEL')), String(disk('Lyrics/Set/a.txt')));
  assert.ok(disk('Lyrics/Set/utf16.txt').equals(utf16));
  assert.ok(disk('Lyrics/Set/stray.txt').equals(stray));
  const [result] = await app.messages();
  assert.match(result, /^1 lyric files have been converted to UPPERCASE\.\n\n2 files were left as they were:\nencoding not certain \(2\): /);
  assert.deepEqual(result.split(': ').at(-1).split(', ').sort(), ['Set/stray.txt', 'Set/utf16.txt']);
  assert.deepEqual(problems, []);
});

// Each refused write is one line in chromium's console.
test('UPPER writes only inside the lyrics root: links leading out keep their targets\' bytes and are named', async (t) => {
  const app = await start((home) => {
    put(home, 'Private/secret.txt', utf8('gizli'));
    put(home, 'Private/other.txt', utf8('öteki'));
    put(home, 'Lyrics/in.txt', utf8('iç'));
    mkdirSync(join(home, 'Lyrics/Sub'), { recursive: true });
    symlinkSync(join(home, 'Private/secret.txt'), join(home, 'Lyrics/out.txt'));
    symlinkSync('../../Private/other.txt', join(home, 'Lyrics/Sub/rel.txt'));
    return { lyrics: join(home, 'Lyrics'), home };
  }, '/tmp/lyrova-e2e-upper-links');
  const { roots, problems } = app;
  if (!(await hostRefuses(app.h, { within: roots.lyrics }, 'outside the folder'))) {
    t.skip('the host does not take the within write condition');
    return;
  }
  await chooseLyricsRoot(app, roots.lyrics, `${roots.lyrics}/Sub`);
  await runUpper(app);
  const disk = (p) => readFileSync(join(roots.home, p));
  assert.ok(disk('Private/secret.txt').equals(utf8('gizli')));
  assert.ok(disk('Private/other.txt').equals(utf8('öteki')));
  assert.ok(disk('Lyrics/in.txt').equals(utf8('İÇ')));
  const [result] = await app.messages();
  assert.match(result, /^1 lyric files have been converted to UPPERCASE\.\n\n2 files were left as they were:\nlink leads outside the lyrics folder \(2\): /);
  assert.deepEqual(result.split('(2): ')[1].split(', ').sort(), ['Sub/rel.txt', 'out.txt']);
  await app.answered();
  // The two writes go side by side: either may be refused first.
  assert.deepEqual([...problems].sort(), [
    'console: Failed to load resource: the server responded with a status of 400 (Bad Request) at /__ipc__/plugin:fs|write_text_file: failed to write file /tmp/lyrova-e2e-upper-links/Lyrics/Sub/rel.txt: /tmp/lyrova-e2e-upper-links/Lyrics/Sub/rel.txt lies outside the folder /tmp/lyrova-e2e-upper-links/Lyrics',
    'console: Failed to load resource: the server responded with a status of 400 (Bad Request) at /__ipc__/plugin:fs|write_text_file: failed to write file /tmp/lyrova-e2e-upper-links/Lyrics/out.txt: /tmp/lyrova-e2e-upper-links/Lyrics/out.txt lies outside the folder /tmp/lyrova-e2e-upper-links/Lyrics',
  ].sort());
});

test('a file another program saves while UPPER runs keeps the new save and is counted as changed', async (t) => {
  const app = await start((home) => {
    put(home, 'Lyrics/Set/a.txt', utf8('ilk kıta'));
    put(home, 'Lyrics/Set/b.txt', utf8('öbür'));
    return { lyrics: join(home, 'Lyrics'), home };
  }, '/tmp/lyrova-e2e-upper-changed');
  const { page, roots, problems } = app;
  if (!(await hostRefuses(app.h, { expect: { size: 0, fnv1a64: 'cbf29ce484222325' } }, 'changed since it was read'))) {
    t.skip('the host does not take the expect write condition');
    return;
  }
  await chooseLyricsRoot(app, roots.lyrics, `${roots.lyrics}/Set`);
  const saved = utf8('ilk kıta\nyeni kıta');
  // Between UPPER's read and its write of a.txt, the other program saves.
  let intercepted = 0;
  await page.route('**/__ipc__/plugin%3Afs%7Cwrite_text_file', async (route) => {
    const target = join(roots.lyrics, 'Set/a.txt');
    if (decodeURIComponent(route.request().headers().path ?? '') === target) {
      writeFileSync(target, saved);
      intercepted++;
    }
    await route.continue();
  });
  await runUpper(app);
  assert.equal(intercepted, 1);
  const disk = (p) => readFileSync(join(roots.home, p));
  assert.ok(disk('Lyrics/Set/a.txt').equals(saved), String(disk('Lyrics/Set/a.txt')));
  assert.ok(disk('Lyrics/Set/b.txt').equals(utf8('ÖBÜR')));
  assert.deepEqual(await app.messages(), [
    '1 lyric files have been converted to UPPERCASE.\n\n1 file was left as it was:\nchanged since it was read (1): Set/a.txt',
  ]);
  await app.answered();
  assert.deepEqual(problems, [
    'console: Failed to load resource: the server responded with a status of 400 (Bad Request) at /__ipc__/plugin:fs|write_text_file: failed to write file /tmp/lyrova-e2e-upper-changed/Lyrics/Set/a.txt: the file changed since it was read',
  ]);
});

test('a named pipe among the lyrics never holds UPPER up: the other files are converted and the pipe is named', async () => {
  const app = await start((home) => {
    put(home, 'Lyrics/Set/a.txt', utf8('gel'));
    execFileSync('mkfifo', [join(home, 'Lyrics/Set/pipe.txt')]);
    return { lyrics: join(home, 'Lyrics'), home };
  }, '/tmp/lyrova-e2e-upper-pipe');
  const { roots, problems } = app;
  await chooseLyricsRoot(app, roots.lyrics, `${roots.lyrics}/Set`);
  // The list comes with the names; the reader meets the pipe when the texts follow.
  const readerLine = 'console: Could not read file /tmp/lyrova-e2e-upper-pipe/Lyrics/Set/pipe.txt: failed to read file /tmp/lyrova-e2e-upper-pipe/Lyrics/Set/pipe.txt: not a regular file';
  for (const started = Date.now(); !problems.includes(readerLine) && Date.now() - started < 20000;) await new Promise((r) => setTimeout(r, 50));
  await runUpper(app);
  assert.ok(readFileSync(join(roots.home, 'Lyrics/Set/a.txt')).equals(utf8('GEL')));
  const [result] = await app.messages();
  assert.equal(result, '1 lyric files have been converted to UPPERCASE.\n\n1 file was left as it was:\ncould not be read (1): Set/pipe.txt');
  // The host's refusal of the pipe and the tool's own line, in that order; besides them only
  // the reader's line, once for each read of the texts (the start's, and the reload's, which
  // may come before or after the tool's lines).
  await app.answered();
  const others = problems.filter((p) => p !== readerLine);
  assert.deepEqual(others, [
    'console: Failed to load resource: the server responded with a status of 400 (Bad Request) at /__ipc__/plugin:fs|read_file: failed to read file /tmp/lyrova-e2e-upper-pipe/Lyrics/Set/pipe.txt: not a regular file',
    'console: Failed to process /tmp/lyrova-e2e-upper-pipe/Lyrics/Set/pipe.txt: failed to read file /tmp/lyrova-e2e-upper-pipe/Lyrics/Set/pipe.txt: not a regular file',
  ]);
  assert.ok(problems.includes(readerLine), 'the reader names the pipe');
});
