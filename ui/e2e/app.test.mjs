// The built page in Debian's chromium against the loopback harness: the splash,
// the layout chosen from the OS type, no console error, no policy violation, and
// fonts and icons from the program's own documents, with no network at all.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, test } from 'node:test';

import { chromium } from 'playwright-core';

import { startHarness } from '../../tests/contract/harness_client.mjs';

const browserPath = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => existsSync(p)) ?? '/usr/bin/chromium';
const shots = resolve(process.env.LYROVA_SHOTS || '../build/e2e');
mkdirSync(shots, { recursive: true });

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

async function openPage(harnessArgs = []) {
  const h = await startHarness(harnessArgs);
  cleanups.push(() => h.stop());
  const profile = mkdtempSync(join(tmpdir(), 'lyrova-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath,
    headless: true,
    viewport: { width: 1400, height: 860 },
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'],
  });
  cleanups.push(async () => { await context.close(); rmSync(profile, { recursive: true, force: true }); });
  const page = context.pages()[0] ?? await context.newPage();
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
  return { h, page, problems, foreign };
}

test('desktop: splash, then the desktop layout with fonts and icons and no errors', async () => {
  const { h, page, problems, foreign } = await openPage(['--os-type', 'linux']);
  const start = Date.now();
  await page.goto(`${h.base}/`);
  assert.equal(await page.locator('#splash-screen').first().isVisible(), true);
  assert.equal(await page.locator('#splash-screen .splash-logo').first().getAttribute('alt'), 'lyrovane Logo');
  await page.waitForSelector('[data-layout="desktop"]', { timeout: 10000 });
  assert.ok(Date.now() - start >= 1900, 'the layout waits for the splash time');
  await page.waitForSelector('#splash-screen', { state: 'detached', timeout: 10000 });

  const fonts = await page.evaluate(async () => {
    const probe = document.createElement('i');
    probe.className = 'bi bi-music-note-beamed';
    document.body.appendChild(probe);
    await document.fonts.load('16px "Open Sans"');
    await document.fonts.load('16px "bootstrap-icons"');
    await document.fonts.ready;
    return { openSans: document.fonts.check('16px "Open Sans"'), icons: document.fonts.check('16px "bootstrap-icons"'),
      loaded: [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family) };
  });
  assert.ok(fonts.openSans, `Open Sans loaded: ${JSON.stringify(fonts)}`);
  assert.ok(fonts.loaded.some((f) => /bootstrap-icons/.test(f)), `icon font loaded: ${JSON.stringify(fonts)}`);
  await page.screenshot({ path: join(shots, 'desktop.png') });
  assert.deepEqual(problems, []);
  assert.deepEqual(foreign, []);
});

test('android: the touch layout', async () => {
  const { h, page, problems } = await openPage(['--os-type', 'android']);
  await page.goto(`${h.base}/`);
  await page.waitForSelector('[data-layout="tablet"]', { timeout: 10000 });
  await page.screenshot({ path: join(shots, 'tablet.png') });
  assert.deepEqual(problems, []);
});
