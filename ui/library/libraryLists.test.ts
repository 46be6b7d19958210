import { describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import {
  currentTreeFor,
  deriveDisplayList,
  flatListSelectionFix,
  focusTargetOf,
  folderOnly,
  headerRowFor,
  isHeaderRow,
  treeSelectionFix,
  type DisplayInputs,
  type DisplayList,
  type FlatRuleInputs,
  type ResultList,
  type TreeRuleInputs,
} from './libraryLists';
import { A, A1, a, b, B, c, folder, infraTree, lyricsTree, song1, top, x } from './libraryListsFixtures';
import { applySortOrders } from './sortOrders';

const paths = (nodes: LibraryNode[]) => nodes.map((n) => n.path);

describe('derived trees', () => {
  it('picks the tree of the mode', () => {
    expect(currentTreeFor('lyrics', lyricsTree, infraTree)).toBe(lyricsTree);
    expect(currentTreeFor('infra', lyricsTree, infraTree)).toBe(infraTree);
  });

  it('keeps only folders at every depth', () => {
    expect(folderOnly(lyricsTree)).toEqual([
      { ...A, children: [{ ...A1, children: [] }] },
      { ...B, children: [] },
    ]);
  });

  it('makes and recognises the header row', () => {
    expect(headerRowFor(A)).toEqual({ name: 'A', type: 'file', path: 'header_/L/A' });
    expect([isHeaderRow(headerRowFor(A)), isHeaderRow(a), isHeaderRow(null)]).toEqual([true, false, false]);
  });
});

describe('deriveDisplayList', () => {
  const searchResults: ResultList = { items: [b, song1], title: { heading: '3. Arama', detail: 'b ..' } };
  const filterResults: ResultList = { items: [a], title: { heading: '4. Filtreleme', detail: 'LA' } };
  const folders = folderOnly(lyricsTree);
  const base: DisplayInputs = {
    committedSearch: '', isSearchPanelOpen: false, isFilterActive: false, searchResults, filterResults,
    listViewMode: 'standard', smartListView: 'folders', smartListFolder: null, sortedFullTree: lyricsTree, folderOnlyTree: folders,
  };
  const list = (items: LibraryNode[], isFlatList: boolean, source: DisplayList['source'], listTitle: DisplayList['listTitle'] = null): DisplayList =>
    ({ items, isFlatList, listTitle, source });

  it.each<[string, Partial<DisplayInputs>, DisplayList]>([
    ['a committed search', { committedSearch: ' b ' }, list(searchResults.items, true, 'search', searchResults.title)],
    ['search over filter', { committedSearch: 'b', isFilterActive: true }, list(searchResults.items, true, 'search', searchResults.title)],
    ['the box open while typing', { isSearchPanelOpen: true, isFilterActive: true }, list([], true, 'typing')],
    ['a blank search with the box open', { committedSearch: '   ', isSearchPanelOpen: true }, list([], true, 'typing')],
    ['a filter', { isFilterActive: true, listViewMode: 'smart' }, list(filterResults.items, true, 'filter', filterResults.title)],
    ['smart folders', { listViewMode: 'smart' }, list(folders, false, 'smartFolders')],
    ['smart files', { listViewMode: 'smart', smartListView: 'files', smartListFolder: A }, list([headerRowFor(A), a, b], true, 'smartFiles')],
    ['smart files of a folder gone', { listViewMode: 'smart', smartListView: 'files', smartListFolder: folder('/L/Gone', []) },
      list([headerRowFor(folder('/L/Gone', []))], true, 'smartFiles')],
    ['smart files without a folder', { listViewMode: 'smart', smartListView: 'files' }, list([], true, 'smartFiles')],
    ['standard', {}, list(lyricsTree, false, 'tree')],
    ['any other view mode', { listViewMode: 'fancy', smartListView: 'files', smartListFolder: A }, list(lyricsTree, false, 'tree')],
  ])('%s', (_name, over, expected) => {
    expect(deriveDisplayList({ ...base, ...over })).toEqual(expected);
  });

  it('takes the shown folder as it stands in the sorted tree', () => {
    const sorted = applySortOrders(lyricsTree, { '/L/A': ['/L/A/b.txt'] });
    const shown = deriveDisplayList({ ...base, listViewMode: 'smart', smartListView: 'files', smartListFolder: A, sortedFullTree: sorted });
    expect(paths(shown.items)).toEqual(['header_/L/A', '/L/A/b.txt', '/L/A/a.txt']);
  });

  it('shows no top-level file in the smart view', () => {
    const shown = deriveDisplayList({ ...base, listViewMode: 'smart' });
    expect(JSON.stringify(shown.items)).not.toContain(top.path);
  });
});

describe('focusTargetOf', () => {
  it.each<[string, LibraryNode | null, LibraryNode[], LibraryNode | null]>([
    ['the selection', b, lyricsTree, b],
    ['else the first folder', null, [top, B], B],
    ['else the first node', null, [top, c], top],
    ['else none', null, [], null],
  ])('%s', (_name, selected, tree, expected) => {
    expect(focusTargetOf(selected, tree)).toBe(expected);
  });
});

describe('treeSelectionFix', () => {
  const base: TreeRuleInputs = {
    selectedItem: null, currentTree: lyricsTree, isSearchPanelOpen: false, committedSearch: '', isFilterActive: false, isFiltering: false,
  };
  it.each<[string, Partial<TreeRuleInputs>, LibraryNode | null | undefined]>([
    ['a selection deep in the tree stands', { selectedItem: x }, undefined],
    ['a copy with the same path stands', { selectedItem: { ...x, content: 'new' } }, undefined],
    ['a selection of another tree goes to the first node', { selectedItem: song1 }, A],
    ['no selection takes the first node', {}, A],
    ['no selection and an empty tree: nothing to change', { currentTree: [] }, undefined],
    ['a selection and an empty tree: none', { selectedItem: a, currentTree: [] }, null],
    ['not while the search box is open', { selectedItem: song1, isSearchPanelOpen: true }, undefined],
    ['not while a search is committed', { selectedItem: song1, committedSearch: 'x' }, undefined],
    ['a blank search does not count', { selectedItem: song1, committedSearch: '  ' }, A],
    ['not while a filter is applied', { selectedItem: song1, isFilterActive: true }, undefined],
    ['not while the filter panel is open', { selectedItem: song1, isFiltering: true }, undefined],
  ])('%s', (_name, over, expected) => {
    expect(treeSelectionFix({ ...base, ...over })).toBe(expected);
  });
});

describe('flatListSelectionFix', () => {
  const header = headerRowFor(A);
  const lockLyrics = { lockedLyricsItem: c, isPlaying: false };
  const base: FlatRuleInputs = { isFlatList: true, displayItems: [header, a, b], selectedItem: null, lockedLyricsItem: null, isPlaying: false };
  it.each<[string, Partial<FlatRuleInputs>, ReturnType<typeof flatListSelectionFix>]>([
    ['not a flat list', { isFlatList: false, selectedItem: c }, null],
    ['the selection is on the list', { selectedItem: b }, null],
    ['nothing selected takes the first row after the header', {}, { item: a, options: {} }],
    ['the header row is never kept', { selectedItem: header }, { item: a, options: {} }],
    ['a selection off the list', { selectedItem: c }, { item: a, options: {} }],
    ['a locked lyrics file and nothing playing', { selectedItem: c, ...lockLyrics }, { item: a, options: { preventLock: true, preventModeSwitch: true } }],
    ['a locked lyrics file while a song plays', { selectedItem: c, lockedLyricsItem: c, isPlaying: true }, { item: a, options: {} }],
    ['a locked song', { selectedItem: c, lockedLyricsItem: song1 }, { item: a, options: {} }],
    ['no rows and a selection', { displayItems: [], selectedItem: c, ...lockLyrics }, { item: null, options: {} }],
    ['no rows and no selection', { displayItems: [] }, null],
    ['only the header and no selection', { displayItems: [header] }, null],
    ['only the header and a selection', { displayItems: [header], selectedItem: A }, { item: null, options: {} }],
  ])('%s', (_name, over, expected) => {
    expect(flatListSelectionFix({ ...base, ...over })).toEqual(expected);
  });
});
