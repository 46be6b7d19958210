import { describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { headerButtons, type HeaderState } from './headerButtons';

const song: LibraryNode = { name: 'a.mp3', type: 'file', path: '/m/Set/a.mp3' };
const set: LibraryNode = { name: 'Set', type: 'folder', path: '/m/Set', children: [song] };

const base: HeaderState = {
  mode: 'infra', nowPlayingItem: song, prompterEnabled: true, isPrompterScrolling: false, autoPlay: false, panel: null,
  modal: null, isVolumeAdjusterOpen: false, isSearchPanelOpen: false, committedSearch: '', isFilterActive: false,
  isLinkModeArmed: false, isEditingLyrics: false, selectedItem: song, sortedFullTree: [set], isLanguageMenuOpen: false,
};
const ids = (s: Partial<HeaderState>) => headerButtons({ ...base, ...s }).map((b) => b.id);
const find = (s: Partial<HeaderState>, id: string) => headerButtons({ ...base, ...s }).find((b) => b.id === id)!;

describe('the header buttons', () => {
  it('are fourteen in this order; the find button only with a song loaded, the prompter only when enabled', () => {
    expect(ids({})).toEqual(['find', 'prompter', 'autoPlay', 'extraSounds', 'info', 'eq', 'adjuster', 'search', 'filter',
      'link', 'edit', 'settings', 'help', 'language']);
    expect(ids({ nowPlayingItem: null, prompterEnabled: false })).not.toContain('find');
    expect(ids({ prompterEnabled: false })).not.toContain('prompter');
  });

  it.each([
    // button, mode, faded, acts
    ['eq', 'lyrics', true, false],
    ['eq', 'infra', false, true],
    ['adjuster', 'lyrics', true, false],
    ['adjuster', 'infra', false, true],
    ['link', 'lyrics', true, true],
    ['link', 'infra', false, true],
  ] as const)('%s in %s mode: faded %j, acts %j', (id, mode, faded, acts) => {
    const b = find({ mode }, id);
    expect(b.faded).toBe(faded);
    expect(b.commands !== null && b.commands.length > 0).toBe(acts);
  });

  it.each([
    ['search', { committedSearch: 'x' }],
    ['search', { isSearchPanelOpen: true }],
    ['filter', { isFilterActive: true }],
    ['filter', { panel: 'filter' }],
    ['info', { panel: 'info' }],
    ['autoPlay', { autoPlay: true }],
    ['settings', { modal: 'settings' }],
    ['language', { isLanguageMenuOpen: true }],
  ] as const)('%s is active with %j', (id, state) => {
    expect(find({}, id).active).toBe(false);
    expect(find(state, id).active).toBe(true);
  });

  it('the edit button is faded unless a file is selected; a running auto-play stops, a stopped one starts', () => {
    expect(find({ selectedItem: set }, 'edit').faded).toBe(true);
    expect(find({}, 'edit').faded).toBe(false);
    // A second press closes the editor instead of opening it again.
    expect(find({}, 'edit').commands).toEqual([{ type: 'editLyrics' }]);
    expect(find({ isEditingLyrics: true }, 'edit').commands).toEqual([{ type: 'cancelEditLyrics' }]);
    expect(find({ autoPlay: true }, 'autoPlay').commands).toEqual([{ type: 'stopAutoPlay' }]);
    expect(find({}, 'autoPlay').commands).toEqual([{ type: 'setAutoPlay', on: true }]);
  });

  it('the panel buttons close the adjuster first; the adjuster button opens it on the selection\'s folder', () => {
    expect(find({ isVolumeAdjusterOpen: true }, 'info').commands).toEqual([{ type: 'closeVolumeAdjuster' }, { type: 'togglePanel', panel: 'info' }]);
    expect(find({}, 'adjuster').commands).toEqual([{ type: 'openVolumeAdjuster', folderName: 'Set', queue: [song] }]);
    expect(find({ isVolumeAdjusterOpen: true }, 'adjuster').commands).toEqual([{ type: 'closeVolumeAdjuster' }]);
    expect(find({ modal: 'help' }, 'help').commands).toEqual([{ type: 'closeModal' }]);
  });
});
