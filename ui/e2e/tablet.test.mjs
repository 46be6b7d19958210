// The touch layout in a touch context at tablet size: the android storage permission with its
// modal and reload, none of it on ios, and the desktop page never fetching the touch unit.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const TABLET = { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true };
const CHECK = '**/__ipc__/check_android_manage_storage';
// The one-time update overlay has run: these tests look at what lies beneath it.
const MIGRATED = { 'lyrova-v2-migration-final-v2': 'true' };

// Counts the calls of one command; answer: a JSON text to answer with, else the host answers.
async function watchCalls(page, pattern, answer) {
  const seen = { count: 0, answer, waiters: [] };
  await page.route(pattern, async (route) => {
    seen.count++;
    for (const w of seen.waiters.filter((x) => seen.count >= x.count)) w.resolve();
    seen.waiters = seen.waiters.filter((x) => seen.count < x.count);
    if (seen.answer === undefined) await route.continue();
    else await route.fulfill({ status: 200, contentType: 'application/json', body: seen.answer });
  });
  seen.reach = (count) => (seen.count >= count ? Promise.resolve()
    : new Promise((resolve) => { seen.waiters.push({ count, resolve }); }));
  return seen;
}

const emitFocus = (h) => h.harness('/__harness__/emit', { method: 'POST', body: JSON.stringify({ event: 'lyrova://focus', label: 'main' }) });

test('android: a refused permission shows the modal over everything; granted on return, the page reloads once', async () => {
  let check;
  let loads = 0;
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET, storage: MIGRATED,
    beforeStart: async (page) => {
      check = await watchCalls(page, CHECK, 'false');
      page.on('load', () => { loads++; });
    },
  });
  const { page, h, problems, shots } = app;
  await page.waitForSelector('.storage-permission-modal');
  // The first answer renews the check once.
  await check.reach(2);
  assert.equal(await page.textContent('.storage-permission-modal h2'), 'Full File Access Required');
  // Pointer input lands on the backdrop; the focus stays with the page beneath.
  const covered = await page.evaluate(() => [[10, 10], [640, 400], [1270, 790]]
    .every(([x, y]) => document.elementFromPoint(x, y)?.closest('.storage-permission-modal-backdrop') !== null));
  assert.ok(covered, 'the backdrop covers the page');
  assert.equal(await page.evaluate(() => document.activeElement?.closest('.storage-permission-modal-backdrop') ?? null), null);
  await page.screenshot({ path: join(shots, 'tablet-storage-permission.png') });

  // Back from the system settings, still refused: the modal stays, nothing reloads.
  await emitFocus(h);
  await check.reach(3);
  await page.waitForSelector('.storage-permission-modal');
  assert.equal(loads, 1);

  // Granted: the next focus reloads the page, and after it the check finds the access.
  check.answer = 'true';
  const reloaded = page.waitForEvent('load');
  await emitFocus(h);
  await reloaded;
  await page.waitForSelector('[data-layout="tablet"]');
  await check.reach(6);  // the reload's check and its renewal
  await emitFocus(h);
  await check.reach(7);
  assert.equal(loads, 2);
  assert.equal(await page.locator('.storage-permission-modal').count(), 0);
  assert.deepEqual(problems, []);
});

test('ios: no permission check at all and no modal, while a window focus still reads an empty tree again', async () => {
  let check;
  let reads;
  const app = await openApp(['--os-type', 'ios'], cleanups, {
    device: TABLET, storage: MIGRATED,
    setupHome: (home) => { mkdirSync(join(home, 'Lyrics')); return { lyrics: join(home, 'Lyrics') }; },
    beforeStart: async (page) => {
      check = await watchCalls(page, CHECK);
      reads = await watchCalls(page, '**/__ipc__/read_library_folder');
    },
  });
  const { page, h, problems, roots } = app;
  await page.evaluate((root) => { localStorage.setItem('lyricsPath', root); }, roots.lyrics);
  await page.reload();
  await page.waitForSelector('[data-layout="tablet"]');
  await reads.reach(1);
  const before = reads.count;
  // The permission's focus handler comes first, so it has run when the re-read starts.
  await emitFocus(h);
  await reads.reach(before + 1);
  assert.equal(check.count, 0);
  assert.equal(await page.locator('.storage-permission-modal').count(), 0);
  assert.deepEqual(problems, []);
});

