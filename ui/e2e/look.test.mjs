// The look of the playback views, read as computed styles in the running page against a table
// of the specified values: sliders and their fill, the speed indicator over the lyrics area, the
// player bar, the auto-play queue, the volume adjuster's rows in each state, the settings rows,
// and the right-to-left margins. Screenshots of each view in English and Arabic go to a folder
// outside the checkout (LYROVA_LOOK_SHOTS, else the system's temporary folder).
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { toneWav } from './audioFiles.mjs';
import { openApp, openSongsFolder } from './browser.mjs';

const cleanups = [];
after(async () => { for (const c of cleanups.reverse()) await c(); });

const lookShots = process.env.LYROVA_LOOK_SHOTS || join(tmpdir(), 'lyrova-look');
mkdirSync(lookShots, { recursive: true });

const HIGHLIGHT = 'rgb(163, 0, 158)';
const TRACK = 'rgb(42, 45, 64)';
const GREEN = 'rgb(0, 255, 102)';
// The fill: a layer of the highlight colour as wide as the share, from the side the slider
// starts at, over the track's colour.
const fill = (share, side = 'left') => ({
  'background-image': `linear-gradient(${HIGHLIGHT}, ${HIGHLIGHT})`, 'background-size': typeof share === 'string' ? `${share} 100%` : share,
  'background-position-x': side === 'left' ? '0%' : '100%', 'background-repeat': 'no-repeat', 'background-color': TRACK,
});

// Reads the named computed properties of the first element each selector finds.
async function styles(page, rows) {
  return page.evaluate((list) => list.map(([selector, props]) => {
    const e = document.querySelector(selector);
    if (!e) return [selector, null];
    const cs = getComputedStyle(e);
    return [selector, Object.fromEntries(Object.keys(props).map((p) => [p, cs.getPropertyValue(p)]))];
  }), rows.map(([s, p]) => [s, p]));
}

async function expectStyles(page, rows, where) {
  const got = await styles(page, rows);
  for (const [i, [selector, props]] of rows.entries()) {
    assert.ok(got[i][1], `${where}: ${selector} is on the page`);
    for (const [prop, want] of Object.entries(props)) {
      const value = got[i][1][prop];
      if (want instanceof RegExp) assert.match(value, want, `${where}: ${selector} ${prop}`);
      else assert.equal(value, want, `${where}: ${selector} ${prop}`);
    }
  }
}

// The values are read in their end states, not half-way through a colour transition.
const settle = (page) => page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; }' });
const rect = (page, selector) => page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
const setRange = (page, selector, value) => page.$eval(selector, (e, v) => {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(e, String(v));
  e.dispatchEvent(new Event('input', { bubbles: true }));
}, value);

const PLAYER_BAR = [
  ['.main-panel-player', { height: '60px', 'background-color': 'rgb(25, 27, 42)', 'padding-left': '20px', 'padding-right': '15px', 'column-gap': '10px' }],
  ['.main-panel-player .control-button', { 'font-size': '28.8px' }],
  ['.player-song-name-wrapper', { 'flex-basis': '300px', 'min-width': '80px', 'text-overflow': 'ellipsis' }],
  ['.progress-container', { 'flex-grow': '1', 'min-width': '150px', 'column-gap': '6px' }],
  ['.progress-container .time-display', { 'font-size': '14.4px', 'min-width': '40px', color: 'rgb(169, 170, 199)' }],
  ['.progress-slider', { height: '4px', 'border-radius': '1px', appearance: 'none', cursor: 'pointer' }],
  ['.main-panel-player .volume-container > .bi', { 'font-size': '22.4px' }],
  ['.main-panel-player .volume-slider', { width: '75px', height: '4px', ...fill('50%') }],
  ['.transpose-btn', { width: '30px', height: '30px', 'background-color': TRACK, color: 'rgb(219, 221, 255)', 'font-size': '18px' }],
  ['.transpose-display', { width: '20px', color: GREEN, 'font-size': '16px', 'font-weight': '600' }],
];

