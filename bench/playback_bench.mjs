// Playback figures in chromium against the harness: the time from a play request to the
// deck's first frame for a 5-minute song, and tempo detection per minute of audio beside
// soundstretch's own tempo detector (Debian's soundstretch package) on the same files.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { clickWav } from '../ui/e2e/audioFiles.mjs';
import { openSongs } from './chromiumSongs.mjs';

const print = (name, value, unit = 'ms') => console.log(`${name.padEnd(60)} ${String(value).padStart(10)} ${unit}`);

const { h, page, close } = await openSongs((home) => {
  mkdirSync(join(home, 'Songs', 'Set'), { recursive: true });
  writeFileSync(join(home, 'Songs', 'Set', 'Long.wav'), clickWav(300, 120));
  return { root: join(home, 'Songs'), shown: join(home, 'Songs', 'Set') };
});
const long = join(h.home, 'Songs', 'Set', 'Long.wav');
try {
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${long}"]`);
  const t0 = await page.evaluate(() => performance.now());
  await page.keyboard.press('Space');
  const t1 = await page.evaluate(() => new Promise((resolve) => {
    const check = () => {
      const deck = document.querySelectorAll('audio')[0];
      if (deck && deck.currentTime > 0) resolve(performance.now()); else requestAnimationFrame(check);
    };
    check();
  }));
  print('5-minute song (26 MB WAV): play request to first frame', (t1 - t0).toFixed(0));
} finally {
  await close();
}

// soundstretch on the same kind of file, for its tempo and its time per minute.
const tmp = mkdtempSync(join(tmpdir(), 'lyrova-tempo-'));
try {
  for (const bpm of [90, 120, 128]) {
    const file = join(tmp, `click-${bpm}.wav`);
    writeFileSync(file, clickWav(60, bpm));
    const s0 = performance.now();
    const run = spawnSync('soundstretch', [file, '-bpm'], { encoding: 'utf8' });
    const out = `${run.stdout ?? ''}${run.stderr ?? ''}`;
    const ms = performance.now() - s0;
    const found = /Detected BPM rate\s*([\d.]+)/i.exec(out);
    print(`soundstretch, 1 minute at ${bpm} BPM: tempo ${found ? found[1] : '?'}`, ms.toFixed(0));
  }
} finally {
  rmSync(tmp, { recursive: true, force: true });
}
