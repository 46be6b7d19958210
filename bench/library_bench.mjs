// Library figures in chromium against the harness: start-up load to the first list
// paint for generated libraries of 1,000 and 10,000 lyrics files in nested folders
// (the desktop reads every file's text with the tree), and rendering and moving the
// selection in one folder of 5,000 files; beside a native walk and read of the same files.
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { chromium } from '../ui/node_modules/playwright-core/index.mjs';
import { startHarness } from '../tests/contract/harness_client.mjs';

const print = (name, value, unit = 'ms') => console.log(`${name.padEnd(56)} ${String(value).padStart(10)} ${unit}`);
const browserPath = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => existsSync(p));

function generate(root, folders, perFolder) {
  for (let f = 0; f < folders; f++) {
    const dir = join(root, `Group ${Math.floor(f / 10)}`, `Folder ${f}`);
    mkdirSync(dir, { recursive: true });
    for (let i = 0; i < perFolder; i++) writeFileSync(join(dir, `Song ${i}.txt`), `[Am] line one ${f}/${i}\n[C] line two\n`);
  }
}

function nativeWalk(dir) {
  let bytes = 0;
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const p = join(dir, e.name);
    bytes += e.isDirectory() ? nativeWalk(p) : readFileSync(p).length;
  }
  return bytes;
}

async function withPage(h, fn) {
  const profile = mkdtempSync(join(tmpdir(), 'lyrova-bench-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, viewport: { width: 1400, height: 860 },
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  try { return await fn(context.pages()[0] ?? await context.newPage()); } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function startupFigures(files, folders) {
  const h = await startHarness();
  try {
    const root = join(h.home, 'Lyrics');
    generate(root, folders, files / folders);
    const t0 = performance.now();
    const bytes = nativeWalk(root);
    const native = performance.now() - t0;
    await withPage(h, async (page) => {
      await page.goto(`${h.base}/`);
      await page.evaluate((r) => localStorage.setItem('lyricsPath', r), root);
      await page.reload();
      await page.waitForSelector('[data-layout="desktop"]');
      const start = await page.evaluate(() => performance.now());
      await page.waitForSelector('.directory-tree-container [data-path]', { timeout: 120000 });
      const painted = await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now())))));
      print(`${files} files: native walk and read (${bytes} bytes)`, native.toFixed(1));
      print(`${files} files: layout start to first list paint`, (painted - start).toFixed(0));
      print(`${files} files: ratio`, ((painted - start) / native).toFixed(1), 'x');
    });
  } finally { h.stop(); }
}

async function bigFolderFigures() {
  const h = await startHarness();
  try {
    const root = join(h.home, 'Lyrics');
    const dir = join(root, 'Everything');
    mkdirSync(dir, { recursive: true });
    for (let i = 0; i < 5000; i++) writeFileSync(join(dir, `Song ${i}.txt`), `[G] ${i}\n`);
    await withPage(h, async (page) => {
      await page.goto(`${h.base}/`);
      await page.evaluate((r) => localStorage.setItem('lyricsPath', r), root);
      await page.reload();
      await page.waitForSelector(`[data-path="${dir}"]`, { timeout: 120000 });
      const t0 = await page.evaluate(() => performance.now());
      await page.keyboard.press('ArrowRight');
      await page.waitForSelector(`[data-path="${dir}/Song 4999.txt"]`);
      const t1 = await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.now())))));
      print('5,000-file folder: render the files', (t1 - t0).toFixed(0));
      const moves = 50;
      const m0 = await page.evaluate(() => performance.now());
      for (let i = 0; i < moves; i++) await page.keyboard.press('ArrowDown');
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
      const m1 = await page.evaluate(() => performance.now());
      print('5,000-file folder: one selection step', ((m1 - m0) / moves).toFixed(1));
    });
  } finally { h.stop(); }
}

await startupFigures(1000, 50);
await startupFigures(10000, 200);
await bigFolderFigures();
