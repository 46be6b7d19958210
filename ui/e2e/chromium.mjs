// Debian's chromium as every end-to-end test and benchmark starts it: the binary, the flags
// and a persistent context on the given profile folder.
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

export const browserPath = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => existsSync(p)) ?? '/usr/bin/chromium';

// With LYROVA_BROWSER_NICE (the side-by-side lane of make test) chromium starts through a
// script that gives its scheduling group that nice value, so the real-time lane and the window
// get the cores first.
const executable = process.env.LYROVA_BROWSER_NICE
  ? { executablePath: fileURLToPath(new URL('./chromium-niced.sh', import.meta.url)), env: { ...process.env, LYROVA_BROWSER_BINARY: browserPath } }
  : { executablePath: browserPath };

// autoplay: audio may start without a gesture, as in the program's window.
// context: further context options (a touch device: hasTouch, isMobile).
export function launchChromium(profile, { viewport, autoplay = true, context = {} } = {}) {
  return chromium.launchPersistentContext(profile, { ...executable, headless: true, ...(viewport ? { viewport } : {}), ...context, args: chromiumArgs(autoplay) });
}

// A browser without a profile of its own, for fresh contexts (browser.newContext) side by side.
export function launchBrowser({ autoplay = true } = {}) {
  return chromium.launch({ ...executable, headless: true, args: chromiumArgs(autoplay) });
}

function chromiumArgs(autoplay) {
  const args = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  return args;
}
