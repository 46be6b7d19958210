// The touch layout with a songs root that holds one generated song directly, in a touch context
// with the OS forced to android and the all-files access granted.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { toneWav } from './audioFiles.mjs';
import { openApp } from './browser.mjs';

export const TABLET = { viewport: { width: 1280, height: 800 }, hasTouch: true, isMobile: true };

// beforeStart: a test's own scripts before the page's (an output tap, say); set: songs of a
// folder "Set" beside the root's own song (name: bytes); settings stored before the start.
// lyrics: lyrics files of a lyrics root (name: text), linked by name at start.
export async function openTouchSongs(cleanups, { beforeStart, set = {}, settings = {}, lyrics = {} } = {}) {
  let root;
  // The one-time update has run; the settings as stored; the root and its own song as the last
  // item of songs mode, filled in once the root exists.
  const storage = { 'lyrova-v2-migration-final-v2': 'true', 'lyrova-settings': JSON.stringify(settings) };
  const app = await openApp(['--os-type', 'android'], cleanups, {
    device: TABLET,
    setupHome: (home) => {
      root = join(home, 'Songs');
      // Without songs of its own, no folder: the root's song is then the one the list selects.
      mkdirSync(Object.keys(set).length ? join(root, 'Set') : root, { recursive: true });
      writeFileSync(join(root, 'Tone.wav'), toneWav(30));
      for (const [name, bytes] of Object.entries(set)) writeFileSync(join(root, 'Set', name), bytes);
      storage.infraPath = root;
      if (Object.keys(lyrics).length) {
        mkdirSync(join(home, 'Lyrics', 'Set'), { recursive: true });
        for (const [name, text] of Object.entries(lyrics)) writeFileSync(join(home, 'Lyrics', 'Set', name), text);
        storage.lyricsPath = join(home, 'Lyrics');
      }
      storage['lyrova-last-infra-item'] = JSON.stringify({ name: 'Tone', type: 'file', path: join(root, 'Tone.wav') });
      return { songs: root };
    },
    storage,
    beforeStart: async (page) => {
      await page.route('**/__ipc__/check_android_manage_storage', (r) => r.fulfill({ status: 200, contentType: 'application/json', body: 'true' }));
      await beforeStart?.(page);
    },
  });
  await app.page.waitForSelector('[data-layout="tablet"]');
  return { ...app, song: `${root}/Tone.wav`, set: `${root}/Set` };
}

// Songs mode selects the root's own song, the last item of songs mode, once the tree is read
// (the editor's button stops being faded); the play button plays it.
export async function songsModeAndPlay(page) {
  await page.tap('.t-mode-btn >> nth=1');
  await page.waitForFunction(() => getComputedStyle(document.querySelector('[data-button="edit"]')).opacity === '1');
  await page.tap('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.waitForFunction(() => document.querySelectorAll('.main-panel-player .time-display')[2]?.textContent === '00:30');
}
