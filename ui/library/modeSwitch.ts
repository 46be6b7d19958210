// Switching between the two libraries so each comes back where the user left it,
// and revealing an item in the list. Pure decisions over paths; the model applies them
// and runs the timers.
import { isLyricsPath } from '../core/constants';
import { findNodeByPath, parentFolderOf, pathKey } from '../core/helpers';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { SmartListView } from './libraryLists';

// The smart view's level: the folders, or the files of the folder at that path.
export interface SmartListState {
  view: SmartListView;
  folderPath: string | null;
}

export const FOLDERS_VIEW: SmartListState = Object.freeze({ view: 'folders', folderPath: null });

// Paths, looked up through the library's path index when they are used.
export interface ModeMemories {
  lastLyricsPath: string | null;
  lastInfraPath: string | null;
  searchSelectionMemory: Record<LibraryMode, string | null>;
  smart: Record<LibraryMode, SmartListState>;
}

export const emptyMemories = (): ModeMemories => ({
  lastLyricsPath: null,
  lastInfraPath: null,
  searchSelectionMemory: { lyrics: null, infra: null },
  smart: { lyrics: FOLDERS_VIEW, infra: FOLDERS_VIEW },
});

export interface ModeSwitchInput {
  newMode: LibraryMode;
  mode: LibraryMode;
  callerChoosesSelection: boolean;
  selectedPath: string | null;
  searchOrFilterInForce: boolean;
  smartView: boolean;  // the setting listViewMode is "smart"
  current: SmartListState;  // what the smart view shows as the switch begins
  pendingReveal: string | null;
  playingItem: LibraryNode | null;  // the now-playing song while it plays
  memories: ModeMemories;
  trees: Record<LibraryMode, LibraryNode[]>;
  parentOf?: (path: string) => string | null;
}

export interface ModeSwitchPlan {
  mode: LibraryMode;
  memories: ModeMemories;
  selection: string | null;
  smart: SmartListState | null;  // the smart view to show; null keeps it
  openFolder: string | null;     // standard view: a folder to open
  revealTarget: string | null;
}

// A folder node of the tree at that path, if any.
function folderIn(tree: readonly LibraryNode[], path: string | null): LibraryNode | null {
  if (!path) return null;
  const node = findNodeByPath(tree, path);
  return node && node.type === 'folder' ? node : null;
}

function inTree(tree: readonly LibraryNode[], path: string | null): string | null {
  return path && findNodeByPath(tree, path) ? path : null;
}

// The first folder as read, else the first node, else none.
function firstOf(tree: readonly LibraryNode[]): string | null {
  return (tree.find((n) => n.type === 'folder') ?? tree[0])?.path ?? null;
}

export function planModeChange(input: ModeSwitchInput): ModeSwitchPlan | null {
  const { newMode, smartView } = input;
  if (newMode === input.mode) return null;
  const parentOf = input.parentOf ?? parentFolderOf;
  const tree = input.trees[newMode];
  const memories: ModeMemories = { ...input.memories, searchSelectionMemory: { ...input.memories.searchSelectionMemory } };
  if (input.selectedPath && !input.searchOrFilterInForce) {
    if (input.mode === 'lyrics') memories.lastLyricsPath = input.selectedPath;
    else memories.lastInfraPath = input.selectedPath;
  }

  let selection: string | null;
  let smart: SmartListState | null = null;
  let openFolder: string | null = null;
  const showFolderOf = (path: string | null, otherwise: SmartListState | null) => {
    const folder = path ? folderIn(tree, parentOf(path)) : null;
    if (smartView) smart = folder ? { view: 'files', folderPath: folder.path } : otherwise;
    else if (path) openFolder = parentOf(path);
  };
  const playing = input.playingItem?.path ?? null;

  if (input.pendingReveal) {
    selection = input.pendingReveal;
    showFolderOf(input.pendingReveal, FOLDERS_VIEW);
  } else if (input.searchOrFilterInForce && !input.callerChoosesSelection) {
    selection = memories.searchSelectionMemory[newMode];
  } else if (newMode === 'lyrics') {
    showFolderOf(memories.lastLyricsPath, memories.smart.lyrics);
    selection = inTree(tree, memories.lastLyricsPath) ?? firstOf(tree);
  } else {
    if (playing) showFolderOf(playing, FOLDERS_VIEW);
    else if (smartView) smart = memories.smart.infra;
    selection = playing ?? inTree(tree, memories.lastInfraPath) ?? firstOf(tree);
  }

  const revealTarget = input.pendingReveal
    ?? (input.searchOrFilterInForce ? memories.searchSelectionMemory[newMode]
      : newMode === 'lyrics' ? memories.lastLyricsPath : playing ?? memories.lastInfraPath);
  if (smartView && revealTarget) {
    const folder = folderIn(tree, parentOf(revealTarget));
    if (folder && folder.path !== input.current.folderPath) smart = { view: 'files', folderPath: folder.path };
  }
  return { mode: newMode, memories, selection, smart, openFolder, revealTarget };
}

