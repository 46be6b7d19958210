import { describe, expect, it, vi } from 'vitest';

import {
  chaptersFor, decideHelpKey, opensHelpAtStart, readShowHelpOnStartup, SHOW_HELP_ON_STARTUP_KEY, stepChapterId,
  storeHideOnStartup,
} from './helpRules';
import type { HelpBookContent, HelpChapter } from './types';

const chapter = (id: string): HelpChapter => ({ id, title: id, icon: 'bi-gear', sections: [{ proTip: id }] });
const three = [chapter('a'), chapter('b'), chapter('c')];
const content: HelpBookContent = {
  en: { desktop: three, tablet: [chapter('t')] },
  de: { desktop: [chapter('de')], tablet: [] },
};

describe('chaptersFor', () => {
  it.each([
    ['the language and layout', 'de', 'desktop', ['de']],
    ['an empty list of the language as it is', 'de', 'tablet', []],
    ['English for an unknown language', 'xx', 'tablet', ['t']],
    ['English for a name that only an object has', 'constructor', 'desktop', ['a', 'b', 'c']],
  ] as const)('takes %s', (_name, lang, platform, ids) => {
    expect(chaptersFor(content, lang, platform).map((c) => c.id)).toEqual(ids);
  });

  it('gives no chapters when English is missing too', () => {
    expect(chaptersFor({}, 'de', 'desktop')).toEqual([]);
  });
});

describe('chapter keys', () => {
  it.each([
    ['Down moves on', 'ArrowDown', 'a', { type: 'select', id: 'b', align: 'end' }],
    ['Down after the last wraps to the first', 'ArrowDown', 'c', { type: 'select', id: 'a', align: 'end' }],
    ['Up moves back', 'ArrowUp', 'c', { type: 'select', id: 'b', align: 'start' }],
    ['Up before the first wraps to the last', 'ArrowUp', 'a', { type: 'select', id: 'c', align: 'start' }],
    ['Escape closes', 'Escape', 'b', { type: 'close' }],
    ['other keys do nothing', 'Enter', 'b', null],
    ['Space does nothing', ' ', 'b', null],
  ] as const)('%s', (_name, key, active, decision) => {
    expect(decideHelpKey(key, three, active)).toEqual(decision);
  });

  it('does nothing with Up or Down without chapters, and still closes', () => {
    expect(decideHelpKey('ArrowDown', [], '')).toBeNull();
    expect(stepChapterId([], '', -1)).toBeNull();
    expect(decideHelpKey('Escape', [], '')).toEqual({ type: 'close' });
  });
});

describe('the show-at-start choice', () => {
  it.each([[null, true], ['true', true], ['false', false], ['FALSE', true], ['', true], ['0', true]] as const)(
    'stored %j opens at start: %s', (stored, opens) => expect(opensHelpAtStart(stored)).toBe(opens),
  );

  it('stores "false" for a ticked box and "true" for a cleared one', () => {
    const setItem = vi.fn();
    storeHideOnStartup(true, { setItem });
    storeHideOnStartup(false, { setItem });
    expect(setItem.mock.calls).toEqual([[SHOW_HELP_ON_STARTUP_KEY, 'false'], [SHOW_HELP_ON_STARTUP_KEY, 'true']]);
  });

  it('survives a storage that throws, reading as absent', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const broken = { getItem: () => { throw new Error('denied'); }, setItem: () => { throw new Error('full'); } };
    expect(readShowHelpOnStartup(broken)).toBeNull();
    expect(() => storeHideOnStartup(true, broken)).not.toThrow();
    expect(warn).toHaveBeenCalledTimes(2);
    warn.mockRestore();
  });
});
