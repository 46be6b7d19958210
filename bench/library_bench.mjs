// Library figures, side by side in one run, as ratios to a native walk-and-read of the same
// folder (build/lyrova-native-walk): choosing a lyrics folder of 1,000 and 10,000 files until
// the list is painted, in the real window (the program with a driver page, under Xvfb) and
// in chromium against the harness; then, in chromium, opening a folder of 5,000 files and
// one arrow step in it.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

import { launchChromium } from '../ui/e2e/chromium.mjs';
import { startHarness } from '../tests/contract/harness_client.mjs';
import { startDisplay } from './display.mjs';

const build = dirname(resolve(process.env.LYROVA_HARNESS || 'build/lyrova-harness'));
const runs = Number(process.env.LYROVA_BENCH_RUNS || 5);
const print = (name, value, unit = 'ms') => console.log(`${name.padEnd(56)} ${String(value).padStart(10)} ${unit}`);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A lyrics file of about 2 KB, as a song's chords over its lines are: the size decides what
// reading a library costs.
function lyricsText(tag) {
  const verse = ['[Am]      [F]           [C]        [G]', `Walking down the river road ${tag}, the evening light is low`,
    '[Am]        [F]          [C]         [G]', 'Every stone remembers what the water used to know'];
  const lines = [`${tag}`, ''];
  while (lines.join('\n').length < 2000) lines.push(...verse, '');
  return `${lines.join('\n')}\n`;
}

function generate(root, folders, perFolder) {
  for (let f = 0; f < folders; f++) {
    const dir = join(root, `Group ${Math.floor(f / 10)}`, `Folder ${f}`);
    mkdirSync(dir, { recursive: true });
    for (let i = 0; i < perFolder; i++) writeFileSync(join(dir, `Song ${i}.txt`), lyricsText(`${f}/${i}`));
  }
}

const nativeWalk = (root) => JSON.parse(execFileSync(join(build, 'lyrova-native-walk'), [root, String(runs)], { encoding: 'utf8' }));

// From the folder button's click to the second frame after new rows stand in the list
// (the same steps as ui/bench/window/chooseTiming.ts).
function timeChoosingFolder() {
  return new Promise((resolveTime, reject) => {
    const list = () => document.querySelector('.directory-tree-container');
    const before = list()?.querySelector('[data-path]') ?? null;
    const started = performance.now();
    let done = false;
    const observer = new MutationObserver(() => check());
    const check = () => {
      if (done) return;
      if (!before?.isConnected && !document.querySelector('.loading-indicator') && list()?.querySelector('[data-path]')) {
        done = true;
        observer.disconnect();
        requestAnimationFrame(() => requestAnimationFrame(() => resolveTime(performance.now() - started)));
      } else if (performance.now() - started > 120000) reject(new Error('timed out'));
      else requestAnimationFrame(check);
    };
    observer.observe(document.body, { childList: true, subtree: true });
    document.querySelector('.folder-select-btn').click();
    check();
  });
}

