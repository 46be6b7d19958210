// The one way from a kept path to its node. The selection, the memories, the locked lyrics item
// and the pending reveal are kept as paths and looked up here, so a re-read tree or a saved text
// is what they show at once, with no copy of a node to patch.
import { pathKey } from '../core/helpers';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import { memoByInputs } from '../core/store';
import { HEADER_PATH_PREFIX, headerRowFor } from './libraryLists';
import type { LibraryState } from './libraryStore';
import { applySortOrders } from './sortOrders';

export interface PathIndex {
  // The node at that path in either tree (a folder's header row by its own path), or null.
  nodeAt(path: string | null | undefined): LibraryNode | null;
}

// Built once per tree: pre-order, so the first node of a path wins as in a walk of the tree. A
// path is found as written, else as the path-equality helper compares paths.
export function buildPathIndex(...trees: readonly (readonly LibraryNode[])[]): PathIndex {
  const exact = new Map<string, LibraryNode>();
  const byKey = new Map<string, LibraryNode>();
  const headers = new Map<string, LibraryNode>();
  const walk = (nodes: readonly LibraryNode[]) => {
    for (const node of nodes) {
      if (!exact.has(node.path)) exact.set(node.path, node);
      const key = pathKey(node.path);
      if (!byKey.has(key)) byKey.set(key, node);
      if (node.type === 'folder' && node.children) walk(node.children);
    }
  };
  trees.forEach(walk);
  const find = (path: string) => exact.get(path) ?? byKey.get(pathKey(path)) ?? null;
  return {
    nodeAt(path) {
      if (!path) return null;
      if (!path.startsWith(HEADER_PATH_PREFIX)) return find(path);
      const cached = headers.get(path);
      if (cached) return cached;
      const folder = find(path.slice(HEADER_PATH_PREFIX.length));
      if (folder?.type !== 'folder') return null;
      const row = headerRowFor(folder);
      headers.set(path, row);
      return row;
    },
  };
}

// Each tree as the list shows it: the stored sort orders over the reading order.
const sortedLyrics = memoByInputs(applySortOrders);
const sortedInfra = memoByInputs(applySortOrders);

export function sortedTreeOf(state: Pick<LibraryState, 'lyricsTree' | 'infraTree' | 'sortOrders'>, mode: LibraryMode): LibraryNode[] {
  return mode === 'lyrics' ? sortedLyrics(state.lyricsTree, state.sortOrders) : sortedInfra(state.infraTree, state.sortOrders);
}

const indexOfTrees = memoByInputs((lyrics: LibraryNode[], infra: LibraryNode[]) => buildPathIndex(lyrics, infra));

// The index of both sorted trees, built again only when a tree or the sort orders change.
export function pathIndexOf(state: Pick<LibraryState, 'lyricsTree' | 'infraTree' | 'sortOrders'>): PathIndex {
  return indexOfTrees(sortedTreeOf(state, 'lyrics'), sortedTreeOf(state, 'infra'));
}

export const nodeAt = (state: Pick<LibraryState, 'lyricsTree' | 'infraTree' | 'sortOrders'>, path: string | null | undefined) =>
  pathIndexOf(state).nodeAt(path);

// The selected row's node.
export const selectedNode = (state: LibraryState): LibraryNode | null => nodeAt(state, state.selectedPath);

// The folder the smart view shows. One gone from a tree read again keeps its header row (named
// by its path), so the way back to the folders stays on the list.
const goneFolder = memoByInputs((path: string): LibraryNode => (
  { name: path.slice(path.lastIndexOf('/') + 1), type: 'folder', path, children: [] }));

export function smartFolderOf(state: LibraryState): LibraryNode | null {
  const path = state.smartListFolderPath;
  if (!path) return null;
  return nodeAt(state, path) ?? goneFolder(path);
}
