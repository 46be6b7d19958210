// The library and its selection: both trees, the mode, the selected row, open folders, the
// smart view, the per-mode memories, the link map and the sort orders.
import { createStore, type Store } from '../core/store';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { OpenFolders, SmartListView } from './libraryLists';
import { emptyMemories, type ModeMemories } from './modeSwitch';
import type { LinkMap } from './persistence/storageKeys';
import type { SortOrders } from './sortOrders';

export interface LibraryState {
  mode: LibraryMode;
  lyricsTree: LibraryNode[];
  infraTree: LibraryNode[];
  isLoadingFolder: boolean;
  // The selected row, looked up through the path index (selectedNode).
  selectedPath: string | null;
  openFolders: OpenFolders;
  // Which side the keys act on: the list or the lyrics.
  focusedPanel: 'left' | 'right';
  smartListView: SmartListView;
  // The folder whose files the smart view shows, looked up through the path index.
  smartListFolderPath: string | null;
  memories: ModeMemories;
  linkMap: LinkMap;
  sortOrders: SortOrders;
  leftPanelVisible: Readonly<Record<LibraryMode, boolean>>;
  // Bumped when the selected row should take the focus again (a mode switch, a search ended).
  focusRestoreTick: number;
}

export type LibraryStore = Store<LibraryState>;

export function createLibraryStore(): LibraryStore {
  return createStore<LibraryState>({
    mode: 'lyrics', lyricsTree: [], infraTree: [], isLoadingFolder: false, selectedPath: null, openFolders: {},
    focusedPanel: 'left', smartListView: 'folders', smartListFolderPath: null, memories: emptyMemories(), linkMap: {},
    sortOrders: {}, leftPanelVisible: { lyrics: true, infra: true }, focusRestoreTick: 0,
  });
}