const SPEED_INDICATOR = [
  ['.playback-speed-indicator', {
    position: 'absolute', right: '20px', bottom: '20px', 'z-index': '100', 'padding-left': '14px', 'padding-right': '14px',
    'border-top-left-radius': '4px', 'background-color': 'rgba(25, 27, 42, 0.85)', 'backdrop-filter': 'blur(8px)',
    'box-shadow': 'rgba(0, 0, 0, 0.3) 0px 4px 12px 0px', 'font-size': '15.2px', color: 'rgb(169, 170, 199)', 'column-gap': '8px',
  }],
  ['.playback-speed-indicator .speed-value', { color: GREEN, 'font-weight': '600' }],
];

const EQ_PANEL = [
  ['.eq-panel', { width: '240px', 'overflow-y': 'hidden' }],
  ['.eq-controls', { 'column-gap': '20px' }],
  ['.eq-slider-group', { 'row-gap': '12px', 'font-size': '14.4px' }],
  ['.slider-control', { width: '14px', height: '140px' }],
  ['.eq-panel .vertical-slider', { width: '140px', height: '4px', 'border-radius': '2px', ...fill('50%') }],
  ['.slider-labels', { width: '20px', 'font-size': '12.8px', 'text-align': 'right' }],
  ['.eq-panel .eq-speed-slider', { height: '4px', ...fill('33.3333%') }],
  ['.eq-panel-input', { width: '35px', 'background-color': 'rgb(21, 23, 36)' }],
];

const AUTO_PLAY = [
  ['.autoplay-header', { height: '58px', 'padding-left': '30px', 'padding-right': '50px', 'margin-bottom': '-10px', 'font-size': '17px', color: 'rgb(169, 170, 199)' }],
  ['.autoplay-header .separator', { opacity: '0.5', 'font-weight': '300' }],
  ['.time-values-container', { 'font-size': '16px' }],
  ['.time-values-container > .time-value-current', { color: GREEN }],
  ['.autoplay-queue-container', { 'padding-top': '15px', 'padding-right': '50px', 'padding-bottom': '20px', 'padding-left': '30px' }],
  ['.autoplay-queue-item', { height: '38px', 'font-size': '17px', 'border-bottom': '1px solid rgba(188, 190, 230, 0.1)', 'column-gap': '12px' }],
  ['.autoplay-queue-item.selected', { 'background-color': HIGHLIGHT }],
  ['.autoplay-queue-item .now-playing-icon', { 'font-size': '28px', color: 'rgb(236, 236, 236)' }],
];

// The button's background in each state the adjuster gives a row.
const ADJUSTER_ROW_STATES = [
  ['', 'rgba(0, 0, 0, 0)'],
  ['analyzing-item', TRACK],
  ['selected', HIGHLIGHT],
  ['analysis-complete-highlight', HIGHLIGHT],
];

const ADJUSTER = [
  ['.volume-adjuster-header-top-row', { height: '45px', 'column-gap': '30px' }],
  ['.volume-adjuster-header-bottom-row', { height: '56px', 'justify-content': 'space-between' }],
  ['.volume-adjuster-mode-btn.active', { 'background-color': HIGHLIGHT, 'padding-left': '16px', 'border-top-left-radius': '0px' }],
  ['.volume-adjuster-mode-btn:not(.active)', { 'background-color': TRACK }],
  ['.adjuster-target-input', { width: '60px', 'background-color': 'rgb(21, 23, 36)' }],
  ['.volume-adjuster-controls .settings-btn.save', { 'background-color': HIGHLIGHT }],
  ['.volume-adjuster-list-item-btn', { height: '38px', 'font-size': '17px' }],
  ['.adjuster-item-number', { 'font-size': '15px', color: 'rgb(169, 170, 199)' }],
  ['.adjuster-eq-panel', { width: '240px' }],
];

const RTL = [
  ['.rtl .main-panel-player .control-button', { 'margin-left': '6px', 'margin-right': '0px' }],
  ['.rtl .player-song-name-wrapper', { 'margin-left': '10px', 'margin-right': '0px' }],
  ['.rtl .progress-container', { 'margin-left': '25px', 'margin-right': '0px' }],
  ['.rtl .progress-slider', fill(/^[\d.]+% 100%$/, 'right')],
  ['.rtl .main-panel-player .volume-slider', fill('50%', 'right')],
];

