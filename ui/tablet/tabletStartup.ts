// The touch layout's start-up, in order, as data: the shared steps it keeps and its own.
import type { LibraryNode } from '../core/libraryTypes';
import { applyLinkMap, mergeLinks } from '../library/links/linkStore';
import type { Model } from '../model/model';
import { findStep, type StartupStep } from '../model/startup';
import { APP_RESUMED_EVENT, setWindowFocus, WINDOW_BLUR_EVENT, WINDOW_FOCUS_EVENT } from '../platform/host';
import { createFocusForcing, focusSelectedRow, type FocusForcing } from './focusForcing';
import { ANY_TARGET, MAIN_WINDOW, subscribeHostEvent } from './hostEvents';
import { createMigrationStore, startMigration, type MigrationStore } from './migrationOverlay';
import { HOST_PERMISSION, startStoragePermission, type PermissionStore } from './storagePermission';
import { TABLET_POLICY } from './tabletPolicy';
import { relinkFromTree } from './tabletRelink';

export interface TabletParts {
  permission: PermissionStore;
  // The page's reload after a granted permission.
  reload(): void;
  focus?: FocusForcing;
  migration?: MigrationStore;
}

// Links added from the songs tree in memory; stored at once, never written to the mirror here.
export function relinkSongs(model: Model, tree: readonly LibraryNode[]): void {
  const { library } = model.stores;
  const added = relinkFromTree(tree, library.get().linkMap);
  if (!added) return;
  void applyLinkMap(mergeLinks(library.get().linkMap, added, 'addOnly'), {
    setInfraLyricsMap: (map) => library.set({ linkMap: map }), writeMirrorLinks: async () => {},
  });
}

const writeStored = (key: string, value: string) => {
  try {
    localStorage.setItem(key, value);
  } catch (e) {
    console.warn(`Could not store ${key}:`, e);
  }
};

export function tabletStartupSteps(parts: TabletParts): StartupStep[] {
  const focus = parts.focus ?? createFocusForcing({ requestWindowFocus: setWindowFocus, now: () => performance.now() });
  return [
    findStep('extra-sound players'),
    {
      name: 'store target level',
      start: ({ model }) => {
        const key = TABLET_POLICY.adjusterTargetKey!;
        const adjuster = model.stores.adjuster;
        if (!adjuster) return;
        let last = adjuster.get().targetDb;
        writeStored(key, last);
        return adjuster.subscribe(() => {
          const next = adjuster.get().targetDb;
          if (next !== last) writeStored(key, (last = next));
        });
      },
    },
    findStep('splash fade'),
    {
      name: 'storage permission',
      start: () => startStoragePermission(parts.permission, { ...HOST_PERMISSION, reload: parts.reload }),
    },
    findStep('crossfade reset'),
    findStep('start-up load'),
    {
      // A tree not yet read (or read empty) is read again when the user comes back.
      name: 'library re-read',
      start: ({ model }) => {
        const reread = () => {
          const { lyricsTree, infraTree } = model.stores.library.get();
          if (lyricsTree.length === 0) void model.loadTree('lyrics');
          if (infraTree.length === 0) void model.loadTree('infra');
        };
        const a = subscribeHostEvent(WINDOW_FOCUS_EVENT, reread, ANY_TARGET, 'Failed to subscribe to window focus:');
        const b = subscribeHostEvent(APP_RESUMED_EVENT, reread, ANY_TARGET, 'Failed to subscribe to app resume:');
        return () => { a(); b(); };
      },
    },
    findStep('store language'),
    findStep('theme'),
    findStep('keyboard map'),
    {
      name: 'focus forcing',
      start: () => {
        focus.atStart();
        const a = subscribeHostEvent(WINDOW_FOCUS_EVENT, focus.onWindowFocus, MAIN_WINDOW, 'Failed to setup focus listener:');
        const b = subscribeHostEvent(WINDOW_BLUR_EVENT, () => {}, MAIN_WINDOW, 'Failed to setup focus listener:');
        return () => { a(); b(); focus.stop(); };
      },
    },
    {
      // With nothing selected the tree's first node is; the selected row takes the focus.
      name: 'selection focus',
      start: ({ model }) => {
        const { library } = model.stores;
        let lastTree: unknown = null;
        let lastSelection: unknown = null;
        const run = () => {
          const state = library.get();
          if (state.isLoadingFolder) return;
          const tree = model.view().sortedFullTree;
          if (tree === lastTree && state.selectedPath === lastSelection) return;
          lastTree = tree;
          lastSelection = state.selectedPath;
          if (!state.selectedPath && tree.length > 0) {
            model.selectPath(tree[0].path);
            return;  // the change runs this again
          }
          const path = state.selectedPath ?? tree[0]?.path ?? null;
          focus.onSelection(() => focusSelectedRow(path));
        };
        run();
        return library.subscribe(run);
      },
    },
    {
      // Again at each new songs tree (a new root, a save in songs mode).
      name: 'start-up re-link',
      start: ({ model }) => {
        const { library } = model.stores;
        let last: readonly LibraryNode[] | null = null;
        const run = () => {
          const tree = library.get().infraTree;
          if (tree === last) return;
          last = tree;
          if (tree.length > 0) relinkSongs(model, tree);
        };
        run();
        return library.subscribe(run);
      },
    },
    {
      name: 'update overlay',
      start: ({ model }) => startMigration(parts.migration ?? createMigrationStore(), {
        songsTree: () => model.stores.library.get().infraTree, subscribe: model.stores.library.subscribe,
        relink: (tree) => relinkSongs(model, tree), storage: localStorage,
      }),
    },
  ];
}
