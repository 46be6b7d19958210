// The touch list's handlers and reactions on the shared model: entering and leaving folders,
// the status icon, the scroll rules and the last item of each mode kept across starts.
import { findNodeByPath } from '../core/helpers';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { Reaction } from '../core/reactions';
import { findListRow, rowHandle } from '../library/navigationFocus';
import { nodeAt, smartFolderOf } from '../library/pathIndex';
import type { Model } from '../model/model';
import {
  navigationPathOf, planEnterFolder, planNavigateBack, playingRowScrollTop, scrollAfterNavigation, smartListItems,
  type NavigationRecord, type SmartLevel,
} from './listNavigation';

export const LAST_ITEM_KEYS: Readonly<Record<LibraryMode, string>> = Object.freeze({
  lyrics: 'lyrova-last-lyrics-item', infra: 'lyrova-last-infra-item',
});

export const PLAYING_ROW_SCROLL_DELAY_MS = 150;

export function writeStored(key: string, value: string, storage: Pick<Storage, 'setItem'> = localStorage): void {
  try {
    storage.setItem(key, value);
  } catch (e) {
    console.warn(`Could not store ${key}:`, e);
  }
}

// The stored last item's path; anything else (missing, not JSON, no path) counts as none.
export function readLastItemPath(mode: LibraryMode, storage: Pick<Storage, 'getItem'> = localStorage): string | null {
  try {
    const raw = storage.getItem(LAST_ITEM_KEYS[mode]);
    if (!raw) return null;
    const parsed: unknown = JSON.parse(raw);
    const path = (parsed as { path?: unknown } | null)?.path;
    return typeof path === 'string' && path ? path : null;
  } catch {
    return null;
  }
}

// Only the node itself is stored, never its children: the item is found again by its path.
export const lastItemRecord = (item: LibraryNode) => JSON.stringify({ name: item.name, type: item.type, path: item.path });

const levelOf = (model: Model): SmartLevel => {
  const lib = model.stores.library.get();
  return { view: lib.smartListView, folder: smartFolderOf(lib) };
};

export function currentNavigationPath(model: Model): NavigationRecord[] {
  return navigationPathOf(model.view().sortedFullTree, levelOf(model));
}

export interface TabletRows {
  items: LibraryNode[];
  isFlatList: boolean;
  currentFolder: NavigationRecord | null;
  navigationPath: NavigationRecord[];
}

// The rows of the touch list: a search or filter list as the shared model makes it, else one
// level of the drill-down.
export function tabletRows(model: Model): TabletRows {
  const v = model.view();
  const navigationPath = currentNavigationPath(model);
  if (v.display.source !== 'smartFolders' && v.display.source !== 'smartFiles') {
    return { items: v.display.items, isFlatList: v.display.isFlatList, currentFolder: null, navigationPath: [] };
  }
  return {
    items: smartListItems(v.sortedFullTree, navigationPath), isFlatList: false,
    currentFolder: navigationPath[navigationPath.length - 1] ?? null, navigationPath,
  };
}

export function createTabletList(model: Model) {
  const { library, transport } = model.stores;
  const setLevel = (level: SmartLevel) => model.showSmartLevel({ view: level.view, folderPath: level.folder?.path ?? null });
  // A selection the program makes: it neither plays nor switches the mode.
  const autoSelect = (item: LibraryNode) =>
    model.dispatch({ type: 'selectItem', item, options: { preventPlayback: true, preventModeSwitch: true } });

  return {
    enterFolder(folder: LibraryNode) {
      const node = findNodeByPath(model.view().sortedFullTree, folder.path) ?? folder;
      const plan = planEnterFolder(node, transport.get().nowPlayingItem);
      const ap = model.stores.autoPlay.get();
      // Running auto-play in songs mode starts again on the folder's songs; only potpourri enters
      // the folder (a folder without songs is entered in potpourri, and changes nothing in list).
      if (ap.autoPlay && library.get().mode === 'infra') {
        const list = ap.autoPlayMode === 'list';
        if (!node.children?.some((n) => n.type === 'file')) { if (!list) setLevel(plan.level); return; }
        model.selectPath(node.path);
        model.autoPlay.restart(ap.autoPlayMode);
        return;
      }
      setLevel(plan.level);
      if (plan.selection) autoSelect(plan.selection);
    },
    navigateBack() {
      const plan = planNavigateBack(model.view().sortedFullTree, currentNavigationPath(model));
      if (!plan) return;
      setLevel(plan.level);
      if (plan.selection) model.selectPath(plan.selection.path);
    },
    // A tap on a row selects (a second tap on a song plays); the status icon plays at once.
    selectFile(item: LibraryNode, options: { forcePlayback?: boolean } = {}) {
      // While the tags are being edited a tap only moves the selection; on the playing song it toggles it.
      if (model.stores.overlays.get().panel === 'info' && item.type === 'file') {
        model.selectPath(item.path);
        if (item.path === transport.get().nowPlayingItem?.path) model.dispatch({ type: 'playPause', item });
        return;
      }
      if (!options.forcePlayback) {
        model.dispatch({ type: 'selectItem', item });
        return;
      }
      model.dispatch({ type: 'selectItem', item, options: { preventPlayback: true } });
      model.dispatch({ type: 'playPause', item });
    },
  };
}

