// Loudness figures: the volume adjuster measuring a folder of 50 generated songs in chromium
// against the harness, beside sox stats on the same files in the same run, with the ratio.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from '../ui/e2e/chromium.mjs';
import { startHarness } from '../tests/contract/harness_client.mjs';
import { levelWav } from '../ui/e2e/audioFiles.mjs';

const print = (name, value, unit = 'ms') => console.log(`${name.padEnd(60)} ${String(value).padStart(10)} ${unit}`);
const SONGS = 50;
const SECONDS = 20;

const h = await startHarness();
const dir = join(h.home, 'Songs', 'Fifty');
mkdirSync(dir, { recursive: true });
const files = [];
for (let i = 0; i < SONGS; i++) {
  const file = join(dir, `${String(i).padStart(2, '0')}.wav`);
  writeFileSync(file, levelWav(SECONDS, { kind: i % 2 ? 'noise' : 'tone', amplitude: 0.05 + (i / SONGS) * 0.8, seed: i + 1 }));
  files.push(file);
}
const profile = mkdtempSync(join(tmpdir(), 'lyrova-bench-'));
const context = await launchChromium(profile);
let pageMs = NaN;
try {
  const page = context.pages()[0] ?? await context.newPage();
  // The help book of a first start would take the clicks and keys.
  await page.addInitScript(() => localStorage.setItem('lyrova-show-help-on-startup', 'false'));
  await page.goto(`${h.base}/`);
  await page.evaluate((r) => localStorage.setItem('infraPath', r), join(h.home, 'Songs'));
  await page.reload();
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await page.waitForSelector(`[data-path="${dir}"]`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('v');
  await page.waitForSelector('.combined-adjuster-view');
  const t0 = Date.now();
  await page.click('.adjuster-analyse');
  await page.waitForSelector('.adjuster-analyse .bi-check-lg', { timeout: 600000 });
  pageMs = Date.now() - t0;
  print(`volume adjuster: ${SONGS} songs of ${SECONDS} s measured (ANALYSE)`, pageMs.toFixed(0));
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
}

const s0 = performance.now();
for (const file of files) spawnSync('sox', [file, '-n', 'stats'], { encoding: 'utf8' });
const soxMs = performance.now() - s0;
print(`sox stats on the same ${SONGS} files`, soxMs.toFixed(0));
print('ratio (adjuster / sox)', (pageMs / soxMs).toFixed(2), 'x');
h.stop();
rmSync(dir, { recursive: true, force: true });