const toArabic = async (page) => {
  await page.click('.language-selector-trigger');
  await page.click('.language-dropdown button:has-text("العربية")');
  await page.waitForSelector('.dj-app-container.rtl');
};
const toEnglish = async (page) => {
  await page.click('.language-selector-trigger');
  await page.click('.language-dropdown button:has-text("English")');
  await page.waitForSelector('.dj-app-container:not(.rtl)');
};

test('player bar, sliders, speed indicator and equaliser panel in English and Arabic', async () => {
  const { page, set, problems } = await openSongsFolder(cleanups, { 'A.wav': toneWav(30), 'B.wav': toneWav(30) });
  await settle(page);
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${set}/A.wav"]`);
  await page.keyboard.press('Space');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  // The seek slider takes its look once the song's length is known (it is disabled before).
  await page.waitForSelector('.main-panel-player .progress-slider:not([disabled])');
  await expectStyles(page, PLAYER_BAR, 'player bar');

  // The fills follow the values the components write.
  await setRange(page, '.main-panel-player .volume-slider', 80);
  await page.waitForFunction(() => document.querySelector('.main-panel-player .volume-slider').style.backgroundSize === '80% 100%');
  await expectStyles(page, [['.main-panel-player .volume-slider', fill('80%')]], 'volume at 80');
  await setRange(page, '.main-panel-player .volume-slider', 50);
  // A seek shows on the next frame. Paused, the song stays there; playing, the bar writes its
  // place over any fill set from outside.
  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-play-circle');
  const seek = await page.$eval('.progress-slider', async (e) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(e, '40');
    e.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise(requestAnimationFrame);
    return { fill: e.style.backgroundSize, time: document.querySelectorAll('.main-panel-player .time-display')[1].textContent };
  });
  assert.deepEqual(seek, { fill: '40% 100%', time: '00:12' }, 'a seek to 40 % of 30 s');
  await expectStyles(page, [['.progress-slider', fill('40%')]], 'seek at 40 %');
  await page.screenshot({ path: join(lookShots, 'player-bar-en.png'), clip: await rect(page, '.main-panel-player') });
  await page.click('.main-panel-player .control-button');
  await page.waitForSelector('.main-panel-player .bi-pause-circle');
  await page.locator('.main-panel').focus();

  // The speed indicator floats over the lyrics area: showing it moves nothing.
  const before = await rect(page, '.song-view');
  await page.keyboard.press('h');
  await page.waitForSelector('.playback-speed-indicator');
  await expectStyles(page, SPEED_INDICATOR, 'speed indicator');
  assert.deepEqual(await rect(page, '.song-view'), before, 'the lyrics area stays where it was');
  const [frame, indicator] = [await rect(page, '.song-view-container'), await rect(page, '.playback-speed-indicator')];
  assert.ok(Math.abs(frame.right - 20 - indicator.right) < 1 && Math.abs(frame.bottom - 20 - indicator.bottom) < 1,
    `20 px from the lyrics area's right and bottom edges: ${JSON.stringify({ frame, indicator })}`);
  assert.ok(indicator.width < frame.width / 2, `as wide as its content: ${indicator.width}`);
  await page.screenshot({ path: join(lookShots, 'speed-indicator-en.png') });
  await page.keyboard.press('y');

  await page.keyboard.press('e');
  await page.waitForSelector('.eq-panel');
  await page.waitForFunction(() => document.querySelector('.eq-speed-value')?.textContent === '1.00x');
  await expectStyles(page, EQ_PANEL, 'equaliser panel');
  await page.screenshot({ path: join(lookShots, 'eq-panel-en.png'), clip: await rect(page, '.eq-panel') });

  // The extra-sounds panel, like the equaliser, fits its slot without scrolling.
  await page.keyboard.press('s');
  await page.waitForSelector('.extra-sounds-panel');
  await expectStyles(page, [['.extra-sounds-panel', { width: '240px', 'overflow-y': 'hidden', 'padding-left': '10px', 'padding-right': '10px' }]], 'extra sounds');
  await page.keyboard.press('e');
  await page.waitForSelector('.eq-panel');

  await toArabic(page);
  await expectStyles(page, RTL, 'right to left');
  await expectStyles(page, [['.rtl .info-panel', { 'border-right': '1px solid rgb(0, 0, 0)', 'border-left-style': 'none' }]], 'right to left');
  await page.screenshot({ path: join(lookShots, 'player-bar-ar.png'), clip: await rect(page, '.main-panel-player') });
  await page.screenshot({ path: join(lookShots, 'eq-panel-ar.png'), clip: await rect(page, '.eq-panel') });
  await page.screenshot({ path: join(lookShots, 'window-ar.png') });
  assert.deepEqual(problems, []);
});