export type TabletList = ReturnType<typeof createTabletList>;

export interface TabletListDom {
  scrollContainer(): HTMLElement | null;
}

export function tabletListReactions(model: Model, dom: TabletListDom, storage: Pick<Storage, 'getItem' | 'setItem'> = localStorage): Reaction[] {
  const { library, transport } = model.stores;
  const written: Record<LibraryMode, string | null> = { lyrics: readLastItemPath('lyrics', storage), infra: readLastItemPath('infra', storage) };
  const restoring = { ...written };
  const memoryKey = (mode: LibraryMode): 'lastLyricsPath' | 'lastInfraPath' => (mode === 'lyrics' ? 'lastLyricsPath' : 'lastInfraPath');
  return [
    {
      // A stored last item comes back as the node of the tree just read with that path.
      name: 'last items found again in the trees',
      inputs: () => [library.get().lyricsTree, library.get().infraTree],
      // Once per mode and start: it wins over the first selection made while the tree arrived.
      run: () => {
        const lib = library.get();
        for (const mode of ['lyrics', 'infra'] as const) {
          const path = restoring[mode];
          const tree = mode === 'lyrics' ? lib.lyricsTree : lib.infraTree;
          if (!path || tree.length === 0) continue;
          restoring[mode] = null;
          const node = findNodeByPath(tree, path);
          const key = memoryKey(mode);
          if (!node) continue;
          library.set((s) => ({ memories: { ...s.memories, [key]: node.path } }));
          // Switched to this mode before its tree was read: the switch found nothing to select
          // then, and whatever is selected now was chosen for the user, not by them.
          if (library.get().mode === mode) {
            model.dispatch({ type: 'selectItem', item: node, options: { preventPlayback: true } });
          }
        }
      },
    },
    {
      // Written only when the remembered path changes, never for the same item again.
      name: 'store the last items',
      inputs: () => [library.get().memories.lastLyricsPath, library.get().memories.lastInfraPath],
      run: () => {
        const m = library.get().memories;
        for (const mode of ['lyrics', 'infra'] as const) {
          const path = m[memoryKey(mode)];
          const item = path && path !== written[mode] ? nodeAt(library.get(), path) : null;
          if (!item) continue;
          written[mode] = path;
          writeStored(LAST_ITEM_KEYS[mode], lastItemRecord(item), storage);
        }
      },
    },
    {
      name: 'the list scrolls after a folder is entered or left',
      inputs: () => [JSON.stringify(currentNavigationPath(model))],
      run: () => {
        if (tabletRows(model).isFlatList) return;
        const { isPlaying, nowPlayingItem } = transport.get();
        const plan = scrollAfterNavigation({ mode: library.get().mode, navigationPath: currentNavigationPath(model), isPlaying, nowPlayingItem });
        if (plan.kind === 'top') {
          const timer = setTimeout(() => { const c = dom.scrollContainer(); if (c) c.scrollTop = 0; }, 0);
          return () => clearTimeout(timer);
        }
        model.selectPath(plan.item.path);
        const timer = setTimeout(() => {
          const c = dom.scrollContainer();
          const row = findListRow(c, plan.item.path);
          if (c && row) c.scrollTop = playingRowScrollTop(rowHandle(row).offsetTop, model.stores.settings.get().settings.listRowHeight);
        }, PLAYING_ROW_SCROLL_DELAY_MS);
        return () => clearTimeout(timer);
      },
    },
    {
      name: 'the selected row scrolls into the middle',
      inputs: () => [library.get().selectedPath],
      run: ([path]) => {
        if (!path) return;
        const row = findListRow(dom.scrollContainer(), path as string);
        if (row && typeof row.scrollIntoView === 'function') rowHandle(row).scrollIntoView({ block: 'center', behavior: 'smooth' });
      },
    },
  ];
}

