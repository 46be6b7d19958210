// Debian's chromium as every end-to-end test and benchmark starts it: the binary, the flags
// and a persistent context on the given profile folder.
import { existsSync } from 'node:fs';

import { chromium } from 'playwright-core';

export const browserPath = ['/usr/lib/chromium/chromium', '/usr/bin/chromium'].find((p) => existsSync(p)) ?? '/usr/bin/chromium';

// autoplay: audio may start without a gesture, as in the program's window.
// context: further context options (a touch device: hasTouch, isMobile).
export function launchChromium(profile, { viewport, autoplay = true, context = {} } = {}) {
  return chromium.launchPersistentContext(profile, { executablePath: browserPath, headless: true, ...(viewport ? { viewport } : {}), ...context, args: chromiumArgs(autoplay) });
}

// A browser without a profile of its own, for fresh contexts (browser.newContext) side by side.
export function launchBrowser({ autoplay = true } = {}) {
  return chromium.launch({ executablePath: browserPath, headless: true, args: chromiumArgs(autoplay) });
}

function chromiumArgs(autoplay) {
  const args = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (autoplay) args.push('--autoplay-policy=no-user-gesture-required');
  return args;
}
