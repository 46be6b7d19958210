import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { openApp } from './e2e/browser.mjs';
import { toneWav } from './e2e/audioFiles.mjs';
const cleanups = [];
try {
  const { page, h, roots } = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => { mkdirSync(join(home, 'Songs', 'Set'), { recursive: true }); writeFileSync(join(home, 'Songs', 'Set', 'Tone.wav'), toneWav(200)); return { songs: join(home, 'Songs') }; },
  });
  await page.setViewportSize({ width: 1600, height: 1000 });
  const song = `${roots.songs}/Set/Tone.wav`;
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.songs]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.songs}/Set"]`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${song}"]`);
  await page.keyboard.press('Space');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await new Promise((r) => setTimeout(r, 3000));
  const cdp = await page.context().newCDPSession(page);
  const events = [];
  cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
  const done = new Promise((r) => cdp.once('Tracing.tracingComplete', r));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,disabled-by-default-devtools.timeline.invalidationTracking,disabled-by-default-devtools.timeline', transferMode: 'ReportEvents' });
  await new Promise((r) => setTimeout(r, 3000));
  await cdp.send('Tracing.end');
  await done;
  const c = {};
  for (const e of events) {
    if (!/Invalidation|Layout$|Paint$|UpdateLayoutTree/.test(e.name)) continue;
    const d = e.args?.data ?? {};
    const k = `${e.name} ${d.reason ?? ''} ${d.nodeName ?? ''} ${d.clip ? JSON.stringify(d.clip.map(Math.round)) : ''}`;
    c[k] = (c[k] ?? 0) + 1;
  }
  console.log(Object.entries(c).sort((a, b) => b[1] - a[1]).slice(0, 40));
  await page.screenshot({ path: '/tmp/rp/playing.png' });
} finally { for (const c of cleanups.reverse()) await c(); }
