// The built page in Debian's chromium against the loopback harness: the splash,
// the layout chosen from the OS type, no console error, no policy violation, and
// fonts and icons from the program's own documents, with no network at all.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

test('desktop: splash, then the desktop layout with fonts and icons and no errors', async () => {
  const start = Date.now();
  const { page, problems, foreign, shots } = await openApp(['--os-type', 'linux'], cleanups, { realSplash: true });
  assert.equal(await page.locator('#splash-screen').first().isVisible(), true);
  assert.equal(await page.locator('#splash-screen .splash-logo').first().getAttribute('alt'), 'lyrovane Logo');
  await page.waitForSelector('[data-layout="desktop"]');
  assert.ok(Date.now() - start >= 1900, 'the layout waits for the splash time');
  await page.waitForSelector('#splash-screen', { state: 'detached' });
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
  const { page, problems, shots } = await openApp(['--os-type', 'android'], cleanups);
  await page.waitForSelector('[data-layout="tablet"]');
  await page.screenshot({ path: join(shots, 'tablet.png') });
  assert.deepEqual(problems, []);
});

test('a reload drops the calls in flight without a fault; a call that fails while the page stays still fails', async () => {
  const { page, problems } = await openApp(['--os-type', 'linux'], cleanups);
  await page.waitForSelector('[data-layout="desktop"]');
  // One command the host never answers, one whose connection breaks.
  await page.route('**/__ipc__/plugin%3Aos%7Cplatform', () => {});
  await page.route('**/__ipc__/plugin%3Aos%7Carch', (route) => route.abort('connectionreset'));
  // Waited for from before the call, or a request sent at once is missed.
  const sent = page.waitForRequest('**/__ipc__/plugin%3Aos%7Cplatform');
  await page.evaluate(() => {
    window.__LYROVA__.invoke('plugin:os|platform').catch((e) => console.error(`the unanswered call failed: ${e}`));
  });
  await sent;
  await page.reload();
  await page.waitForSelector('[data-layout="desktop"]');
  const failed = await page.evaluate(() => window.__LYROVA__.invoke('plugin:os|arch').then(() => 'answered', (e) => `failed: ${e}`));
  assert.match(failed, /^failed: TypeError/);
  assert.deepEqual(problems, ['console: Failed to load resource: net::ERR_CONNECTION_RESET at /__ipc__/plugin:os|arch']);
});
