// The help book in the real page: it opens at a first start in the system's language,
// "don't show on startup" holds after a reload, the header's help icon opens it, Escape
// and the dimmed backdrop close it, keys of the layout rest while it is open, and Arabic
// mirrors it.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { openApp } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const BOOK = '.help-book-backdrop';
const titleOf = (page) => page.locator('.help-content-title').textContent();
const activeOf = (page) => page.locator('.help-sidebar-item.active').textContent();

const runs = [
  { lang: 'en', locale: 'en-US', first: 'What is lyrovane?', second: 'Start', dontShow: "Don't show on startup", dir: 'ltr' },
  { lang: 'tr', locale: 'tr-TR', first: 'lyrovane Nedir?', second: 'Başlangıç', dontShow: 'Başlangıçta gösterme', dir: 'ltr' },
  { lang: 'ar', locale: 'ar-EG', first: 'ما هو lyrovane؟', second: 'البداية', dir: 'rtl' },
];

for (const run of runs) {
  test(`${run.lang}: opens at first start, don't show again holds, the icon opens it, Escape closes it`, async () => {
    const { page, problems, shots } = await openApp(['--os-type', 'linux', '--locale', run.locale], cleanups, { helpAtStart: true });
    await page.waitForSelector('[data-layout="desktop"]');
    await page.waitForSelector(BOOK);
    // The system's language arrives just after the book has opened in English.
    await page.waitForFunction((t) => document.querySelector('.help-content-title')?.textContent === t, run.first);
    await page.waitForSelector('#splash-screen', { state: 'detached' });
    assert.equal(await activeOf(page), run.first);
    assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('help-book-window')), true,
      'the focus is in the book, so Space presses nothing behind it');
    assert.equal(await page.locator('.help-dont-show-again-wrapper input').isChecked(), false);
    if (run.dontShow) assert.equal(await page.locator('.help-dont-show-again-wrapper').textContent(), run.dontShow);
    assert.equal(await page.locator('[data-layout="desktop"]').getAttribute('dir'), run.dir);
    const sidebar = await page.locator('.help-book-sidebar').boundingBox();
    const content = await page.locator('.help-book-content').boundingBox();
    assert.equal(sidebar.x > content.x, run.dir === 'rtl', 'the sidebar sits at the reading start');
    assert.equal(await page.locator('.help-book-content').evaluate((e) => getComputedStyle(e).direction), run.dir);
    await page.screenshot({ path: join(shots, `help-${run.lang}.png`) });

    // Keys of the layout rest while the book is open; Up and Down move between chapters.
    await page.keyboard.press('2');
    await page.keyboard.press('ArrowDown');
    assert.equal(await titleOf(page), run.second);
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.notEqual(await titleOf(page), run.first, 'Up on the first chapter wraps to the last');

    // Ticking the box stores the choice at once; a click inside the window keeps the book open.
    await page.locator('.help-dont-show-again-wrapper input').click();
    await page.locator('.help-content-title').click();
    assert.equal(await page.evaluate(() => localStorage.getItem('lyrova-show-help-on-startup')), 'false');
    await page.keyboard.press('Escape');
    await page.waitForSelector(BOOK, { state: 'detached' });
    assert.equal(await page.locator('.header-mode-btn.active').count(), 1);
    assert.equal(await page.locator('.header-mode-btn').first().evaluate((e) => e.classList.contains('active')), true,
      '"2" pressed while the book was open did not switch to songs mode');

    // The next start keeps the book closed; the header's icon opens it with the box ticked.
    await page.reload();
    await page.waitForSelector('[data-layout="desktop"]');
    await page.waitForSelector('#splash-screen', { state: 'detached' });
    assert.equal(await page.locator(BOOK).count(), 0);
    await page.locator('.header-actions .bi-question-circle').click();
    await page.waitForSelector(BOOK);
    await page.waitForFunction((t) => document.querySelector('.help-content-title')?.textContent === t, run.first);
    assert.equal(await page.locator('.help-dont-show-again-wrapper input').isChecked(), true);
    await page.screenshot({ path: join(shots, `help-${run.lang}-icon.png`) });
    await page.keyboard.press('Escape');
    await page.waitForSelector(BOOK, { state: 'detached' });

    // The dimmed area around the window closes it too.
    await page.locator('.header-actions .bi-question-circle').click();
    await page.waitForSelector(BOOK);
    await page.mouse.click(5, 400);
    await page.waitForSelector(BOOK, { state: 'detached' });
    assert.deepEqual(problems, []);
  });
}