test('auto-play queue and the volume adjuster rows in each state, in English and Arabic', async () => {
  const songs = { '1.wav': toneWav(20), '2.wav': toneWav(20), '3.wav': toneWav(20) };
  const { page, problems } = await openSongsFolder(cleanups, songs, { autoPlayFade: false });
  await settle(page);
  await page.keyboard.press('p');
  await page.waitForSelector('.autoplay-view .autoplay-queue-item.selected');
  await page.waitForSelector('.time-values-container');
  await expectStyles(page, AUTO_PLAY, 'auto-play');
  await page.screenshot({ path: join(lookShots, 'autoplay-en.png') });
  await toArabic(page);
  await expectStyles(page, [['.rtl .autoplay-queue-item', { 'text-align': 'right' }]], 'auto-play, right to left');
  await page.screenshot({ path: join(lookShots, 'autoplay-ar.png') });
  await toEnglish(page);
  await page.keyboard.press('p');
  await page.waitForSelector('.autoplay-view', { state: 'detached' });
  await page.keyboard.press('Space');
  await page.waitForSelector('.main-panel-player .bi-play-circle');

  await page.keyboard.press('v');
  await page.waitForSelector('.combined-adjuster-view .volume-adjuster-list-item');
  await expectStyles(page, ADJUSTER, 'adjuster');
  for (const [state, background] of ADJUSTER_ROW_STATES) {
    const got = await page.$eval('.volume-adjuster-list-item', (row, s) => {
      const kept = row.className;
      row.className = `volume-adjuster-list-item ${s}`.trim();
      const button = row.querySelector('.volume-adjuster-list-item-btn');
      const value = getComputedStyle(button).backgroundColor;
      row.className = kept;
      return value;
    }, state);
    assert.equal(got, background, `a row ${state || 'at rest'}`);
  }
  // The measured folder: the first row is highlighted and ANALYSE shows its green check.
  await page.click('.adjuster-analyse');
  await page.waitForSelector('.adjuster-analyse.analyzed .bi-check-lg');
  await expectStyles(page, [
    ['.volume-adjuster-list-item.analysis-complete-highlight .volume-adjuster-list-item-btn', { 'background-color': HIGHLIGHT }],
    ['.settings-btn.analyzed .bi', { color: GREEN, 'font-size': '19.2px' }],
    ['.volume-adjuster-db-info', { 'font-size': '14.4px', 'column-gap': '10px' }],
  ], 'adjuster after ANALYSE');
  await page.click('.adjuster-apply');
  await page.click('.adjuster-save');
  await page.waitForSelector('.adjuster-save.saved .bi-check-lg');
  await expectStyles(page, [['.settings-btn.saved .bi', { color: 'rgb(255, 255, 255)' }]], 'adjuster after SAVE');
  await page.screenshot({ path: join(lookShots, 'adjuster-en.png') });

  // Song mode: the player under the list is the adjuster's, its play icon sized to the row.
  await page.click('.volume-adjuster-mode-btn:not(.active)');
  await page.dblclick('.volume-adjuster-list-item-btn');
  await page.waitForSelector('.adjuster-item-number .bi-pause-circle');
  await expectStyles(page, [
    // Inside the main panel it keeps the bar's own text size, not the lyrics'.
    ['.main-panel-player.adjuster-player', { height: '60px', 'font-size': '14px' }],
    ['.adjuster-item-number .bi', { 'font-size': '30px' }],
  ], 'adjuster in song mode');
  await toArabic(page);
  await page.screenshot({ path: join(lookShots, 'adjuster-ar.png') });
  assert.deepEqual(problems, []);
});

