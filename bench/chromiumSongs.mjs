// The program in chromium against a harness of its own for the benchmarks: songs mode, the
// songs root chosen in its dialog as a user does (the mirror written at the first start would
// win over a root put into local storage by hand), the first start's help book left closed.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from '../ui/e2e/chromium.mjs';
import { startHarness } from '../tests/contract/harness_client.mjs';

// setup(home) puts the songs in place and answers { root, shown }: the root to choose and a
// path the list shows once it is chosen. close() ends the browser and the harness.
export async function openSongs(setup) {
  const h = await startHarness();
  const { root, shown } = setup(h.home);
  const profile = mkdtempSync(join(tmpdir(), 'lyrova-bench-'));
  const context = await launchChromium(profile);
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
    h.stop();
  };
  try {
    const page = context.pages()[0] ?? await context.newPage();
    await page.addInitScript(() => localStorage.setItem('lyrova-show-help-on-startup', 'false'));
    await page.goto(`${h.base}/`);
    await page.waitForSelector('[data-layout="desktop"]');
    await page.locator('.main-panel').focus();
    await page.keyboard.press('2');
    await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([root]) });
    await page.click('.folder-select-btn');
    await page.waitForSelector(`[data-path="${shown}"]`);
    await page.locator('.main-panel').focus();
    return { h, page, close };
  } catch (e) {
    await close();
    throw e;
  }
}
