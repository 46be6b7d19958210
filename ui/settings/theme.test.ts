import { afterEach, describe, expect, it } from 'vitest';

import { DEFAULT_SETTINGS, type Settings } from './settingsRecord';
import { applyThemeVariables, themeVariables } from './theme';

const root = document.documentElement;
afterEach(() => root.removeAttribute('style'));

describe('theme variables', () => {
  it('sets all twelve in order from the defaults', () => {
    expect(themeVariables(DEFAULT_SETTINGS, true)).toEqual([
      ['--left-panel-width', '325px'],
      ['--list-font-size', '16px'],
      ['--list-text-color', '#a9aac7'],
      ['--list-row-height', '38px'],
      ['--lyrics-icon-color', '#9798b5'],
      ['--infra-icon-color', '#09A7F3'],
      ['--lyrics-font-size', '17px'],
      ['--highlight-color', '#a3009e'],
      ['--highlight-text-color', '#FFFFFF'],
      ['--lyrics-text-color', '#b3b4d0'],
      ['--chord-color', '#00FF66'],
      ['--chord-font-weight', 'bold'],
    ]);
  });

  it.each<[string, Partial<Settings>, boolean, string, string]>([
    ['hidden left panel', {}, false, '--left-panel-width', '0px'],
    ['negative width', { leftPanelWidth: -5 }, true, '--left-panel-width', '-5px'],
    ['fractional size', { listFontSize: 15.5 }, true, '--list-font-size', '15.5px'],
    ['zero row height', { listRowHeight: 0 }, true, '--list-row-height', '0px'],
    ['text that is no colour', { chordColor: 'banana' }, true, '--chord-color', 'banana'],
    ['normal chords', { chordFontWeight: 'normal' }, true, '--chord-font-weight', 'normal'],
  ])('%s', (_name, changes, visible, variable, value) => {
    applyThemeVariables({ ...DEFAULT_SETTINGS, ...changes }, visible);
    expect(root.style.getPropertyValue(variable)).toBe(value);
  });

  it('removes a variable whose value is emptied and restores the width when the panel shows', () => {
    applyThemeVariables(DEFAULT_SETTINGS, false);
    expect(root.style.getPropertyValue('--left-panel-width')).toBe('0px');
    applyThemeVariables({ ...DEFAULT_SETTINGS, highlightColor: '' }, true);
    expect(root.style.getPropertyValue('--left-panel-width')).toBe('325px');
    expect(root.style.getPropertyValue('--highlight-color')).toBe('');
    expect(root.style.length).toBe(11);
  });
});