test('settings rows: every label, the library tools too, and the footer in both directions', async () => {
  const { page, problems } = await openSongsFolder(cleanups, { 'A.wav': toneWav(2) });
  await settle(page);
  for (const lang of ['en', 'ar']) {
    if (lang === 'ar') await toArabic(page);
    await page.click('.app-header .bi-gear');
    await page.waitForSelector('.settings-window .help-book-window');
    await page.screenshot({ path: join(lookShots, `settings-${lang}.png`) });
    await page.click('.settings-window .help-sidebar-item >> nth=2');
    await page.waitForSelector('.settings-window .settings-section[data-section="lyrics"]:not([hidden]) .lyrics-tool-row');
    const labels = await page.$$eval('.settings-window .settings-section:not([hidden]) .settings-row > label', (ls) => ls.map((l) => {
      const cs = getComputedStyle(l);
      return { text: l.textContent, cls: l.className, width: cs.width, color: cs.color, size: cs.fontSize, align: cs.textAlign, pl: cs.paddingLeft };
    }));
    assert.ok(labels.length >= 3, 'the lyrics section has its rows');
    for (const l of labels) {
      assert.equal(l.cls, 'settings-label', `${lang}: "${l.text}" is a settings label`);
      assert.deepEqual([l.width, l.color, l.size], ['220px', 'rgb(169, 170, 199)', '15.2px'], `${lang}: "${l.text}"`);
      if (lang === 'ar') assert.deepEqual([l.align, l.pl], ['left', '10px'], `${lang}: "${l.text}" right to left`);
    }
    await expectStyles(page, [['.settings-window .settings-footer', { 'justify-content': lang === 'ar' ? 'flex-start' : 'flex-end' }]], lang);
    await page.screenshot({ path: join(lookShots, `settings-lyrics-${lang}.png`) });
    await page.keyboard.press('Escape');
    await page.waitForSelector('.settings-window', { state: 'detached' });
  }
  assert.deepEqual(problems, []);
});

test('lyrics area: the header, the empty state and Arabic lyrics in the right-to-left paddings', async () => {
  const { page, h, roots, problems } = await openApp(['--os-type', 'linux', '--locale', 'ar-EG'], cleanups, {
    setupHome: (home) => {
      mkdirSync(join(home, 'Lyrics', 'Set'), { recursive: true });
      writeFileSync(join(home, 'Lyrics', 'Set', 'arabic.txt'), 'Am C\nيا ليل يا عين\n');
      return { lyrics: join(home, 'Lyrics') };
    },
  });
  await page.waitForSelector('[data-layout="desktop"][dir="rtl"]');
  await settle(page);
  await expectStyles(page, [
    ['.no-song-selected', { color: 'rgb(77, 80, 110)', 'font-size': '19.2px' }],
    ['.no-song-selected > .bi', { color: TRACK, 'font-size': '96px' }],
  ], 'empty lyrics area');
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([roots.lyrics]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${roots.lyrics}/Set"]`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('ArrowRight');
  await page.click(`[data-path="${roots.lyrics}/Set/arabic.txt"] >> nth=0`);
  await page.waitForFunction(() => document.querySelector('.song-view')?.textContent.includes('ليل'));
  await expectStyles(page, [
    ['.main-panel-header-title', { color: 'rgb(169, 170, 199)', 'font-size': '17px', 'font-weight': '400', 'text-overflow': 'ellipsis' }],
    ['.main-panel-header-row', { 'column-gap': '12px' }],
    // The view's own inline left padding holds over the sheet's 60 px; the top keeps 20 px, as
    // left to right, or the 15 px pull would cut off the first line.
    ['.song-view .lyrics-content[dir="rtl"]', {
      'padding-top': '20px', 'padding-right': '30px', 'padding-bottom': '20px', 'padding-left': '30px', 'text-align': 'right', 'margin-top': '-15px',
    }],
  ], 'Arabic lyrics');
  const [view, chord] = await page.evaluate(() => ['.song-view', '.song-view .chord-span']
    .map((s) => document.querySelector(s).getBoundingClientRect().top));
  assert.ok(chord >= view, `the first chord line (${chord}) starts inside the view (${view})`);
  await page.screenshot({ path: join(lookShots, 'lyrics-ar.png') });
  assert.deepEqual(problems, []);
});
