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

// A data-path attribute selector for any path: backslashes and quotes escaped for CSS.
const byPath = (path) => `[data-path="${path.replace(/[\\"]/g, (c) => `\\${c}`)}"]`;

test('a folder whose name holds a backslash is listed and opened under its own path', async () => {
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      const lyrics = join(home, 'Lyrics');
      // On this system "a\b" is one name, beside a real folder a with b inside.
      mkdirSync(join(lyrics, 'a\\b'), { recursive: true });
      mkdirSync(join(lyrics, 'a', 'b'), { recursive: true });
      writeFileSync(join(lyrics, 'a\\b', 'Back\\slash.txt'), 'text beside the backslash\n');
      writeFileSync(join(lyrics, 'a', 'b', 'Nested.txt'), 'nested text\n');
      return { lyrics };
    },
  });
  const { page, h, roots, problems } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.lyrics]) });
  await page.click('.folder-select-btn');
  const folder = `${roots.lyrics}/a\\b`;
  await page.waitForSelector(byPath(folder));
  // Two rows of their own: "a\b" is not taken for the folder a's child b.
  const top = await page.$$eval('[data-path]', (els) => els.map((e) => e.getAttribute('data-path')));
  assert.deepEqual(top.filter((p) => p.startsWith(`${roots.lyrics}/a`)).sort(), [`${roots.lyrics}/a`, folder].sort());
  await page.click(byPath(folder));
  await page.keyboard.press('ArrowRight');
  const file = `${folder}/Back\\slash.txt`;
  await page.click(`${byPath(file)} >> nth=0`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('text beside the backslash'));
  assert.deepEqual(problems, []);
});

test('a folder of 50,000 empty lyrics files: the list appears and the folder opens with part of its rows drawn', async () => {
  const count = 50000;
  const app = await openApp(['--os-type', 'linux'], cleanups, {
    setupHome: (home) => {
      const lyrics = join(home, 'Lyrics');
      const many = join(lyrics, 'Many');
      mkdirSync(many, { recursive: true });
      for (let i = 0; i < count; i++) writeFileSync(join(many, `Empty ${String(i).padStart(5, '0')}.txt`), '');
      writeFileSync(join(lyrics, 'Song.txt'), 'a song\n');
      return { lyrics, many };
    },
  });
  const { page, h, roots, problems } = app;
  await page.waitForSelector('[data-layout="desktop"]');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.lyrics]) });
  // A figure, not a bound: from the page's own click to the row, as the page's clock tells.
  await page.evaluate(() => document.addEventListener('click', () => { window.__clicked = performance.now(); }, { capture: true, once: true }));
  await page.click('.folder-select-btn');
  await page.waitForSelector(byPath(roots.many));
  const listed = await page.evaluate(() => Math.round(performance.now() - window.__clicked));
  await page.click(byPath(roots.many));
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(byPath(`${roots.many}/Empty 00000.txt`));
  console.log(`50,000 files: the list drawn ${listed} ms after the click`);
  const drawn = await page.$$eval('.search-results-list [data-path]', (els) => els.length);
  assert.ok(drawn < 1000, `${drawn} rows drawn`);
  // The list is as long as all of them: its end scrolls into reach and draws the last rows.
  await page.$eval('.search-results-list', (el) => { el.scrollTop = el.scrollHeight; });
  await page.waitForSelector(byPath(`${roots.many}/Empty ${count - 1}.txt`));
  await page.click(byPath(`${roots.many}/Empty ${count - 1}.txt`));
  await page.waitForSelector(`${byPath(`${roots.many}/Empty ${count - 1}.txt`)} .selected, ${byPath(`${roots.many}/Empty ${count - 1}.txt`)}.selected`);
  assert.deepEqual(problems, []);
});
