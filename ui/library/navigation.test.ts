import { beforeEach, describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { deriveDisplayList, folderOnly, headerRowFor, type OpenFolders, type SelectOptions } from './libraryLists';
import { A, A1, a, b, B, c, file, folder, lyricsTree, Rock, song1, song2, storeRoots, top, x } from './libraryListsFixtures';
import {
  applyListStep,
  applySelectDecision,
  collapseOrToParent,
  decideItemSelect,
  expandOrEnter,
  setFolderOpen,
  stepDown,
  stepUp,
  toggleOpenFolder,
  type ListContext,
  type ListStep,
  type SelectDecision,
  type SelectState,
} from './navigation';

beforeEach(() => {
  localStorage.clear();
  storeRoots();
});

describe('decideItemSelect', () => {
  const base: SelectState = { mode: 'lyrics', selectedItem: null, isFilterActive: false, isPlaying: false };
  const d = (over: Partial<SelectDecision>): SelectDecision => ({ switchModeTo: null, playPause: null, ...over });
  it.each<[string, LibraryNode | null, SelectOptions, Partial<SelectState>, SelectDecision]>([
    ['a lyrics file', a, {}, {}, d({ selectedItem: a, lockedLyricsItem: a })],
    ['a folder moves no lock', A, {}, {}, d({ selectedItem: A })],
    ['none clears the selection', null, {}, { selectedItem: a }, d({ selectedItem: null })],
    ['a song in lyrics mode switches the mode', song1, {}, {}, d({ switchModeTo: 'infra', selectedItem: song1, lockedLyricsItem: song1 })],
    ['a lyrics file in songs mode switches the mode', a, {}, { mode: 'infra' }, d({ switchModeTo: 'lyrics', selectedItem: a, lockedLyricsItem: a })],
    ['a song in songs mode does not', song1, {}, { mode: 'infra' }, d({ selectedItem: song1, lockedLyricsItem: song1 })],
    ['preventModeSwitch', song1, { preventModeSwitch: true }, {}, d({ selectedItem: song1, lockedLyricsItem: song1 })],
    ['a first click on a song only selects it', song1, {}, { mode: 'infra', selectedItem: song2 }, d({ selectedItem: song1, lockedLyricsItem: song1 })],
    ['the second click plays it', song1, {}, { mode: 'infra', selectedItem: { ...song1 } }, d({ selectedItem: song1, lockedLyricsItem: song1, playPause: song1 })],
    ['preventPlayback', song1, { preventPlayback: true }, { mode: 'infra', selectedItem: song1 }, d({ selectedItem: song1, lockedLyricsItem: song1 })],
    ['a selected lyrics file is never played', a, {}, { selectedItem: a }, d({ selectedItem: a, lockedLyricsItem: a })],
    ['preventLock on the selected item does nothing', song1, { preventLock: true }, { mode: 'infra', selectedItem: song1 }, d({})],
    ['preventLock on another item', b, { preventLock: true }, { selectedItem: a }, d({ selectedItem: b })],
    ['keepFolderSelection', song1, { keepFolderSelection: true }, { mode: 'infra', selectedItem: Rock }, d({ lockedLyricsItem: song1 })],
    ['a filter with a song playing keeps the lock', a, {}, { isFilterActive: true, isPlaying: true }, d({ selectedItem: a })],
    ['a filter with nothing playing moves it', a, {}, { isFilterActive: true }, d({ selectedItem: a, lockedLyricsItem: a })],
    ['a song playing without a filter moves it', a, {}, { isPlaying: true }, d({ selectedItem: a, lockedLyricsItem: a })],
    ['the header row is ignored', headerRowFor(A), {}, {}, d({})],
  ])('%s', (_name, item, options, state, expected) => {
    expect(decideItemSelect(item, options, { ...base, ...state })).toEqual(expected);
  });

  it('applies a decision with the mode switch first and playback last', () => {
    const calls: string[] = [];
    applySelectDecision({ switchModeTo: 'infra', selectedItem: song1, lockedLyricsItem: song1, playPause: song1 }, {
      handleModeChange: (m, own) => calls.push(`mode ${m} ${own}`),
      setSelectedItem: (i) => calls.push(`select ${i?.path}`),
      setLockedLyricsItem: (i) => calls.push(`lock ${i?.path}`),
      handlePlayPause: (i) => calls.push(`play ${i.path}`),
    });
    expect(calls).toEqual(['mode infra true', `select ${song1.path}`, `lock ${song1.path}`, `play ${song1.path}`]);
  });

  it('applies nothing for a decision that keeps everything', () => {
    const calls: string[] = [];
    applySelectDecision({ switchModeTo: null, playPause: null }, {
      handleModeChange: () => calls.push('mode'),
      setSelectedItem: () => calls.push('select'),
      setLockedLyricsItem: () => calls.push('lock'),
      handlePlayPause: () => calls.push('play'),
    });
    expect(calls).toEqual([]);
  });
});

describe('folders', () => {
  it.each<[OpenFolders, string, OpenFolders]>([
    [{}, '/L/A', { '/L/A': true }],
    [{ '/L/A': true }, '/L/A', { '/L/A': false }],
    [{ '/L/A': false, '/L/B': true }, '/L/A', { '/L/A': true, '/L/B': true }],
  ])('toggle %j at %s', (before, path, after) => {
    expect(toggleOpenFolder(before, path)).toEqual(after);
  });

  it('keeps the map when a folder is already as wanted', () => {
    const open = { '/L/A': true };
    expect(setFolderOpen(open, '/L/A', true)).toBe(open);
    expect(setFolderOpen(open, '/L/B', false)).toBe(open);
    expect(setFolderOpen(open, '/L/A', false)).toEqual({ '/L/A': false });
  });
});

// ---- list keys ---------------------------------------------------------------------------------------

const sel = (item: LibraryNode, options: SelectOptions = {}): ListStep => ({ kind: 'select', item, options });
const NONE: ListStep = { kind: 'none' };
const FLAT = { preventModeSwitch: true };

function tree(selectedItem: LibraryNode | null, openFolders: OpenFolders = {}): ListContext {
  return {
    displayItems: lyricsTree, isFlatList: false, source: 'tree', selectedItem, openFolders,
    sortedFullTree: lyricsTree, smartListFolder: null, nowPlayingItem: null,
  };
}

function smartFolders(selectedItem: LibraryNode | null, openFolders: OpenFolders = {}, nowPlayingItem: LibraryNode | null = null, full = lyricsTree): ListContext {
  return {
    displayItems: folderOnly(full), isFlatList: false, source: 'smartFolders', selectedItem, openFolders,
    sortedFullTree: full, smartListFolder: null, nowPlayingItem,
  };
}

function flat(selectedItem: LibraryNode | null, items: LibraryNode[] = [headerRowFor(A), a, b]): ListContext {
  return {
    displayItems: items, isFlatList: true, source: 'smartFiles', selectedItem, openFolders: {},
    sortedFullTree: lyricsTree, smartListFolder: A, nowPlayingItem: null,
  };
}

describe('stepDown', () => {
  it.each<[string, ListContext, ListStep]>([
    ['nothing selected: the first row', tree(null), sel(A)],
    ['nothing selected in an empty list', { ...tree(null), displayItems: [] }, NONE],
    ['a closed folder: its next sibling', tree(A), sel(B)],
    ['an open folder: its first child', tree(A, { '/L/A': true }), sel(A1)],
    ['an open sub-folder: its first child', tree(A1, { '/L/A': true, '/L/A/A1': true }), sel(x)],
    ['the last child never leaves the folder', tree(x, { '/L/A': true, '/L/A/A1': true }), NONE],
    ['a file: the next sibling', tree(a, { '/L/A': true }), sel(b)],
    ['the last sibling: nothing', tree(b, { '/L/A': true }), NONE],
    ['the last top-level row: nothing', tree(top), NONE],
    ['a closed folder is never entered', tree(B), sel(top)],
    ['an open folder without shown children: next sibling', smartFolders(A1, { '/L/A': true, '/L/A/A1': true }), NONE],
    ['smart folders: into the sub-folder', smartFolders(A, { '/L/A': true }), sel({ ...A1, children: [] })],
    ['smart folders: the next folder', smartFolders(A), sel({ ...B, children: [] })],
    ['flat: nothing selected takes the first row', flat(null), sel(a, FLAT)],
    ['flat: the next row', flat(a), sel(b, FLAT)],
    ['flat: the last row stays', flat(b), NONE],
    ['flat: a selection off the list takes the first row', flat(c), sel(a, FLAT)],
    ['flat: the header row is skipped', flat(headerRowFor(A)), sel(a, FLAT)],
    ['flat: only the header row', flat(null, [headerRowFor(A)]), NONE],
  ])('%s', (_name, context, expected) => {
    expect(stepDown(context)).toEqual(expected);
  });
});

describe('stepUp', () => {
  it.each<[string, ListContext, ListStep]>([
    ['nothing selected', tree(null), NONE],
    ['the previous sibling, not into an open folder', tree(B, { '/L/A': true }), sel(A)],
    ['the first top-level row', tree(A), NONE],
    ['a first child: its folder', tree(A1, { '/L/A': true }), sel(A)],
    ['a file: the previous sibling', tree(a, { '/L/A': true }), sel(A1)],
    ['deep first child: its folder', tree(x, { '/L/A': true, '/L/A/A1': true }), sel(A1)],
    ['a top-level file', tree(top), sel(B)],
    ['smart folders: the parent as shown', smartFolders(A1, { '/L/A': true }), sel(folderOnly(lyricsTree)[0])],
    ['flat: the previous row', flat(b), sel(a, FLAT)],
    ['flat: the first row stays', flat(a), NONE],
    ['flat: never onto the header row', flat(a, [headerRowFor(A), a]), NONE],
    ['flat: a selection off the list', flat(c), NONE],
  ])('%s', (_name, context, expected) => {
    expect(stepUp(context)).toEqual(expected);
  });

  it('treats every path as top level when no roots are stored', () => {
    localStorage.clear();
    expect(stepUp(tree(A))).toEqual(NONE);
    expect(stepDown(tree(A))).toEqual(sel(B));
  });
});

describe('expandOrEnter', () => {
  const P = folder('/L/P', [folder('/L/P/Q', [file('/L/P/Q/q.txt')])]);
  it.each<[string, ListContext, ListStep]>([
    ['smart: a closed folder with sub-folders opens', smartFolders(A), { kind: 'open', path: '/L/A' }],
    ['smart: an open folder shows its files, the first selected', smartFolders(A, { '/L/A': true }), { kind: 'enterFiles', folder: A, select: a }],
    ['smart: the playing song is selected', smartFolders(A, { '/L/A': true }, b), { kind: 'enterFiles', folder: A, select: b }],
    ['smart: a folder without sub-folders shows its files', smartFolders(B), { kind: 'enterFiles', folder: B, select: c }],
    ['smart: a folder without files selects none', smartFolders(P, { '/L/P': true }, null, [P]), { kind: 'enterFiles', folder: P, select: null }],
    ['smart: a file does nothing', smartFolders(a), NONE],
    ['tree: a closed folder opens', tree(B), { kind: 'open', path: '/L/B' }],
    ['tree: an open folder stays', tree(B, { '/L/B': true }), NONE],
    ['tree: a file does nothing', tree(top), NONE],
    ['nothing selected', tree(null), NONE],
    ['flat: nothing', flat(a), NONE],
  ])('%s', (_name, context, expected) => {
    expect(expandOrEnter(context)).toEqual(expected);
  });
});

describe('collapseOrToParent', () => {
  it.each<[string, ListContext, ListStep]>([
    ['smart files: back to the folder', flat(a), { kind: 'backToFolders', folder: A }],
    ['smart files without a folder', { ...flat(null, []), smartListFolder: null }, { kind: 'backToFolders', folder: null }],
    ['an open folder closes', tree(A, { '/L/A': true }), { kind: 'close', path: '/L/A' }],
    ['a file selects its folder', tree(a, { '/L/A': true }), sel(A)],
    ['a closed sub-folder selects its parent', tree(A1, { '/L/A': true }), sel(A)],
    ['deep file', tree(x), sel(A1)],
    ['a top-level folder: nothing', tree(A), NONE],
    ['a top-level file: nothing', tree(top), NONE],
    ['nothing selected', tree(null), NONE],
    ['smart folders: the parent from the full tree', smartFolders(A1, { '/L/A': true }), sel(A)],
  ])('%s', (_name, context, expected) => {
    expect(collapseOrToParent(context)).toEqual(expected);
  });
});

describe('applyListStep', () => {
  function record(step: ListStep, open: OpenFolders = {}) {
    const calls: unknown[][] = [];
    let folders = open;
    applyListStep(step, {
      onItemSelect: (item, options) => calls.push(['select', item?.path ?? null, options]),
      setOpenFolders: (update) => { folders = update(folders); calls.push(['open', folders]); },
      setSmartListView: (view) => calls.push(['view', view]),
      setSmartListFolder: (f) => calls.push(['folder', f?.path ?? null]),
    });
    return calls;
  }

  it.each<[string, ListStep, OpenFolders, unknown[][]]>([
    ['none', NONE, {}, []],
    ['select', sel(a, FLAT), {}, [['select', a.path, FLAT]]],
    ['open', { kind: 'open', path: '/L/A' }, { '/L/B': true }, [['open', { '/L/B': true, '/L/A': true }]]],
    ['close', { kind: 'close', path: '/L/A' }, { '/L/A': true }, [['open', { '/L/A': false }]]],
    ['enter files', { kind: 'enterFiles', folder: A, select: b }, {}, [['folder', A.path], ['view', 'files'], ['select', b.path, undefined]]],
    ['enter files selecting none', { kind: 'enterFiles', folder: A, select: null }, {}, [['folder', A.path], ['view', 'files'], ['select', null, undefined]]],
    ['back to folders', { kind: 'backToFolders', folder: A }, {}, [['view', 'folders'], ['select', A.path, undefined]]],
    ['back to folders without one', { kind: 'backToFolders', folder: null }, {}, [['view', 'folders']]],
  ])('%s', (_name, step, open, expected) => {
    expect(record(step, open)).toEqual(expected);
  });
});

describe('walking the list as the keys do', () => {
  it('enters a folder with sub-folders in two presses of ArrowRight and comes back with ArrowLeft', () => {
    let open: OpenFolders = {};
    let view: 'folders' | 'files' = 'folders';
    let shownFolder: LibraryNode | null = null;
    let selected: LibraryNode | null = A;
    const context = (): ListContext => {
      const list = deriveDisplayList({
        committedSearch: '', isSearchPanelOpen: false, isFilterActive: false, listViewMode: 'smart',
        smartListView: view, smartListFolder: shownFolder, sortedFullTree: lyricsTree, folderOnlyTree: folderOnly(lyricsTree),
      });
      return { displayItems: list.items, isFlatList: list.isFlatList, source: list.source, selectedItem: selected, openFolders: open,
        sortedFullTree: lyricsTree, smartListFolder: shownFolder, nowPlayingItem: null };
    };
    const actions = {
      onItemSelect: (item: LibraryNode | null) => { selected = item; },
      setOpenFolders: (u: (o: OpenFolders) => OpenFolders) => { open = u(open); },
      setSmartListView: (v: 'folders' | 'files') => { view = v; },
      setSmartListFolder: (f: LibraryNode | null) => { shownFolder = f; },
    };
    applyListStep(expandOrEnter(context()), actions);
    expect([open, view, selected]).toEqual([{ '/L/A': true }, 'folders', A]);
    applyListStep(expandOrEnter(context()), actions);
    expect([view, shownFolder, selected]).toEqual(['files', A, a]);
    applyListStep(stepDown(context()), actions);
    expect(selected).toBe(b);
    applyListStep(stepDown(context()), actions);
    expect(selected).toBe(b);
    applyListStep(collapseOrToParent(context()), actions);
    expect([view, selected]).toEqual(['folders', A]);
  });
});
