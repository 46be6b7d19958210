import { describe, expect, it } from 'vitest';

import { DEFAULT_SETTINGS, TABLET_DEFAULT_SETTINGS, type Settings } from './settingsRecord';
import {
  backdropCloses, chooserColour, draftFrom, fieldValueOf, sectionAfter, sectionKeyAction, SETTINGS_SECTIONS,
  type ControlInput, type SettingsSectionId,
} from './settingsWindow';

describe('sections', () => {
  it('keep their order and wrap round at both ends', () => {
    expect(SETTINGS_SECTIONS.map((s) => s.id)).toEqual(['general', 'list', 'lyrics', 'prompter', 'autolink', 'backup']);
    const cases: [SettingsSectionId, 1 | -1, SettingsSectionId][] = [
      ['general', 1, 'list'], ['backup', 1, 'general'], ['general', -1, 'backup'], ['lyrics', -1, 'list'],
    ];
    for (const [from, step, to] of cases) expect(sectionAfter(from, step), `${from} ${step}`).toBe(to);
  });

  it('keys: Escape closes everywhere, the arrows move the section except inside a drop-down', () => {
    const cases: [string, boolean, ReturnType<typeof sectionKeyAction>][] = [
      ['Escape', false, 'close'], ['Escape', true, 'close'], ['ArrowDown', false, 'next'], ['ArrowUp', false, 'previous'],
      ['ArrowDown', true, null], ['ArrowUp', true, null], ['a', false, null], ['Enter', false, null],
    ];
    for (const [key, inSelect, action] of cases) expect(sectionKeyAction(key, inSelect), `${key} ${inSelect}`).toBe(action);
  });
});

describe('a control input becomes a field of the copy', () => {
  const number = (name: string, value: string): ControlInput => ({ name, type: 'number', value });
  it.each([
    ['a typed number', number('listRowHeight', '0'), 'listRowHeight', 0],
    ['a negative size, no bounds', number('leftPanelWidth', '-5'), 'leftPanelWidth', -5],
    ['a fraction', number('prompterSpeed', '2.5'), 'prompterSpeed', 2.5],
    ['a typed speed out of the buttons\' range', number('prompterSpeed', '25'), 'prompterSpeed', 25],
    ['an emptied field', number('listFontSize', ''), 'listFontSize', 0],
    ['text that is no number', number('listFontSize', 'abc'), 'listFontSize', 0],
    ['a number too large to be finite', number('listFontSize', '1e999'), 'listFontSize', 0],
    ['a ticked checkbox', { name: 'countdown', type: 'checkbox', value: 'on', checked: true }, 'countdown', true],
    ['an unticked checkbox', { name: 'manualCrossfade', type: 'checkbox', value: 'on', checked: false }, 'manualCrossfade', false],
    ['any colour text', { name: 'chordColor', type: 'text', value: 'not a colour' }, 'chordColor', 'not a colour'],
    ['an emptied colour', { name: 'highlightColor', type: 'text', value: '' }, 'highlightColor', ''],
  ] as [string, ControlInput, keyof Settings, unknown][])('%s', (_what, input, field, value) => {
    expect(fieldValueOf(input, DEFAULT_SETTINGS)).toEqual({ field, value });
  });

  it('ignores a name that is no field of the record', () => {
    expect(fieldValueOf({ name: '__proto__', type: 'text', value: 'x' }, DEFAULT_SETTINGS)).toBeNull();
    expect(fieldValueOf({ name: '', type: 'number', value: '3' }, DEFAULT_SETTINGS)).toBeNull();
  });
});

describe('the working copy', () => {
  it('repairs fields of the wrong type with the layout defaults and keeps further members', () => {
    const stored = {
      ...DEFAULT_SETTINGS, listFontSize: 'big', prompterEnabled: 'yes', highlightColor: { r: 1 }, leftPanelWidth: Number.NaN,
      listRowHeight: null, extra: { kept: true },
    } as unknown as Settings;
    const draft = draftFrom(stored, TABLET_DEFAULT_SETTINGS);
    expect(draft).toMatchObject({
      listFontSize: TABLET_DEFAULT_SETTINGS.listFontSize, prompterEnabled: true, highlightColor: '#a3009e',
      leftPanelWidth: 375, listRowHeight: 50, lyricsFontSize: DEFAULT_SETTINGS.lyricsFontSize, extra: { kept: true },
    });
  });

  it('fills fields missing from a partial record', () => {
    expect(draftFrom({ prompterSpeed: 3 } as Settings, DEFAULT_SETTINGS)).toEqual({ ...DEFAULT_SETTINGS, prompterSpeed: 3 });
  });

  it('shows only six-digit colours in the native chooser, lower-cased', () => {
    expect(['#A3009E', '#fff', 'red', '', 5].map(chooserColour)).toEqual(['#a3009e', '#000000', '#000000', '#000000', '#000000']);
  });
});

describe('the backdrop', () => {
  const backdrop = {} as EventTarget;
  const field = {} as EventTarget;
  it.each([
    ['press and release on the backdrop', true, backdrop, true],
    ['a selection from a field released on the backdrop', false, backdrop, false],
    ['a press on the backdrop released inside the window', true, field, false],
    ['a click inside the window', false, field, false],
  ])('%s', (_what, pressedOnBackdrop, target, closes) => {
    expect(backdropCloses(pressedOnBackdrop, target, backdrop)).toBe(closes);
  });
});
