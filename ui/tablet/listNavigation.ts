// The touch list's drill-down as plain decisions: which rows a level shows, the stack of
// entered folders, entering, going back and revealing. The stack is the shared smart view's
// folder seen as the chain of folders that leads to it, so the shared reveal, mode switch and
// search end move it too.
import { isAudioPath, isLyricsPath } from '../core/constants';
import { findNodeByPath } from '../core/helpers';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { SmartListView } from '../library/libraryLists';

export interface NavigationRecord {
  name: string;
  path: string;
}

export interface SmartLevel {
  view: SmartListView;
  folder: LibraryNode | null;
}

export const TOP_LEVEL: SmartLevel = Object.freeze({ view: 'folders', folder: null });

// The chain of folders from the top level down to the folder at `path`; empty when the tree
// holds no folder there.
export function folderChain(tree: readonly LibraryNode[], path: string | null | undefined): NavigationRecord[] {
  if (!path) return [];
  const walk = (nodes: readonly LibraryNode[], trail: NavigationRecord[]): NavigationRecord[] | null => {
    for (const node of nodes) {
      if (node.type !== 'folder') continue;
      const here = [...trail, { name: node.name, path: node.path }];
      if (node.path === path) return here;
      if (path.startsWith(`${node.path}/`)) {
        const deeper = walk(node.children ?? [], here);
        if (deeper) return deeper;
      }
    }
    return null;
  };
  return walk(tree, []) ?? [];
}

export function navigationPathOf(tree: readonly LibraryNode[], level: SmartLevel): NavigationRecord[] {
  return level.view === 'files' && level.folder ? folderChain(tree, level.folder.path) : [];
}

// The level shown by the smart view: the top level keeps only folders, an entered folder only
// its files; a folder the tree no longer holds shows nothing.
export function smartListItems(tree: readonly LibraryNode[], navigationPath: readonly NavigationRecord[]): LibraryNode[] {
  if (navigationPath.length === 0) return tree.filter((n) => n.type === 'folder');
  const node = findNodeByPath(tree, navigationPath[navigationPath.length - 1].path);
  return node?.type === 'folder' ? (node.children ?? []).filter((n) => n.type === 'file') : [];
}

const parentOf = (path: string) => {
  const p = path.replace(/\\/g, '/');
  const last = p.lastIndexOf('/');
  return last < 0 ? '' : p.slice(0, last);
};

export interface EnterPlan {
  level: SmartLevel;
  // The new selection, and whether it is chosen by the program (no playback, no mode switch).
  selection: LibraryNode | null;
}

// Entering a folder: the playing song when it lies directly in it, else the folder's first
// sub-folder (not listed, the selection still moves to it), else its first file.
export function planEnterFolder(folder: LibraryNode, nowPlayingItem: LibraryNode | null): EnterPlan {
  const children = folder.children ?? [];
  const playing = nowPlayingItem?.path ? children.find((c) => c.type === 'file' && c.path === nowPlayingItem.path) : undefined;
  const selection = playing ?? children.find((c) => c.type === 'folder') ?? children.find((c) => c.type === 'file') ?? null;
  return { level: { view: 'files', folder }, selection };
}

export interface BackPlan {
  level: SmartLevel;
  // undefined: the selection stays (the folder left is no longer in the tree).
  selection: LibraryNode | undefined;
}

// Back: the innermost folder is left and selected at the level shown; null at the top level.
export function planNavigateBack(tree: readonly LibraryNode[], navigationPath: readonly NavigationRecord[]): BackPlan | null {
  if (navigationPath.length === 0) return null;
  const left = navigationPath[navigationPath.length - 1];
  const outer = navigationPath[navigationPath.length - 2];
  const outerNode = outer ? findNodeByPath(tree, outer.path) : null;
  const level: SmartLevel = outerNode?.type === 'folder' ? { view: 'files', folder: outerNode } : TOP_LEVEL;
  return { level, selection: findNodeByPath(tree, left.path) ?? undefined };
}

// Revealing an item: the chain of its parent folder in its library's tree.
export function revealLevel(tree: readonly LibraryNode[], item: LibraryNode): SmartLevel {
  const chain = folderChain(tree, parentOf(item.path));
  if (chain.length === 0) return TOP_LEVEL;
  const folder = findNodeByPath(tree, chain[chain.length - 1].path);
  return folder ? { view: 'files', folder } : TOP_LEVEL;
}

// A row's kind: a lyrics row or a song row; a row without a path goes with the mode.
export function isSongRow(item: LibraryNode, mode: LibraryMode): boolean {
  if (!item.path) return mode === 'infra';
  if (isLyricsPath(item.path)) return false;
  return isAudioPath(item.path);
}

// The scroll after the stack changed: the playing song nine rows below the top when its folder
// is the one entered in songs mode, else the top.
export type ScrollAfterNavigation = { kind: 'top' } | { kind: 'playing'; item: LibraryNode };

export function scrollAfterNavigation(p: {
  mode: LibraryMode; navigationPath: readonly NavigationRecord[]; isPlaying: boolean; nowPlayingItem: LibraryNode | null;
}): ScrollAfterNavigation {
  const last = p.navigationPath[p.navigationPath.length - 1];
  const song = p.nowPlayingItem;
  if (p.mode === 'infra' && p.isPlaying && song?.path && last && last.path === parentOf(song.path)) return { kind: 'playing', item: song };
  return { kind: 'top' };
}

export const PLAYING_ROW_OFFSET_ROWS = 9;

export function playingRowScrollTop(rowOffset: number, listRowHeight: number | undefined): number {
  return Math.max(0, rowOffset - PLAYING_ROW_OFFSET_ROWS * (listRowHeight || 50));
}
