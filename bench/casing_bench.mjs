// Library-wide UPPER and CLEAN over 10,000 lyrics files of about 2 KB, from the button press to
// the result message: UPPER in the real window (the program with its driver page, under Xvfb),
// then UPPER and CLEAN in chromium against the harness (left out with LYROVA_BENCH_ONLY=window),
// each beside a native read-transform-write (temporary file and rename) of a copy of the same
// files in the same run, once plain and once with every write flushed to the disk as the host's
// atomic writes do. The load average is printed beside the figures.
import { spawn } from 'node:child_process';
import {
  existsSync, readFileSync as readText,
  closeSync, fsyncSync, mkdirSync, mkdtempSync, openSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync, writeSync,
} from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

import { launchChromium } from '../ui/e2e/chromium.mjs';
import { startHarness } from '../tests/contract/harness_client.mjs';

const FILES = 10000;
const FOLDERS = 100;
const print = (name, value, unit = 'ms') => console.log(`${name.padEnd(64)} ${String(value).padStart(10)} ${unit}`);

// A song's lyrics: verses with chord lines, about 2 KB.
function lyrics(f, i) {
  const verse = `[Am] ılık bir gece ${f}/${i}, şehrin ışıkları\nAm C G7\nistanbul'da [Dm] gel, çağır beni yine\n`
    + 'Dm G C Am\nsessiz sokaklarda yürürken ağlarım\nson satır, son söz, son şarkı\n\n';
  return `\n${verse.repeat(11)}`;
}

function generate(root) {
  for (let f = 0; f < FOLDERS; f++) {
    const dir = join(root, `Grup ${Math.floor(f / 10)}`, `Klasör ${f}`);
    mkdirSync(dir, { recursive: true });
    for (let i = 0; i < FILES / FOLDERS; i++) writeFileSync(join(dir, `Şarkı ${i}.txt`), lyrics(f, i));
  }
}

