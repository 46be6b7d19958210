// Files a hostile or careless user may put in the lyrics folder: the page stays usable.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

test('a lyrics line of 100,000 chords shows, with a bounded number of chord marks', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      const lyrics = join(home, 'Lyrics');
      mkdirSync(join(lyrics, 'Odd'), { recursive: true });
      writeFileSync(join(lyrics, 'Odd', 'Long.txt'), '[Am]'.repeat(100000) + '\nlast line\n');
      writeFileSync(join(lyrics, 'Odd', 'Many.txt'), '[Am]\n'.repeat(6000) + 'end of many\n');
      return { lyrics };
    },
  });
  const { page, h, roots, problems } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.lyrics]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Odd"]`);
  await page.keyboard.press('ArrowRight');
  for (const [name, last, text] of [['Long', 'last line', 'Am'.repeat(100000)], ['Many', 'end of many', 'Am'.repeat(6000)]]) {
    await page.click(`[data-path="${roots.lyrics}/Odd/${name}.txt"] >> nth=0`);
    await page.waitForFunction((l) => document.querySelector('.song-view')?.textContent.includes(l), last);
    const shown = await page.$eval('.song-view', (e) => ({
      spans: e.querySelectorAll('.chord-span').length, text: e.textContent.replace(/\s/g, ''),
    }));
    assert.ok(shown.spans > 0 && shown.spans <= 5000, `${name}: ${shown.spans} chord marks`);
    assert.ok(shown.text.includes(text), `${name}: every chord's text is shown: ${shown.text.slice(0, 80)}`);
  }
  await page.screenshot({ path: join(app.shots, 'hostile-lyrics.png') });
  assert.deepEqual(problems, []);
});
