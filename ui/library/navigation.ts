// Selection and list-key decisions as plain functions; DesktopApp applies what they answer.
import { isAudioPath, isLyricsPath } from '../core/constants';
import { findNodeByPath, parentFolderOf } from '../core/helpers';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import {
  isHeaderRow, isOpen, type ListSource, type OpenFolders, type SelectOptions, type SmartListView,
} from './libraryLists';

// ---- handleItemSelect ------------------------------------------------------------------------------

export interface SelectState {
  mode: LibraryMode;
  selectedItem: LibraryNode | null;
  isFilterActive: boolean;
  isPlaying: boolean;
}

export interface SelectDecision {
  // handleModeChange(switchModeTo, true): the caller chooses the selection itself.
  switchModeTo: LibraryMode | null;
  // undefined: selectedItem stays.
  selectedItem?: LibraryNode | null;
  // undefined: the lyrics lock stays.
  lockedLyricsItem?: LibraryNode;
  // handlePlayPause(playPause) when set.
  playPause: LibraryNode | null;
}

const NOTHING: SelectDecision = Object.freeze({ switchModeTo: null, playPause: null });

const isFile = (n: LibraryNode | null): n is LibraryNode => !!n && n.type === 'file';
const samePath = (a: LibraryNode | null, b: LibraryNode | null) => !!a && !!b && a.path === b.path;

export function decideItemSelect(item: LibraryNode | null, options: SelectOptions, state: SelectState): SelectDecision {
  // The smart view's header row is never selectable.
  if (isHeaderRow(item)) return NOTHING;
  if (options.preventLock && samePath(item, state.selectedItem)) return NOTHING;
  const decision: SelectDecision = { switchModeTo: null, playPause: null };
  if (isFile(item) && !options.preventModeSwitch) {
    if (isLyricsPath(item.path) && state.mode !== 'lyrics') decision.switchModeTo = 'lyrics';
    else if (isAudioPath(item.path) && !isLyricsPath(item.path) && state.mode !== 'infra') decision.switchModeTo = 'infra';
  }
  if (!options.keepFolderSelection) decision.selectedItem = item;
  // During a filter the lyrics panel follows the selection, so the playing song keeps the lock.
  if (!options.preventLock && isFile(item) && !(state.isFilterActive && state.isPlaying)) {
    decision.lockedLyricsItem = item;
  }
  if (!options.preventPlayback && isFile(item) && isAudioPath(item.path) && samePath(item, state.selectedItem)) {
    decision.playPause = item;
  }
  return decision;
}

export interface SelectActions {
  handleModeChange(mode: LibraryMode, callerChoosesSelection: boolean): void;
  setSelectedItem(item: LibraryNode | null): void;
  setLockedLyricsItem(item: LibraryNode | null): void;
  handlePlayPause(item: LibraryNode): void;
}

// Applies a decision in the order that matters: the mode switch clears the lock before the
// new lock is set.
export function applySelectDecision(decision: SelectDecision, actions: SelectActions): void {
  if (decision.switchModeTo) actions.handleModeChange(decision.switchModeTo, true);
  if (decision.selectedItem !== undefined) actions.setSelectedItem(decision.selectedItem);
  if (decision.lockedLyricsItem !== undefined) actions.setLockedLyricsItem(decision.lockedLyricsItem);
  if (decision.playPause) actions.handlePlayPause(decision.playPause);
}

// ---- folders -------------------------------------------------------------------------------------

export function toggleOpenFolder(openFolders: Readonly<OpenFolders>, path: string): OpenFolders {
  return { ...openFolders, [path]: !isOpen(openFolders, path) };
}

export function setFolderOpen(openFolders: Readonly<OpenFolders>, path: string, open: boolean): OpenFolders {
  if (isOpen(openFolders, path) === open) return openFolders as OpenFolders;
  return { ...openFolders, [path]: open };
}

// ---- list keys ---------------------------------------------------------------------------------------

export interface ListContext {
  displayItems: LibraryNode[];
  isFlatList: boolean;
  source: ListSource;
  selectedItem: LibraryNode | null;
  openFolders: Readonly<OpenFolders>;
  sortedFullTree: LibraryNode[];
  smartListFolder: LibraryNode | null;
  nowPlayingItem: LibraryNode | null;
  // parentFolderOf by default; it reads the stored roots.
  parentOf?: (path: string) => string | null;
}

export type ListStep =
  | { kind: 'none' }
  | { kind: 'select'; item: LibraryNode; options: SelectOptions }
  | { kind: 'open'; path: string }
  | { kind: 'close'; path: string }
  // smartListFolder = folder, smartListView "files", then handleItemSelect(select), none included.
  | { kind: 'enterFiles'; folder: LibraryNode; select: LibraryNode | null }
  // smartListView "folders", then handleItemSelect(folder) when set.
  | { kind: 'backToFolders'; folder: LibraryNode | null };

const NONE: ListStep = Object.freeze({ kind: 'none' });
const select = (item: LibraryNode, options: SelectOptions = {}): ListStep => ({ kind: 'select', item, options });
const FLAT_STEP_OPTIONS: SelectOptions = Object.freeze({ preventModeSwitch: true });