test('the desktop page never fetches the touch unit', async () => {
  const { page, problems } = await openApp(['--os-type', 'linux'], cleanups, {
    beforeStart: async (page) => {
      const scripts = [];
      page.on('request', (r) => { if (r.resourceType() === 'script' || r.resourceType() === 'stylesheet') scripts.push(r.url()); });
      page.scripts = scripts;
    },
  });
  await page.waitForSelector('[data-layout="desktop"]');
  assert.ok(page.scripts.some((u) => /DesktopApp/.test(u)), page.scripts.join('\n'));
  assert.deepEqual(page.scripts.filter((u) => /TabletApp/.test(u)), []);
  assert.deepEqual(problems, []);
});

test('the touch frame: its sheet after the base sheet, the header\'s buttons in order, the left panel collapsing by class', async () => {
  const app = await openApp(['--os-type', 'android'], cleanups, { device: TABLET, storage: MIGRATED });
  const { page, problems, shots } = app;
  await page.waitForSelector('[data-layout="tablet"] .app-header');
  // The touch unit's sheet comes after the base sheet, so it wins where both style the same.
  const sheets = await page.evaluate(() => [...document.styleSheets].map((s) => s.href ?? '').filter(Boolean));
  const base = sheets.findIndex((h) => /\/assets\/index-[^/]*\.css$/.test(h));
  const touch = sheets.findIndex((h) => /TabletApp-[^/]*\.css$/.test(h));
  assert.ok(base >= 0 && touch > base, sheets.join('\n'));
  assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.app-header')).height), '60px');
  // Nothing stored: the touch defaults, the lyrics' variables on the frame itself.
  const frame = await page.$eval('.tablet-app-container', (e) => ['--chord-font-weight', '--lyrics-font-size', '--left-panel-width']
    .map((v) => getComputedStyle(e).getPropertyValue(v).trim()));
  assert.deepEqual(frame, ['normal', '18px', '375px']);

  const icons = () => page.$$eval('.header-right-section .tablet-icon-btn', (bs) => bs.map((b) => b.querySelector('i')?.className ?? b.textContent));
  // No song loaded: no find button. Lyrics mode: the equaliser and adjuster faded.
  assert.deepEqual(await icons(), ['bi bi-chevron-double-up', 'bi bi-collection-play', 'bi bi-music-note-beamed', 'bi bi-info-circle',
    'bi bi-sliders2-vertical', 'bi bi-megaphone', 'bi bi-search', 'bi bi-funnel', 'bi bi-fonts', 'bi bi-pencil-square', 'bi bi-gear',
    'bi bi-question-circle', 'EN']);
  const opacity = (name) => page.$eval(`[data-button="${name}"]`, (b) => getComputedStyle(b).opacity);
  assert.deepEqual([await opacity('eq'), await opacity('adjuster'), await opacity('link'), await opacity('settings')], ['0.3', '0.3', '0.3', '1']);
  await page.tap('[data-button="eq"]', { force: true });  // inert, so not "enabled" to playwright
  assert.equal(await page.getAttribute('[data-button="eq"]', 'class'), 'tablet-icon-btn');
  await page.screenshot({ path: join(shots, 'tablet-frame-1280.png') });

  await page.tap('.sidebar-toggle-btn');
  await page.waitForSelector('#left-sidebar.collapsed');
  // The width runs down over 0.3 s.
  await page.waitForFunction(() => document.getElementById('left-sidebar').getBoundingClientRect().width === 0);
  await page.tap('.sidebar-toggle-btn');
  await page.waitForSelector('#left-sidebar:not(.collapsed)');

  // The language list stays open on a touch elsewhere; a choice closes it.
  await page.tap('[data-button="language"]');
  await page.waitForSelector('.language-dropdown-container');
  await page.tap('.main-panel');
  assert.equal(await page.locator('.language-dropdown-container').count(), 1);
  await page.tap('.language-dropdown button:has-text("Deutsch")');
  await page.waitForSelector('[data-button="language"]:has-text("DE")');
  assert.equal(await page.locator('.language-dropdown-container').count(), 0);

  // Portrait: the last button can still be reached.
  await page.setViewportSize({ width: 800, height: 1280 });
  await page.$eval('[data-button="help"]', (b) => b.scrollIntoView({ inline: 'end' }));
  const help = await page.$eval('[data-button="help"]', (b) => b.getBoundingClientRect().right);
  assert.ok(help <= 800, `the help button ends at ${help}`);
  await page.screenshot({ path: join(shots, 'tablet-frame-800.png') });
  assert.deepEqual(problems, []);
});
