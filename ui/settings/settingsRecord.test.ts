import { afterEach, describe, expect, it, vi } from 'vitest';

import {
  DEFAULT_SETTINGS,
  SETTINGS_FIELDS,
  TABLET_DEFAULT_SETTINGS,
  loadSettings,
  saveSettings,
  settingsToJson,
  type Settings,
} from './settingsRecord';

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

const quietWarnings = () => vi.spyOn(console, 'warn').mockImplementation(() => {});

describe('defaults', () => {
  it('hold twenty fields, and the tablet differs in exactly four', () => {
    expect(SETTINGS_FIELDS).toHaveLength(20);
    const differing = SETTINGS_FIELDS.filter((k) => DEFAULT_SETTINGS[k] !== TABLET_DEFAULT_SETTINGS[k]);
    expect(differing.sort()).toEqual(['chordFontWeight', 'leftPanelWidth', 'listRowHeight', 'lyricsFontSize']);
    expect(TABLET_DEFAULT_SETTINGS).toMatchObject({
      lyricsFontSize: 18, leftPanelWidth: 375, listRowHeight: 50, chordFontWeight: 'normal',
    });
  });

  it('are stored in the field order', () => {
    expect(settingsToJson(DEFAULT_SETTINGS)).toBe(
      '{"listViewMode":"smart","prompterEnabled":true,"prompterSpeed":1.5,"listFontSize":16,' +
        '"lyricsFontSize":17,"highlightColor":"#a3009e","highlightTextColor":"#FFFFFF",' +
        '"listTextColor":"#a9aac7","lyricsTextColor":"#b3b4d0","countdown":true,"leftPanelWidth":325,' +
        '"listRowHeight":38,"keyboardKey":"","autoPlayFade":true,"manualCrossfade":false,"listIconSize":18,' +
        '"lyricsIconColor":"#9798b5","infraIconColor":"#09A7F3","chordColor":"#00FF66","chordFontWeight":"bold"}',
    );
  });
});

describe('loadSettings', () => {
  it.each<[string, string | null, Readonly<Settings>, Partial<Settings>, number]>([
    // stored text, defaults, expected differences from those defaults, warnings
    ['missing key', null, DEFAULT_SETTINGS, {}, 0],
    ['one field', '{"prompterSpeed":3}', DEFAULT_SETTINGS, { prompterSpeed: 3 }, 0],
    ['desktop record on the tablet', settingsToJson(DEFAULT_SETTINGS), TABLET_DEFAULT_SETTINGS,
      { lyricsFontSize: 17, leftPanelWidth: 325, listRowHeight: 38, chordFontWeight: 'bold' }, 0],
    ['out of range is kept', '{"prompterSpeed":42,"listRowHeight":0,"leftPanelWidth":-5,"listViewMode":"grid"}',
      DEFAULT_SETTINGS, { prompterSpeed: 42, listRowHeight: 0, leftPanelWidth: -5, listViewMode: 'grid' }, 0],
    ['wrong JSON types', '{"prompterSpeed":"3","countdown":1,"highlightColor":null,"listFontSize":[20],"keyboardKey":{},"chordColor":"#123456"}',
      DEFAULT_SETTINGS, { chordColor: '#123456' }, 5],
    ['non-finite number', '{"listFontSize":1e999,"lyricsFontSize":-1e999,"listIconSize":20}',
      DEFAULT_SETTINGS, { listIconSize: 20 }, 2],
    ['an array', '[1,2]', DEFAULT_SETTINGS, {}, 0],
    ['a text', '"prompterSpeed"', DEFAULT_SETTINGS, {}, 0],
    ['null', 'null', DEFAULT_SETTINGS, {}, 0],
  ])('%s', (_name, stored, defaults, changes, warnings) => {
    const warn = quietWarnings();
    const loaded = loadSettings(stored, defaults);
    expect(loaded).toEqual({ ...defaults, ...changes });
    expect(loaded).not.toBe(defaults);
    expect(warn).toHaveBeenCalledTimes(warnings);
  });

  it('reports text that does not parse and gives the defaults', () => {
    const onParseError = vi.fn();
    expect(loadSettings('{not json', DEFAULT_SETTINGS, onParseError)).toEqual(DEFAULT_SETTINGS);
    expect(onParseError).toHaveBeenCalledOnce();
    expect(onParseError.mock.calls[0][0]).toBeInstanceOf(SyntaxError);
    expect(loadSettings('', TABLET_DEFAULT_SETTINGS)).toEqual(TABLET_DEFAULT_SETTINGS);
  });

  it('keeps unknown members, after the twenty fields, through a save', () => {
    const stored = '{"zeta":{"a":[1]},"__proto__":{"polluted":true},"listFontSize":20,"alpha":null}';
    const loaded = loadSettings(stored, DEFAULT_SETTINGS);
    const extra = loaded as unknown as Record<string, unknown>;
    expect(extra.zeta).toEqual({ a: [1] });
    expect(extra.alpha).toBeNull();
    expect(Object.getPrototypeOf(loaded)).toBe(Object.prototype);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();

    saveSettings({ ...loaded, prompterSpeed: 4 });
    const text = localStorage.getItem('lyrova-settings')!;
    expect(text).not.toContain('\n');
    const keys = Object.keys(JSON.parse(text));
    expect(keys).toEqual([...SETTINGS_FIELDS, 'zeta', '__proto__', 'alpha']);
    const again = loadSettings(text, DEFAULT_SETTINGS) as unknown as Record<string, unknown>;
    expect([again.prompterSpeed, again.listFontSize, again.zeta]).toEqual([4, 20, { a: [1] }]);
  });
});