function flatRows(c: ListContext): LibraryNode[] {
  return c.displayItems.filter((n) => !isHeaderRow(n));
}

const indexOfPath = (nodes: readonly LibraryNode[], path: string) => nodes.findIndex((n) => n.path === path);

// The selection's siblings as displayed: its parent's children, else the top level.
function siblingsOf(c: ListContext, item: LibraryNode): LibraryNode[] {
  const parentPath = (c.parentOf ?? parentFolderOf)(item.path);
  const parent = parentPath === null ? null : findNodeByPath(c.displayItems, parentPath);
  return parent?.type === 'folder' ? (parent.children ?? []) : c.displayItems;
}

// ArrowDown
export function stepDown(c: ListContext): ListStep {
  if (c.isFlatList) {
    const rows = flatRows(c);
    if (!rows.length) return NONE;
    const i = c.selectedItem ? indexOfPath(rows, c.selectedItem.path) : -1;
    if (i < 0) return select(rows[0], FLAT_STEP_OPTIONS);
    return i + 1 < rows.length ? select(rows[i + 1], FLAT_STEP_OPTIONS) : NONE;
  }
  const sel = c.selectedItem;
  if (!sel) return c.displayItems.length ? select(c.displayItems[0]) : NONE;
  if (sel.type === 'folder' && isOpen(c.openFolders, sel.path)) {
    const shown = findNodeByPath(c.displayItems, sel.path);
    const first = shown?.children?.[0];
    if (first) return select(first);
  }
  const siblings = siblingsOf(c, sel);
  const i = indexOfPath(siblings, sel.path);
  return i >= 0 && i + 1 < siblings.length ? select(siblings[i + 1]) : NONE;
}

// ArrowUp
export function stepUp(c: ListContext): ListStep {
  const sel = c.selectedItem;
  if (!sel) return NONE;
  if (c.isFlatList) {
    const rows = flatRows(c);
    const i = indexOfPath(rows, sel.path);
    return i > 0 ? select(rows[i - 1], FLAT_STEP_OPTIONS) : NONE;
  }
  const siblings = siblingsOf(c, sel);
  const i = indexOfPath(siblings, sel.path);
  if (i < 0) return NONE;
  if (i > 0) return select(siblings[i - 1]);
  const parentPath = (c.parentOf ?? parentFolderOf)(sel.path);
  const parent = parentPath === null ? null : findNodeByPath(c.displayItems, parentPath);
  return parent?.type === 'folder' ? select(parent) : NONE;
}

// ArrowRight
export function expandOrEnter(c: ListContext): ListStep {
  const sel = c.selectedItem;
  if (!sel || sel.type !== 'folder') return NONE;
  if (c.source === 'smartFolders') {
    const full = findNodeByPath(c.sortedFullTree, sel.path);
    const children = full?.type === 'folder' ? (full.children ?? []) : [];
    if (!isOpen(c.openFolders, sel.path) && children.some((n) => n.type === 'folder')) return { kind: 'open', path: sel.path };
    const files = children.filter((n) => n.type === 'file');
    const playing = c.nowPlayingItem ? files.find((n) => n.path === c.nowPlayingItem!.path) : undefined;
    return { kind: 'enterFiles', folder: full ?? sel, select: playing ?? files[0] ?? null };
  }
  return isOpen(c.openFolders, sel.path) ? NONE : { kind: 'open', path: sel.path };
}

// ArrowLeft
export function collapseOrToParent(c: ListContext): ListStep {
  if (c.source === 'smartFiles') {
    const shown = c.smartListFolder;
    const folder = shown ? (findNodeByPath(c.sortedFullTree, shown.path) ?? shown) : null;
    return { kind: 'backToFolders', folder };
  }
  const sel = c.selectedItem;
  if (!sel) return NONE;
  if (sel.type === 'folder' && isOpen(c.openFolders, sel.path)) return { kind: 'close', path: sel.path };
  const parentPath = (c.parentOf ?? parentFolderOf)(sel.path);
  const parent = parentPath === null ? null : findNodeByPath(c.sortedFullTree, parentPath);
  return parent?.type === 'folder' ? select(parent) : NONE;
}

export interface ListStepActions {
  onItemSelect(item: LibraryNode | null, options?: SelectOptions): void;
  setOpenFolders(update: (open: OpenFolders) => OpenFolders): void;
  setSmartListView(view: SmartListView): void;
  setSmartListFolder(folder: LibraryNode | null): void;
}

export function applyListStep(step: ListStep, actions: ListStepActions): void {
  switch (step.kind) {
    case 'none':
      return;
    case 'select':
      actions.onItemSelect(step.item, step.options);
      return;
    case 'open':
    case 'close': {
      const open = step.kind === 'open';
      actions.setOpenFolders((f) => setFolderOpen(f, step.path, open));
      return;
    }
    case 'enterFiles':
      actions.setSmartListFolder(step.folder);
      actions.setSmartListView('files');
      actions.onItemSelect(step.select);
      return;
    case 'backToFolders':
      actions.setSmartListView('folders');
      if (step.folder) actions.onItemSelect(step.folder);
      return;
  }
}
