// Extra-sound figures in chromium against the harness: the time from a number-pad key press to
// the slot's first frame, for a slot on its media element and for a slot at a target tempo on
// the granular player (its start, the first grain being scheduled at once), each the median of
// ten presses, beside a bare media element started from the same preloaded bytes. Times are
// polled from the page's own clock, each check a zero-delay timer.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from '../ui/e2e/chromium.mjs';
import { startHarness } from '../tests/contract/harness_client.mjs';
import { clickWav } from '../ui/e2e/audioFiles.mjs';

const print = (name, value, unit = 'ms') => console.log(`${name.padEnd(60)} ${String(value).padStart(10)} ${unit}`);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const PRESSES = 10;

// Nothing else holds the process open while the page works (the browser pipe does not).
const keepAlive = setInterval(() => {}, 1000);
const h = await startHarness();
const sounds = join(h.home, 'Sounds');
mkdirSync(sounds, { recursive: true });
const file = join(sounds, 'Hit.wav');
writeFileSync(file, clickWav(4, 120));
const slot = (patch) => ({ name: 'Hit', path: file, volume: 50, loop: false, transpose: 0, transposeVolumeGain: 1, ...patch });
const blank = { name: null, path: null, volume: 50, loop: false, transpose: 0, transposeVolumeGain: 1 };
const set = [slot({}), slot({ originalBpm: 120, targetBpm: 132 }), blank, blank, blank];
const profile = mkdtempSync(join(tmpdir(), 'lyrova-bench-'));
const context = await launchChromium(profile);
try {
  const page = context.pages()[0] ?? await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') console.error(`console: ${m.text()}`); });
  // The help book of a first start would take the clicks and keys.
  await page.addInitScript(() => localStorage.setItem('lyrova-show-help-on-startup', 'false'));
  await page.goto(`${h.base}/`);
  await page.evaluate((s) => localStorage.setItem('lyrova-extra-sounds', s), JSON.stringify(set));
  await page.reload();
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('s');
  await page.waitForSelector('.extra-sounds-panel');
  await page.waitForFunction(() => document.querySelector('audio[data-extra-sound-slot="0"]')?.readyState >= 2);
  // Each press is stamped when the page sees its key, and the slot is watched until it sounds.
  await page.evaluate(() => {
    window.__pressedAt = 0;
    document.addEventListener('keydown', () => { window.__pressedAt = performance.now(); }, true);
  });
  // The watch is in place before the press; answers the time from the page's sight of the key to the slot's start.
  const measure = async (key, kind) => {
    await page.evaluate((k) => {
      window.__pressedAt = 0;
      window.__watch = new Promise((resolve) => {
        const started = () => (k === 'element'
          ? document.querySelector('audio[data-extra-sound-slot="0"]').currentTime > 0
          : document.querySelector('.extra-sound-box[data-slot="1"] .box-name').style.color !== '');
        const check = () => { if (window.__pressedAt && started()) resolve(performance.now() - window.__pressedAt); else setTimeout(check, 0); };
        check();
      });
    }, kind);
    await page.keyboard.press(key);
    return page.evaluate(() => window.__watch);
  };
  const stop = async (key, stopped) => {
    await page.keyboard.press(key);
    await page.waitForFunction(stopped);
  };
  const element = [];
  const granular = [];
  for (let i = 0; i < PRESSES; i++) {
    element.push(await measure('Numpad5', 'element'));
    await stop('Numpad5', () => document.querySelector('audio[data-extra-sound-slot="0"]').paused);
    granular.push(await measure('Numpad6', 'granular'));
    await stop('Numpad6', () => document.querySelector('.extra-sound-box[data-slot="1"] .box-name').style.color === '');
  }
  // The reference: a bare element on the same bytes, already loaded, started by hand.
  const bare = await page.evaluate(async (n) => {
    const src = document.querySelector('audio[data-extra-sound-slot="0"]').src;
    const el = new Audio(src);
    await new Promise((r) => { if (el.readyState >= 2) r(); else el.addEventListener('canplay', r, { once: true }); });
    const times = [];
    for (let i = 0; i < n; i++) {
      const t0 = performance.now();
      await el.play();
      await new Promise((r) => { const c = () => (el.currentTime > 0 ? r() : setTimeout(c, 0)); c(); });
      times.push(performance.now() - t0);
      el.pause();
      el.currentTime = 0;
    }
    return times;
  }, PRESSES);
  print('extra sound, media-element slot: key press to first frame', median(element).toFixed(1));
  print('extra sound, granular slot (target tempo): key press to start', median(granular).toFixed(1));
  print('reference: bare media element, play() to first frame', median(bare).toFixed(1));
} catch (e) {
  console.error(e);
  process.exitCode = 1;
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
  h.stop();
  clearInterval(keepAlive);
}
