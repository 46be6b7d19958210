// User-interface figures: the built documents' size before and after Brotli, the
// entry script's share, and the time from the harness's start to the desktop
// layout's first paint in chromium (the 2,000 ms splash wait included, and shown apart).
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

import { launchChromium } from '../ui/e2e/chromium.mjs';
import { startHarness } from '../tests/contract/harness_client.mjs';

function print(name, value, unit) { console.log(`${name.padEnd(44)} ${String(value).padStart(12)} ${unit}`); }

const dist = new URL('../dist/', import.meta.url).pathname;
let served = 0, stored = 0, entry = 0;
(function walk(dir) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) { walk(path); continue; }
    const bytes = readFileSync(path);
    served += bytes.length;
    stored += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    if (/assets\/index-.*\.js$/.test(path)) entry += bytes.length;
  }
})(dist);
print('documents served', served, 'bytes');
print('documents stored (Brotli 11)', stored, 'bytes');
print('stored / served', (stored / served).toFixed(3), '');
print('entry script', entry, 'bytes');

const runs = 3;
for (let i = 0; i < runs; i++) {
  const t0 = performance.now();
  const h = await startHarness();
  const tListening = performance.now();
  const profile = mkdtempSync(join(tmpdir(), 'lyrova-bench-'));
  const context = await launchChromium(profile, { autoplay: false });
  const page = context.pages()[0] ?? await context.newPage();
  const tBrowser = performance.now();
  await page.goto(`${h.base}/`);
  const tSplash = performance.now();
  await page.waitForSelector('[data-layout="desktop"]');
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const tPaint = performance.now();
  print(`run ${i + 1}: harness listening`, (tListening - t0).toFixed(0), 'ms');
  print(`run ${i + 1}: page loaded with its splash`, (tSplash - tBrowser).toFixed(0), 'ms after the browser');
  print(`run ${i + 1}: desktop first paint`, (tPaint - t0).toFixed(0), `ms from process start (browser start ${(tBrowser - tListening).toFixed(0)} ms, splash wait 2000 ms)`);
  await context.close();
  rmSync(profile, { recursive: true, force: true });
  h.stop();
}
