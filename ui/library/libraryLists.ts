// What the library list shows, and the rules that keep the selection on it.
import { isLyricsPath } from '../core/constants';
import { findNodeByPath } from '../core/helpers';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';

export type SmartListView = 'folders' | 'files';

// Folder path → open; a missing entry is closed.
export type OpenFolders = Record<string, boolean>;

// The two lines above a search or filter result list.
export interface ListTitle {
  heading: string;
  detail: string;
}

export interface ResultList {
  items: LibraryNode[];
  title: ListTitle | null;
}

// Where the rows came from; the list keys act by it.
export type ListSource = 'search' | 'typing' | 'filter' | 'smartFolders' | 'smartFiles' | 'tree';

export interface DisplayList {
  items: LibraryNode[];
  isFlatList: boolean;
  listTitle: ListTitle | null;
  source: ListSource;
}

export const HEADER_PATH_PREFIX = 'header_';

export function isHeaderRow(node: Pick<LibraryNode, 'path'> | null | undefined): boolean {
  return !!node && node.path.startsWith(HEADER_PATH_PREFIX);
}

export function headerRowFor(folder: Pick<LibraryNode, 'name' | 'path'>): LibraryNode {
  return { name: folder.name, type: 'file', path: HEADER_PATH_PREFIX + folder.path };
}

export function isOpen(openFolders: Readonly<OpenFolders>, path: string): boolean {
  return Object.hasOwn(openFolders, path) && openFolders[path] === true;
}

export function currentTreeFor(mode: LibraryMode, lyricsTree: LibraryNode[], infraTree: LibraryNode[]): LibraryNode[] {
  return mode === 'lyrics' ? lyricsTree : infraTree;
}

// Files removed at every depth; a folder keeps its sub-folders, possibly none.
export function folderOnly(tree: readonly LibraryNode[]): LibraryNode[] {
  return tree
    .filter((n) => n.type === 'folder')
    .map((n) => ({ ...n, children: folderOnly(n.children ?? []) }));
}

export function isSearchCommitted(committedSearch: string): boolean {
  return committedSearch.trim() !== '';
}

export interface DisplayInputs {
  committedSearch: string;
  isSearchPanelOpen: boolean;
  isFilterActive: boolean;
  // Only read when that list is the one shown.
  searchResults?: ResultList;
  filterResults?: ResultList;
  listViewMode: string;
  smartListView: SmartListView;
  smartListFolder: LibraryNode | null;
  sortedFullTree: LibraryNode[];
  folderOnlyTree: LibraryNode[];
}

const EMPTY_RESULT: ResultList = { items: [], title: null };

// First match wins: search, typing, filter, smart view, standard tree.
export function deriveDisplayList(p: DisplayInputs): DisplayList {
  if (isSearchCommitted(p.committedSearch)) {
    const r = p.searchResults ?? EMPTY_RESULT;
    return { items: r.items, isFlatList: true, listTitle: r.title, source: 'search' };
  }
  if (p.isSearchPanelOpen) return { items: [], isFlatList: true, listTitle: null, source: 'typing' };
  if (p.isFilterActive) {
    const r = p.filterResults ?? EMPTY_RESULT;
    return { items: r.items, isFlatList: true, listTitle: r.title, source: 'filter' };
  }
  if (p.listViewMode === 'smart') {
    if (p.smartListView === 'folders') {
      return { items: p.folderOnlyTree, isFlatList: false, listTitle: null, source: 'smartFolders' };
    }
    const folder = p.smartListFolder;
    if (!folder) return { items: [], isFlatList: true, listTitle: null, source: 'smartFiles' };
    const inTree = findNodeByPath(p.sortedFullTree, folder.path);
    const files = inTree?.type === 'folder' ? (inTree.children ?? []).filter((n) => n.type === 'file') : [];
    return { items: [headerRowFor(inTree ?? folder), ...files], isFlatList: true, listTitle: null, source: 'smartFiles' };
  }
  return { items: p.sortedFullTree, isFlatList: false, listTitle: null, source: 'tree' };
}

// The row that takes the focus: the selection, else the first folder, else the first node.
export function focusTargetOf(selectedItem: LibraryNode | null, sortedFullTree: readonly LibraryNode[]): LibraryNode | null {
  return selectedItem ?? sortedFullTree.find((n) => n.type === 'folder') ?? sortedFullTree[0] ?? null;
}

// ---- keeping the selection valid -----------------------------------------------------------------

export interface TreeRuleInputs {
  selectedItem: LibraryNode | null;
  currentTree: LibraryNode[];
  isSearchPanelOpen: boolean;
  committedSearch: string;
  isFilterActive: boolean;
  isFiltering: boolean;
}

// The replacement for a selection that left the tree (set directly: no lock, no playback),
// or undefined when the selection stands.
export function treeSelectionFix(p: TreeRuleInputs): LibraryNode | null | undefined {
  if (p.isSearchPanelOpen || isSearchCommitted(p.committedSearch) || p.isFilterActive || p.isFiltering) return undefined;
  if (p.selectedItem && findNodeByPath(p.currentTree, p.selectedItem.path)) return undefined;
  const first = p.currentTree[0] ?? null;
  if (!p.selectedItem && !first) return undefined;
  return first;
}

export interface SelectOptions {
  preventLock?: boolean;
  preventModeSwitch?: boolean;
  keepFolderSelection?: boolean;
  preventPlayback?: boolean;
}

export interface SelectCall {
  item: LibraryNode | null;
  options: SelectOptions;
}

export interface FlatRuleInputs {
  isFlatList: boolean;
  displayItems: LibraryNode[];
  selectedItem: LibraryNode | null;
  lockedLyricsItem: LibraryNode | null;
  isPlaying: boolean;
}

// The handleItemSelect call that puts the selection back on a flat list, or null.
export function flatListSelectionFix(p: FlatRuleInputs): SelectCall | null {
  if (!p.isFlatList) return null;
  const sel = p.selectedItem;
  if (p.displayItems.length === 0) return sel ? { item: null, options: {} } : null;
  const onList = !!sel && !isHeaderRow(sel) && p.displayItems.some((n) => n.path === sel.path);
  if (onList) return null;
  const first = p.displayItems.find((n) => !isHeaderRow(n)) ?? null;
  // Nothing to change when only the header row stands and nothing is selected.
  if (!first && !sel) return null;
  const keepLyrics = !!p.lockedLyricsItem && p.lockedLyricsItem.type === 'file'
    && isLyricsPath(p.lockedLyricsItem.path) && !p.isPlaying;
  return { item: first, options: keepLyrics ? { preventLock: true, preventModeSwitch: true } : {} };
}
