// The touch layout with a songs root that holds one generated song directly, in a touch context
// with the OS forced to android and the all-files access granted.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { toneWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';

export const TABLET = { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true };

// beforeStart: a test's own scripts before the page's (an output tap, say).
export async function openTouchSongs(cleanups, { beforeStart } = {}) {
  let root;
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET,
    setupHome: (home) => {
      root = join(home, 'Songs');
      mkdirSync(root, { recursive: true });
      writeFileSync(join(root, 'Tone.wav'), toneWav(30));
      return { songs: root };
    },
    beforeStart: async (page) => {
      await page.route('**/__ipc__/check_android_manage_storage', (r) => r.fulfill({ status: 200, contentType: 'application/json', body: 'true' }));
      await beforeStart?.(page);
    },
  });
  const { page } = app;
  await page.evaluate((r) => { localStorage.setItem('infraPath', r); }, root);
  await page.reload();
  await page.waitForSelector('[data-layout="tablet"]');
  return { ...app, song: `${root}/Tone.wav` };
}

// Songs mode selects the root's one song once the tree is read (the editor's button stops being
// faded); the play button plays it.
export async function songsModeAndPlay(page) {
  await page.tap('.t-mode-btn >> nth=1');
  await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-button="edit"]')).opacity === '1');
  await page.tap('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[2]?.textContent === '00:30');
}