async function withPage(h, fn) {
  const profile = mkdtempSync(join(tmpdir(), 'lyrova-bench-'));
  const context = await launchChromium(profile, { viewport: { width: 1400, height: 860 }, autoplay: false });
  const page = context.pages()[0] ?? await context.newPage();
  // The help book of a first start would take the keys.
  await page.addInitScript(() => localStorage.setItem('lyrova-show-help-on-startup', 'false'));
  try { return await fn(page); } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function chromiumChoosing(roots) {
  const h = await startHarness();
  try {
    return await withPage(h, async (page) => {
      await page.goto(`${h.base}/`);
      await page.waitForSelector('[data-layout="desktop"] .folder-select-btn');
      const out = Object.fromEntries(roots.map(({ label }) => [label, []]));
      // Each choice starts at rest, as in the real window: no request of the page in flight for 300 ms.
      let inFlight = 0;
      let lastAnswer = Date.now();
      page.on('request', () => { inFlight++; });
      const answered = () => { inFlight--; lastAnswer = Date.now(); };
      page.on('requestfinished', answered);
      page.on('requestfailed', answered);
      const rest = async () => { while (inFlight > 0 || Date.now() - lastAnswer < 300) await sleep(50); };
      // Round by round, as in the real window.
      for (let i = 0; i < runs; i++) {
        for (const { label, path } of roots) {
          await rest();
          await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([path]) });
          out[label].push(await page.evaluate(timeChoosingFolder));
        }
      }
      // With the last library shown: each keystroke in the search box until its work is done
      // (the task after the input event), and the commit until the results are painted.
      await page.locator('.main-panel').focus();
      await page.keyboard.press('3');
      await page.waitForSelector('.header-search-container.visible input');
      await page.evaluate(() => {
        window.__keys = [];
        const input = document.querySelector('.header-search-container input');
        input.addEventListener('keydown', () => { const t = performance.now(); setTimeout(() => window.__keys.push(performance.now() - t), 0); }, true);
      });
      for (const ch of 'song 4') await page.keyboard.press(ch === ' ' ? 'Space' : ch);
      await page.waitForFunction(() => window.__keys.length === 6);
      out.keystroke = await page.evaluate(() => window.__keys);
      // The page's own share: each input event handled and rendered at once, ending on the typed text.
      out.keystrokeOwn = await page.evaluate(() => {
        const input = document.querySelector('.header-search-container input');
        const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
        return ['song 4 ', 'song 4 1', 'song 4 12', 'song 4 1', 'song 4 ', 'song 4'].map((typed) => {
          const t = performance.now();
          setValue.call(input, typed);
          input.dispatchEvent(new Event('input', { bubbles: true }));
          return performance.now() - t;
        });
      });
      out.commit = [await page.evaluate(() => new Promise((r) => {
        const t = performance.now();
        const check = () => (document.querySelector('.search-results-header')
          ? requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now() - t))) : requestAnimationFrame(check));
        document.querySelector('.header-search-container input').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true }));
        check();
      }))];
      return out;
    });
  } finally { h.stop(); }
}

async function windowChoosing(roots) {
  const exe = join(build, 'lyrova-window-bench');
  if (!existsSync(exe)) return null;
  const home = mkdtempSync(join(tmpdir(), 'lyrova-window-bench-'));
  let screen;
  try {
    screen = await startDisplay();
    const { display } = screen;
    writeFileSync(join(home, 'window-bench-request.json'), JSON.stringify({ roots, runs }));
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
    if (!existsSync(resultFile)) throw new Error(`the window ended with ${code} and no figures: ${stderr}`);
    const result = JSON.parse(readFileSync(resultFile, 'utf8'));
    if (result.error) throw new Error(result.error);
    if (process.env.LYROVA_BENCH_DUMP) console.log(JSON.stringify(result));
    return result;
  } finally {
    screen?.stop();
    rmSync(home, { recursive: true, force: true });
  }
}

// ---- key to pixels in the real window ----------------------------------------------------------