const build = dirname(resolve(process.env.LYROVA_HARNESS || 'build/lyrova-harness'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const load = () => loadavg()[0].toFixed(1);

// UPPER over `root` in the real window; the driver page answers the question and reports the result message.
async function windowUpper(root) {
  const exe = join(build, 'lyrova-window-bench');
  if (!existsSync(exe)) throw new Error(`${exe} is not built`);
  const home = mkdtempSync(join(tmpdir(), 'lyrova-window-bench-'));
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  let wm;
  try {
    const display = await new Promise((ok, fail) => {
      xvfb.stdout.once('data', (d) => ok(`:${String(d).trim()}`));
      xvfb.once('exit', (c) => fail(new Error(`Xvfb exited ${c}`)));
    });
    wm = spawn('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
    await sleep(800);
    writeFileSync(join(home, 'window-bench-request.json'), JSON.stringify({ mode: 'rewrite', root }));
    const child = spawn(exe, [], {
      env: { ...process.env, DISPLAY: display, HOME: home, GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX' },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const timer = setTimeout(() => child.kill('SIGKILL'), 600000);
    const code = await new Promise((ok) => child.on('exit', ok));
    clearTimeout(timer);
    const resultFile = join(home, 'window-bench-result.json');
    if (!existsSync(resultFile)) throw new Error(`the window ended with ${code} and no figures: ${stderr.slice(-2000)}`);
    const result = JSON.parse(readText(resultFile, 'utf8'));
    if (result.error) throw new Error(result.error);
    return { ...result, load: load() };
  } finally {
    wm?.kill();
    xvfb.kill();
    rmSync(home, { recursive: true, force: true });
  }
}

// With `flush`, each temporary file is flushed to the disk before the rename, as the host does.
function nativeRun(dir, transform, flush = false) {
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const p = join(dir, e.name);
    if (e.isDirectory()) { nativeRun(p, transform, flush); continue; }
    if (!e.name.toLowerCase().endsWith('.txt')) continue;
    const before = new TextDecoder('utf-8', { fatal: true }).decode(readFileSync(p));
    const after = transform(before);
    if (after === before) continue;
    const temp = `${p}.tmp`;
    if (flush) {
      const fd = openSync(temp, 'w');
      writeSync(fd, after);
      fsyncSync(fd);
      closeSync(fd);
    } else {
      writeFileSync(temp, after);
    }
    renameSync(temp, p);
  }
}

const isChordish = (line) => /^\s*([A-G][#b]?[a-z0-9]*\s*)+$/.test(line);
const nativeUpper = (t) => t.split(/\r?\n/).map((l) => (isChordish(l) ? l : l.toLocaleUpperCase('tr-TR'))).join('\n');
const nativeTrim = (t) => t.trim();

function timed(fn) {
  const t0 = performance.now();
  fn();
  return performance.now() - t0;
}

// The real window first, on a library of its own, beside a flushed native run just before it.
{
  const work = mkdtempSync(join(tmpdir(), 'lyrova-casing-window-'));
  try {
    const root = join(work, 'Lyrics');
    const copy = join(work, 'Native');
    generate(root);
    generate(copy);
    const nativeLoad = load();
    const flushed = timed(() => nativeRun(copy, nativeUpper, true));
    const win = await windowUpper(root);
    print(`UPPER, ${FILES} files of ${Buffer.byteLength(lyrics(0, 0))} bytes: native, each write flushed`, flushed.toFixed(0), `ms (load ${nativeLoad})`);
    print(`UPPER, ${FILES} files: real window, press to result message`, win.ms.toFixed(0), `ms (load ${win.load})`);
    print(`UPPER, ${FILES} files: real window, ratio to the flushed native run`, (win.ms / flushed).toFixed(1), 'x (goal 1.5x)');
    const calls = Object.entries(win.calls).sort((a, b) => b[1] - a[1]).map(([c, n]) => `${c} ${n}`).join(', ');
    console.log(`  channel calls: ${calls}\n  ${win.message}`);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
if (process.env.LYROVA_BENCH_ONLY === 'window') process.exit(0);

const h = await startHarness();
const profile = mkdtempSync(join(tmpdir(), 'lyrova-bench-'));
const context = await launchChromium(profile, { viewport: { width: 1400, height: 860 }, autoplay: false });
try {
  const root = join(h.home, 'Lyrics');
  const copy = join(h.home, 'Native');
  generate(root);
  generate(copy);
  const nativeUpperMs = timed(() => nativeRun(copy, nativeUpper));
  const nativeTrimMs = timed(() => nativeRun(copy, nativeTrim));
  rmSync(copy, { recursive: true, force: true });
  generate(copy);
  const flushedUpperMs = timed(() => nativeRun(copy, nativeUpper, true));
  const flushedTrimMs = timed(() => nativeRun(copy, nativeTrim, true));

  const page = context.pages()[0] ?? await context.newPage();
  page.setDefaultTimeout(600000);
  // The help book of a first start would take the clicks and keys.
  await page.addInitScript(() => localStorage.setItem('lyrova-show-help-on-startup', 'false'));
  await page.goto(`${h.base}/`);
  await page.evaluate((r) => localStorage.setItem('lyricsPath', r), root);
  const answer = (a) => h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify(a) });
  const messages = async () => (await (await h.harness('/__harness__/log')).json()).filter((e) => e.service === 'dialog' && e.type === 'message');

  // UPPER reloads the page itself after its message; the next run starts on that page.
  async function pageRun(button, already, reloads) {
    await page.waitForSelector('.directory-tree-container [data-path]');
    await page.click('.bi-gear');
    // The lyrics section of the settings window holds the library-wide tools.
    await page.click('.settings-window .help-sidebar-item >> nth=2');
    await page.waitForSelector('.settings-window .settings-section[data-section="lyrics"]');
    await answer([true]);
    const loaded = reloads ? page.waitForEvent('load') : null;
    const t0 = performance.now();
    await page.click(`.settings-window ${button}`);
    for (let m = await messages(); m.length <= already; m = await messages()) await new Promise((r) => setTimeout(r, 20));
    const ms = performance.now() - t0;
    await loaded;
    return { ms, message: (await messages())[already].message };
  }

  await page.reload();
  const upper = await pageRun('.casing-upper', 0, true);
  const clean = await pageRun('.bulk-trim', 1, false);
  print(`UPPER, ${FILES} files: native read-transform-write`, nativeUpperMs.toFixed(0));
  print(`UPPER, ${FILES} files: press to result message`, upper.ms.toFixed(0));
  print(`UPPER, ${FILES} files: ratio`, (upper.ms / nativeUpperMs).toFixed(1), 'x');
  print(`UPPER, ${FILES} files: native, each write flushed`, flushedUpperMs.toFixed(0));
  print(`UPPER, ${FILES} files: ratio to the flushed native run`, (upper.ms / flushedUpperMs).toFixed(1), 'x');
  print(`CLEAN, ${FILES} files: native read-transform-write`, nativeTrimMs.toFixed(0));
  print(`CLEAN, ${FILES} files: press to result message`, clean.ms.toFixed(0));
  print(`CLEAN, ${FILES} files: ratio`, (clean.ms / nativeTrimMs).toFixed(1), 'x');
  print(`CLEAN, ${FILES} files: native, each write flushed`, flushedTrimMs.toFixed(0));
  print(`CLEAN, ${FILES} files: ratio to the flushed native run`, (clean.ms / flushedTrimMs).toFixed(1), 'x');
  console.log(`  ${upper.message}\n  ${clean.message}`);
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
  h.stop();
}
