import { describe, expect, it } from 'vitest';

import { centreViewOf, focusKindOf, isInfoPanelSaveButton } from './keys';

describe('focus classification', () => {
  const make = (html: string): Element => {
    document.body.innerHTML = html;
    return document.body.querySelector('#t') as Element;
  };

  it.each([
    ['<input id="t">', 'text'],
    ['<input id="t" type="checkbox">', 'checkbox'],
    ['<input id="t" type="range">', 'slider'],
    ['<textarea id="t"></textarea>', 'text'],
    ['<div contenteditable="true"><span id="t"></span></div>', 'text'],
    ['<div id="t" class="custom-select-container" tabindex="0"></div>', 'dropdown'],
    ['<div class="info-panel"><button id="t" class="info-panel-save-btn"></button></div>', 'infoPanelSave'],
    ['<div class="info-panel eq-panel"><button id="t" class="info-panel-save-btn"></button></div>', 'button'],
    ['<ul><li data-path="/a"><button id="t"></button></li></ul>', 'list'],
  ])('%s is %s', (html, kind) => {
    expect(focusKindOf(make(html))).toBe(kind);
  });

  it('knows the search box, the lyrics view and the main panel by reference', () => {
    document.body.innerHTML = '<input id="s"><main id="m"><div id="v"><p id="p"></p></div></main>';
    const get = (id: string) => document.getElementById(id);
    const refs = { searchInput: get('s'), lyricsView: get('v'), mainPanel: get('m') };
    expect(focusKindOf(get('s'), refs)).toBe('searchBox');
    expect(focusKindOf(get('p'), refs)).toBe('lyricsView');
    expect(focusKindOf(get('m'), refs)).toBe('mainPanel');
    expect(focusKindOf(null)).toBe('body');
  });

  it('isInfoPanelSaveButton excludes the extra-sounds panel', () => {
    expect(isInfoPanelSaveButton(make('<div class="info-panel extra-sounds-panel"><button id="t" class="info-panel-save-btn"></button></div>'))).toBe(false);
  });
});

describe('the centre view', () => {
  it.each([
    ['lyrics', true, true, 'list', 'lyrics'],
    ['infra', true, true, 'list', 'adjuster'],
    ['infra', false, true, 'list', 'listAutoPlay'],
    ['infra', false, true, 'potbori', 'lyrics'],
    ['infra', false, false, 'list', 'lyrics'],
  ] as const)('mode %s, adjuster %j, auto-play %j (%s): %s', (mode, isVolumeAdjusterOpen, autoPlay, autoPlayMode, view) => {
    expect(centreViewOf({ mode, isVolumeAdjusterOpen, autoPlay, autoPlayMode })).toBe(view);
  });
});