const QUIET_MS = 300;
const x = (display, args) => spawnSync(args[0], args.slice(1), { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).stdout ?? '';

// A home whose GTK settings keep the caret still, so a blinking caret is never taken for the key's
// frame; overlay scrollbars, whose fading repaints for seconds after a scroll, are off as well.
const keysEnv = (display, home) => ({ ...process.env, DISPLAY: display, HOME: home, GTK_OVERLAY_SCROLLING: '0' });
function quietHome(prefix) {
  const home = mkdtempSync(join(tmpdir(), prefix));
  mkdirSync(join(home, '.config', 'gtk-3.0'), { recursive: true });
  writeFileSync(join(home, '.config', 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-cursor-blink=false\n');
  return home;
}

async function windowOf(display, search) {
  let id = '';
  for (let i = 0; i < 600 && !id; i++) { await sleep(100); id = x(display, ['xdotool', 'search', '--onlyvisible', ...search]).trim().split('\n').pop(); }
  if (!id) throw new Error(`no window for ${search.join(' ')}`);
  x(display, ['xdotool', 'windowactivate', '--sync', id]);
  return id;
}

// Presses the keys ("=Down" is timed) and gives, for each timed key, [first damage, last damage] in ms.
// Only what lies below the header counts: the search box's closing slide in the program's
// header goes on for 300 ms after the results stand, and the bare page has no header.
const BELOW_HEADER = '0,60,1600,940';

function pressTimed(display, id, keys) {
  const out = execFileSync(join(build, 'lyrova-key-to-pixels'), [id, String(QUIET_MS), '--region', BELOW_HEADER, ...keys], { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' });
  return JSON.parse(out);
}

// The same list in a bare page: every row drawn, a class moved by the arrow, the row kept in
// view and its text shown beside the list (the program shows the selected file's lyrics there);
// the search filters the names in a plain loop, draws the matches that fit the view (the
// least any page must paint) and selects the first, showing its text.
function barePage(dir, rows, names, query) {
  const file = join(dir, 'bare-list.html');
  writeFileSync(file, `<!doctype html><html><head><meta charset="utf-8"><style>
body { margin: 0; background: #1e1e2e; color: #ddd; font: 15px sans-serif; }
#box { position: fixed; top: 60px; left: 0; width: 420px; bottom: 0; overflow-y: auto; }
#text { position: fixed; top: 60px; left: 440px; right: 0; bottom: 0; margin: 0; font: 17px sans-serif; line-height: 1.6; white-space: pre-wrap; }
input { position: fixed; top: 10px; left: 10px; width: 380px; font: inherit; }
ul { list-style: none; margin: 0; padding: 0; }
li { height: 30px; margin-bottom: 1px; }
button { width: 100%; height: 100%; text-align: left; background: none; color: inherit; border: 0; font: inherit; }
button.selected { background: #3a6df0; color: #fff; }
</style></head><body><input id="q"><div id="box"><h3 id="head"></h3><ul id="list"></ul></div><pre id="text"></pre><script>
${lyricsText.toString()}
const rows = ${JSON.stringify(rows)};
const names = ${JSON.stringify(names)};
const list = document.getElementById('list');
const head = document.getElementById('head');
const q = document.getElementById('q');
const draw = (shown) => { list.innerHTML = shown.map((n) => '<li><button>' + n + '</button></li>').join(''); };
let at = 0;
const select = (i) => {
  list.children[at]?.firstChild.classList.remove('selected');
  at = i;
  const b = list.children[at].firstChild;
  b.classList.add('selected');
  b.scrollIntoView({ block: 'nearest' });
  document.getElementById('text').textContent = lyricsText(String(at));
};
if (location.hash === '#search') {
  q.value = ${JSON.stringify(query)};
  q.focus();
} else {
  draw(rows);
  select(0);
}
addEventListener('keydown', (e) => {
  if (e.key === 'ArrowDown' && at + 1 < list.children.length) { select(at + 1); e.preventDefault(); }
  if (e.key === 'Enter') {
    const wanted = q.value.toLowerCase();
    const found = names.filter((n) => n.toLowerCase().includes(wanted));
    head.textContent = found.length + ' found';
    draw(found.slice(0, 40));
    // The program selects the first result and shows its lyrics.
    if (found.length) select(0);
  }
  if (e.key === 'Escape') { head.textContent = ''; list.innerHTML = ''; }
});
</script></body></html>`);
  return file;
}

async function bareKeys(display, page, scene, keys) {
  const home = quietHome('lyrova-bare-keys-');
  const child = spawn(join(build, 'lyrova-bare-window'), [`file://${page}#${scene}`], { env: keysEnv(display, home), stdio: 'ignore' });
  try {
    const id = await windowOf(display, ['--name', '^bare webkit$']);
    // Its web process has started and painted.
    await sleep(3000);
    return pressTimed(display, id, keys);
  } finally {
    child.kill();
    await new Promise((r) => (child.exitCode !== null ? r() : child.once('exit', r)));
    rmSync(home, { recursive: true, force: true });
  }
}

async function programKeys(display, request) {
  const home = quietHome('lyrova-window-keys-');
  writeFileSync(join(home, 'window-bench-request.json'), JSON.stringify(request));
  const child = spawn(join(build, 'lyrova-window-bench'), [], {
    env: { ...keysEnv(display, home), GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX' }, stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  let exited = false;
  child.on('exit', () => { exited = true; });
  const readyFile = join(home, 'window-keys-ready.json');
  const resultFile = join(home, 'window-bench-result.json');
  const out = { arrows: [], search: [] };
  try {
    const id = await windowOf(display, ['--pid', String(child.pid)]);
    const deadline = Date.now() + 600000;
    let last = '';
    while (!exited && !existsSync(resultFile) && Date.now() < deadline) {
      const scene = existsSync(readyFile) ? JSON.parse(readFileSync(readyFile, 'utf8')).scene : '';
      if (!scene || scene === last) { await sleep(100); continue; }
      last = scene;
      if (scene === 'arrows') out.arrows = pressTimed(display, id, Array(request.steps).fill('=Down'));
      else out.search.push(...pressTimed(display, id, ['=Return']));
      // LYROVA_BENCH_SHOT=folder keeps a picture of each scene as the keys left it.
      if (process.env.LYROVA_BENCH_SHOT) x(display, ['import', '-window', 'root', join(process.env.LYROVA_BENCH_SHOT, `${scene}.png`)]);
      writeFileSync(join(home, 'window-keys-done.json'), JSON.stringify({ scene }));
    }
    for (let i = 0; i < 100 && !exited && !existsSync(resultFile); i++) await sleep(100);
    const result = existsSync(resultFile) ? JSON.parse(readFileSync(resultFile, 'utf8')) : { error: `no result: ${stderr.slice(-2000)}` };
    if (result.error) throw new Error(result.error);
    return { ...out, inPage: result.inPage };
  } finally {
    if (!exited) child.kill();
    rmSync(home, { recursive: true, force: true });
  }
}

// One arrow step in the 5,000-file folder and a search commit at 10,000 names, from the key to
// the last frame it changed, in the program's window and in a bare page with the same list.
async function windowKeyFigures(big, rows, library, names, work) {
  if (!existsSync(join(build, 'lyrova-window-bench')) || !existsSync(join(build, 'lyrova-key-to-pixels'))) return null;
  const steps = 10 * runs;
  const commits = runs;
  const query = 'song 4';
  const screen = await startDisplay();
  try {
    const page = barePage(work, rows, names, query);
    const loadBefore = loadavg()[0];
    const bareArrows = await bareKeys(screen.display, page, 'arrows', Array(steps).fill('=Down'));
    const bareSearch = await bareKeys(screen.display, page, 'search', Array(commits).fill(['=Return', 'Escape']).flat());
    const program = await programKeys(screen.display, { mode: 'keys', big, library, query, steps, commits });
    return { bareArrows, bareSearch, ...program, load: [loadBefore, loadavg()[0]] };
  } finally { screen.stop(); }
}

async function bigFolderFigures(dir) {
  const h = await startHarness();
  try {
    await withPage(h, async (page) => {
      await page.goto(`${h.base}/`);
      await page.evaluate((r) => localStorage.setItem('lyricsPath', r), dirname(dir));
      await page.reload();
      await page.waitForSelector(`[data-path="${dir}"]`, { timeout: 120000 });
      const opened = [];
      for (let i = 0; i < runs; i++) {
        // ArrowRight shows the folder's files; ArrowLeft goes back to the folders.
        opened.push(await page.evaluate((first) => new Promise((r) => {
          const started = performance.now();
          const check = () => (document.querySelector(`[data-path="${CSS.escape(first)}"]`)
            ? requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now() - started)))
            : requestAnimationFrame(check));
          (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', code: 'ArrowRight', bubbles: true }));
          check();
        }), `${dir}/Song 0.txt`).catch(() => NaN));
        if (i < runs - 1) {
          await page.keyboard.press('ArrowLeft');
          await page.waitForSelector(`[data-path="${dir}/Song 0.txt"]`, { state: 'detached' });
        }
      }
      print('5,000-file folder: open (ArrowRight to painted rows)', median(opened).toFixed(1));
      const moves = 50;
      const m0 = await page.evaluate(() => performance.now());
      for (let i = 0; i < moves; i++) await page.keyboard.press('ArrowDown');
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
      const m1 = await page.evaluate(() => performance.now());
      print('5,000-file folder: one arrow step (with the key round trip)', ((m1 - m0) / moves).toFixed(1));
      // The page's own share: from the key event to the moved selection in the document.
      const steps = await page.evaluate((count) => new Promise((resolve) => {
        const times = [];
        const selectedPath = () => document.querySelector('.search-results-list .selected')?.closest('[data-path]')?.getAttribute('data-path');
        const step = () => {
          if (times.length === count) return resolve(times);
          const before = selectedPath();
          const started = performance.now();
          const observer = new MutationObserver(() => {
            if (selectedPath() === before) return;
            observer.disconnect();
            times.push(performance.now() - started);
            setTimeout(step, 0);
          });
          observer.observe(document.querySelector('.search-results-list'), { subtree: true, attributes: true, childList: true });
          (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowDown', code: 'ArrowDown', bubbles: true }));
        };
        step();
      }), moves);
      print('5,000-file folder: one arrow step (key event to the moved selection)', median(steps).toFixed(1));
    });
  } finally { h.stop(); }
}

async function main(work) {
  // One file shows what the choice costs whatever the library: the loading notice with its
  // pause, the mirror write and the frames the measure waits for.
  const roots = [
    { label: '1 file', path: join(work, 'Lyrics 1') },
    { label: '1,000 files', path: join(work, 'Lyrics 1000') },
    { label: '10,000 files', path: join(work, 'Lyrics 10000') },
  ];
  generate(roots[0].path, 1, 1);
  generate(roots[1].path, 50, 20);
  generate(roots[2].path, 200, 50);
  const native = Object.fromEntries(roots.map((r) => [r.label, nativeWalk(r.path)]));
  const big = join(work, 'Big', 'Everything');
  mkdirSync(big, { recursive: true });
  for (let i = 0; i < 5000; i++) writeFileSync(join(big, `Song ${i}.txt`), lyricsText(String(i)));
  // "window": the real window alone; "keys": its key-to-pixels figures alone; "choosing": its folder
  // choices alone; "chromium": chromium alone
  const only = process.env.LYROVA_BENCH_ONLY;
  const keys = only === 'choosing' || only === 'chromium' ? null : await windowKeyFigures(big, Array.from({ length: 5000 }, (_, i) => `Song ${i}`),
    roots[2].path, Array.from({ length: 10000 }, (_, i) => `Song ${i % 50}`), work).catch((e) => { console.log(`real window keys: not measured (${e.message})`); return null; });
  if (keys) {
    if (process.env.LYROVA_BENCH_DUMP) console.log(JSON.stringify(keys));
    const last = (rows) => median(rows.map((r) => r[1])).toFixed(0);
    const first = (rows) => median(rows.map((r) => r[0])).toFixed(0);
    console.log(`key to pixels in the real window (the key through X to the last frame it changed below the header; median; load ${keys.load.map((l) => l.toFixed(1)).join(' to ')}):`);
    print(`5,000-file folder, one arrow step (${keys.arrows.length}): bare page`, `${last(keys.bareArrows)} ms`, `first frame ${first(keys.bareArrows)} ms`);
    print('5,000-file folder, one arrow step: the program', `${last(keys.arrows)} ms`, `first frame ${first(keys.arrows)} ms, ${(last(keys.arrows) - last(keys.bareArrows))} ms beyond (goal 17)`);
    print(`10,000 names, search commit (${keys.search.length}): bare page`, `${last(keys.bareSearch)} ms`, `first frame ${first(keys.bareSearch)} ms`);
    const part = (rows, key) => median(rows.map((r) => r[key])).toFixed(0);
    const steps = keys.inPage.slice(0, keys.arrows.length);
    const commits = keys.inPage.slice(keys.arrows.length);
    print('5,000-file folder, one arrow step: in the page', `${part(steps, 'handled')} ms`,
      `handled, frame at ${part(steps, 'frame')} ms, rendered at ${part(steps, 'rendered')} ms (from the event's time stamp)`);
    if (commits.length) print('10,000 names, search commit: in the page', `${part(commits, 'handled')} ms`,
      `handled, frame at ${part(commits, 'frame')} ms, rendered at ${part(commits, 'rendered')} ms`);
    print('10,000 names, search commit: the program', `${last(keys.search)} ms`, `first frame ${first(keys.search)} ms, ${(last(keys.search) - last(keys.bareSearch))} ms beyond (goal 17)`);
  }
  if (only === 'keys') return;
  const inWindow = only === 'chromium' ? null : await windowChoosing(roots).catch((e) => { console.log(`real window: not measured (${e.message})`); return null; });
  const inChromium = only === 'window' || only === 'choosing' ? null : await chromiumChoosing(roots);
  console.log(`choosing a lyrics folder until its list is painted (median of ${runs}):`);
  // What a root costs beyond the 1-file choice: the median of the differences within a round.
  const beyond = (times, label) => median(times[label].map((t, i) => t - times['1 file'][i]));
  for (const { label } of roots) {
    const n = native[label];
    print(`${label}: native walk and read (${n.bytes} bytes)`, n.ms.toFixed(1));
    if (inWindow) {
      const w = median(inWindow[label]);
      print(`${label}: real window`, `${w.toFixed(0)} ms`, `${(w / n.ms).toFixed(1)}x native (goal 3x)`);
      if (label !== '1 file') print(`${label}: real window, beyond choosing 1 file`, `${beyond(inWindow, label).toFixed(0)} ms`, `${(beyond(inWindow, label) / n.ms).toFixed(1)}x native`);
      const parts = inWindow[`${label} breakdown`];
      const at = (key) => median(parts.map((p) => p[key])).toFixed(0);
      if (parts) print(`${label}: real window, folder calls (${at('calls')})`, `${at('firstCall')} to ${at('lastAnswer')} ms`, 'after the click');
    }
    if (!inChromium) continue;
    const c = median(inChromium[label]);
    print(`${label}: chromium against the harness`, `${c.toFixed(0)} ms`, `${(c / n.ms).toFixed(1)}x native (goal 10x)`);
    if (label !== '1 file') print(`${label}: chromium, beyond choosing 1 file`, `${beyond(inChromium, label).toFixed(0)} ms`, `${(beyond(inChromium, label) / n.ms).toFixed(1)}x native`);
  }
  if (inChromium) {
    print('10,000 files: search box, one keystroke (chromium)', median(inChromium.keystroke).toFixed(1));
    print('10,000 files: search box, one keystroke: input event (chromium)', median(inChromium.keystrokeOwn).toFixed(2));
    print('10,000 files: search commit to painted results (chromium)', median(inChromium.commit).toFixed(1));
  }
  if (only === 'window' || only === 'choosing') return;
  await bigFolderFigures(big);
}

const work = mkdtempSync(join(tmpdir(), 'lyrova-library-bench-'));
try {
  await main(work);
} finally {
  rmSync(work, { recursive: true, force: true });
}