export interface RevealPlan {
  smart: SmartListState | null;
  openFolder: string | null;
}

// Where the list must show an item before it is selected and scrolled to.
export function planReveal(item: LibraryNode, sortedFullTree: readonly LibraryNode[], smartView: boolean,
  parentOf: (path: string) => string | null = parentFolderOf): RevealPlan {
  const parent = parentOf(item.path);
  if (!smartView) return { smart: null, openFolder: parent };
  const folder = folderIn(sortedFullTree, parent);
  return { smart: folder ? { view: 'files', folderPath: folder.path } : FOLDERS_VIEW, openFolder: null };
}

export const libraryOf = (path: string): LibraryMode => (isLyricsPath(path) ? 'lyrics' : 'infra');

// "/" form, lower-cased: how roots and paths are compared.
// A path lies under a root when it is the root or starts with the root and "/", so
// "/x/Songs" never claims "/x/Songs 2/a.mp3". An empty root holds every path.
export function isUnderRoot(path: string, root: string | null | undefined): boolean {
  if (!root) return true;
  const r = pathKey(root).replace(/\/+$/, '');
  const p = pathKey(path);
  return p === r || p.startsWith(`${r}/`);
}

// The library an item belongs to: a lyrics file, or a folder under the lyrics root.
export function kindOfItem(item: LibraryNode, lyricsRoot: string | null): LibraryMode {
  if (isLyricsPath(item.path)) return 'lyrics';
  if (item.type === 'folder' && isUnderRoot(item.path, lyricsRoot)) return 'lyrics';
  return 'infra';
}

// The first attempt 300 ms after a switch, then three more if the row is not there yet.
export const MODE_SWITCH_REVEAL_DELAYS_MS = [300, 450, 700, 1100];
export const REVEAL_SCROLL_DELAY_MS = 150;

// Memory updates that follow every selection change.
export function rememberSelection(memories: ModeMemories, p: {
  mode: LibraryMode; selectedPath: string | null; searchOrFilterInForce: boolean; currentTree: readonly LibraryNode[];
}): ModeMemories {
  const { selectedPath, mode } = p;
  if (!selectedPath) return memories;
  if (p.searchOrFilterInForce) {
    if (memories.searchSelectionMemory[mode] === selectedPath) return memories;
    return { ...memories, searchSelectionMemory: { ...memories.searchSelectionMemory, [mode]: selectedPath } };
  }
  if (!findNodeByPath(p.currentTree, selectedPath)) return memories;
  const key = mode === 'lyrics' ? 'lastLyricsPath' : 'lastInfraPath';
  if (memories[key] === selectedPath) return memories;
  return { ...memories, [key]: selectedPath };
}

export function rememberSmartView(memories: ModeMemories, mode: LibraryMode, state: SmartListState): ModeMemories {
  const kept = memories.smart[mode];
  if (kept.view === state.view && kept.folderPath === state.folderPath) return memories;
  return { ...memories, smart: { ...memories.smart, [mode]: state } };
}

// Selecting the playing song's folder from outside it reveals the playing song.
export function selectsPlayingSongFolder(previous: LibraryNode | null, next: LibraryNode | null,
  playingItem: LibraryNode | null, listAutoPlayRuns: boolean,
  parentOf: (path: string) => string | null = parentFolderOf): boolean {
  if (!previous || !next || next.type !== 'folder' || previous.path === next.path) return false;
  if (!playingItem || listAutoPlayRuns) return false;
  const folder = parentOf(playingItem.path);
  if (folder !== next.path) return false;
  if (previous.type === 'folder') return previous.path !== folder && !previous.path.startsWith(`${folder}/`);
  return parentOf(previous.path) !== folder;
}
