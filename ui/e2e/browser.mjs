// Debian's chromium with a fresh profile against a fresh harness, collecting
// console errors, policy violations and any request outside the program's origin.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { startHarness } from '../../tests/contract/harness_client.mjs';
import { launchChromium } from './chromium.mjs';

export const shots = resolve(process.env.LYROVA_SHOTS || '../build/e2e');
mkdirSync(shots, { recursive: true });

// The help book opens at a first start; suites that do not test it start with it turned off.
// The splash is shortened to nothing unless a test keeps its real timings (realSplash).
// storage: local storage entries in place before the first start (kept as the page leaves
// them across reloads).
// device: the viewport and context options of another device (a touch tablet).
export async function openApp(harnessArgs, cleanups, { setupHome, helpAtStart = false, realSplash = false, storage = {}, beforeStart, device } = {}) {
  const h = await startHarness(harnessArgs);
  cleanups.push(() => h.stop());
  const roots = setupHome ? setupHome(h.home) : {};
  const profile = mkdtempSync(join(tmpdir(), 'lyrova-chromium-'));
  const { viewport = { width: 1400, height: 860 }, ...deviceContext } = device ?? {};
  const context = await launchChromium(profile, { viewport, context: deviceContext });
  cleanups.push(async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); });
  const page = context.pages()[0] ?? await context.newPage();
  // Every wait is for an event; the bound only has to hold on a busy machine.
  page.setDefaultTimeout(60000);
  const problems = [];
  const foreign = [];
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(h.base) && !url.startsWith('data:') && !url.startsWith('blob:')) foreign.push(url);
  });
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (e) => console.error(`policy violation: ${e.violatedDirective} ${e.blockedURI}`));
  });
  if (!realSplash) await page.addInitScript(() => { window.__LYROVA_SPLASH_SCALE__ = 0; });
  // A test's own scripts before the page's (an output tap, say).
  await beforeStart?.(page);
  if (!helpAtStart) {
    await page.addInitScript(() => {
      try {
        if (localStorage.getItem('lyrova-show-help-on-startup') === null) localStorage.setItem('lyrova-show-help-on-startup', 'false');
      } catch { /* a document without storage */ }
    });
  }
  if (Object.keys(storage).length) {
    // Once per tab (the mark lives in session storage, which a reload keeps): a reload finds
    // what the page stored, as at a real restart.
    await page.addInitScript((entries) => {
      try {
        if (sessionStorage.getItem('lyrova-e2e-seeded') !== null) return;
        sessionStorage.setItem('lyrova-e2e-seeded', '1');
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      } catch { /* a document without storage */ }
    }, storage);
  }
  await page.goto(`${h.base}/`);
  return { h, page, problems, foreign, roots, shots };
}

// A songs root with the folder Set holding the given songs (name: bytes), chosen in songs mode
// with the focus on the main panel; settings stored before the layout starts.
export async function openSongsFolder(cleanups, songs, settings = {}, beforeStart = undefined) {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    beforeStart,
    setupHome: (home) => {
      mkdirSync(join(home, 'Songs', 'Set'), { recursive: true });
      for (const [name, bytes] of Object.entries(songs)) writeFileSync(join(home, 'Songs', 'Set', name), bytes);
      return { songs: join(home, 'Songs') };
    },
    storage: { 'lyrova-settings': JSON.stringify(settings) },
  });
  const { page, h, roots } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.songs]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.songs}/Set"]`);
  await page.locator('.main-panel').focus();
  return { ...app, set: `${roots.songs}/Set` };
}

// Waits until a check on the disk holds (files the page writes through the host).
export async function until(check, bound = 60000) {
  const end = Date.now() + bound;
  while (!check()) {
    if (Date.now() > end) throw new Error(`gave up waiting for ${check}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
