// Auto-play: the songs of the now-playing song's folder one after another, with or without a
// crossfade, in list mode (the queue fills the main panel, the selection stays) or potpourri
// (the selection and the lyrics follow the songs). The queue and its rules are pure; the
// controller runs them on the transport and on the library through the actions it is given.
import { findNodeByPath, parentFolderOf } from '../core/helpers';
import type { LibraryNode } from '../core/libraryTypes';
import { createStore, memoByInputs, type Store } from '../core/store';
import { FADE_LEAD_SECONDS } from './playbackRules';
import type { CrossfadeKind, Transport } from './transport';

export type AutoPlayMode = 'list' | 'potbori';

export interface QueueInfo {
  name: string;
  count: number;
}

export interface AutoPlayState {
  autoPlay: boolean;
  autoPlayMode: AutoPlayMode;
  // Songs of this run that could not be read or decoded: the queue steps over them.
  skipped: ReadonlySet<string>;
}

export type AutoPlayStore = Store<AutoPlayState>;

// The queue in force, derived from the switch, the now-playing song and the list; the row the
// queue view keeps in sight is the now-playing song's.
export interface AutoPlayQueueView {
  queue: readonly LibraryNode[];
  queueInfo: QueueInfo;
  focusedQueueItemPath: string | null;
}

const NO_QUEUE = { queue: [] as readonly LibraryNode[], queueInfo: { name: '', count: 0 } };

export const createAutoPlayStore = (): AutoPlayStore => createStore<AutoPlayState>({
  autoPlay: false, autoPlayMode: 'list', skipped: new Set(),
});

// The files of the song's folder in list order; the root's top-level files for a song in a root
// (unless the layout queues none there).
export function buildAutoPlayQueue(autoPlay: boolean, song: LibraryNode | null, sortedFullTree: readonly LibraryNode[], rootFiles = true) {
  if (!autoPlay || !song?.path) return NO_QUEUE;
  const folder = parentFolderOf(song.path);
  if (folder === null) {
    if (!rootFiles) return NO_QUEUE;
    const queue = sortedFullTree.filter((n) => n.type === 'file');
    return { queue, queueInfo: { name: '', count: queue.length } };
  }
  const node = findNodeByPath(sortedFullTree, folder);
  if (!node) return NO_QUEUE;
  const queue = (node.children ?? []).filter((n) => n.type === 'file');
  return { queue, queueInfo: { name: node.name, count: queue.length } };
}

// The entry after the now-playing song, stepping over skipped songs; null at the end or when
// the song is not queued.
export function nextQueueItem(queue: readonly LibraryNode[], song: LibraryNode | null, skipped: ReadonlySet<string> = new Set()) {
  if (!song || queue.length === 0) return null;
  const at = queue.findIndex((n) => n.path === song.path);
  if (at < 0) return null;
  return queue.slice(at + 1).find((n) => !skipped.has(n.path)) ?? null;
}

// The fade begins 8.1 s before the end and lasts 12 s, so it goes on after the song ended.
// Potpourri started on a folder of the smart list's folder view shows that folder's files; in
// the tree it opens a closed folder itself. The folder to show, or null.
export function potpourriShowsFolder(p: { selected: LibraryNode | null; listViewMode: string; smartListView: 'folders' | 'files' }): string | null {
  const sel = p.selected;
  return sel && sel.type === 'folder' && p.listViewMode === 'smart' && p.smartListView === 'folders' ? sel.path : null;
}

export function fadeDue(p: { autoPlay: boolean; autoPlayFade: boolean; crossfading: boolean; remaining: number }): boolean {
  return p.autoPlay && p.autoPlayFade && !p.crossfading && Number.isFinite(p.remaining) && p.remaining < FADE_LEAD_SECONDS;
}

// The song auto-play starts with: the selected folder's first file, the selected file, or with
// nothing selected the first file of the first top-level folder.
export function firstSongOf(selected: LibraryNode | null, sortedFullTree: readonly LibraryNode[]): {
  song: LibraryNode | null; folder: LibraryNode | null;
} {
  if (selected?.type === 'file') return { song: selected, folder: null };
  const folder = selected?.type === 'folder'
    ? findNodeByPath(sortedFullTree, selected.path) ?? selected
    : sortedFullTree.find((n) => n.type === 'folder') ?? null;
  return { song: folder?.children?.find((n) => n.type === 'file') ?? null, folder: selected ? folder : null };
}

export interface AutoPlayActions {
  songsMode(): boolean;
  selected(): LibraryNode | null;
  sortedFullTree(): readonly LibraryNode[];
  autoPlayFade(): boolean;
  selectItem(item: LibraryNode | null, options?: { preventPlayback?: boolean; keepFolderSelection?: boolean }): void;
  setSelection(item: LibraryNode | null): void;
  lockLyrics(item: LibraryNode | null): void;
  reveal(item: LibraryNode): void;
  // Potpourri opens the folder it starts from in the list.
  openFolder(folder: LibraryNode): void;
  closeVolumeAdjuster(): void;
}

// Where a layout's auto-play differs: the tree its queue comes from (the current mode's sorted
// tree with a root's own files, or the songs tree as read, where a song in the root has no
// queue), and whether the last song is unloaded at the queue's end or stays loaded at its end.
export interface AutoPlayRules {
  queue: 'sortedWithRootFiles' | 'songsTreeAsRead';
  queueEnd: 'unload' | 'keepLast';
}

export const DESKTOP_AUTO_PLAY_RULES: Readonly<AutoPlayRules> = Object.freeze({ queue: 'sortedWithRootFiles', queueEnd: 'unload' });

export function createAutoPlay(store: AutoPlayStore, transport: Transport, actions: AutoPlayActions & { songsTree?(): readonly LibraryNode[] },
  rules: Readonly<AutoPlayRules> = DESKTOP_AUTO_PLAY_RULES) {
  const s = () => store.get();
  const list = () => s().autoPlayMode === 'list';
  const asRead = rules.queue === 'songsTreeAsRead';
  const queueOf = memoByInputs((autoPlay: boolean, song: LibraryNode | null, tree: readonly LibraryNode[]): AutoPlayQueueView => ({
    ...buildAutoPlayQueue(autoPlay, song, tree, !asRead), focusedQueueItemPath: song?.path ?? null,
  }));
  const queue = () => queueOf(s().autoPlay, transport.get().nowPlayingItem,
    asRead ? actions.songsTree?.() ?? [] : actions.sortedFullTree());
  const next = () => nextQueueItem(queue().queue, transport.get().nowPlayingItem, s().skipped);
  const selectFollowing = (item: LibraryNode) => {
    if (actions.songsMode()) actions.selectItem(item, { preventPlayback: true, keepFolderSelection: list() });
  };

  // Every way of stopping ends here: the decks are cleaned up and the adjuster closes.
  function stop(reveal: boolean, keepEnded = false) {
    if (!s().autoPlay) return;
    store.set({ autoPlay: false, skipped: new Set() });
    if (keepEnded) transport.autoPlayCleanUp({ keepEnded });
    else transport.autoPlayCleanUp();
    actions.closeVolumeAdjuster();
    const song = transport.get().nowPlayingItem;
    if (!reveal) return;
    if (song) { actions.setSelection(song); actions.reveal(song); return; }
    const tree = actions.sortedFullTree();
    const first = tree.find((n) => n.type === 'folder') ?? tree[0] ?? null;
    if (first) actions.selectItem(first, { preventPlayback: true });
  }

  function playFirst(song: LibraryNode, followSelection: boolean) {
    // The loaded song paused or ended starts again from its beginning; the playing one goes on.
    // The deck is emptied and the song read anew: an ended element does not always play again.
    const tr = transport.get();
    transport.load(song, { fromStart: tr.nowPlayingItem?.path === song.path && !tr.isPlaying });
    actions.lockLyrics(song);
    if (followSelection) { actions.setSelection(song); actions.selectItem(song, { preventPlayback: true }); }
    else actions.selectItem(song, { preventPlayback: true, keepFolderSelection: true });
  }

  // on: from the check box (no options) or the P keys (directPlay with their kind).
  function toggle(on: boolean, options: { directPlay?: boolean; targetMode?: AutoPlayMode } = {}) {
    if (!on) return stop(true);
    if (s().autoPlay) return;
    store.set({ autoPlay: true, ...(options.targetMode ? { autoPlayMode: options.targetMode } : {}), skipped: new Set() });
    transport.leaveTransposition();
    if (options.directPlay) {
      const selected = actions.selected();
      const { song, folder } = firstSongOf(selected, actions.sortedFullTree());
      if (selected?.type === 'folder' && !song) { actions.selectItem(null); return; }
      if (song) {
        if (folder && !list()) actions.openFolder(folder);
        playFirst(song, !list() || selected?.type === 'file');
      }
    } else if (!transport.get().isPlaying && transport.get().nowPlayingItem) {
      // A paused song is not carried into auto-play; a playing one goes on where it is.
      transport.load(null);
    }
  }

  // Running auto-play starts again in `kind` from the selection (another mode, or a folder entered).
  function restart(kind: AutoPlayMode) {
    if (!s().autoPlay) return;
    store.set({ autoPlay: false });
    toggle(true, { directPlay: true, targetMode: kind });
  }

  // The active deck moved on: near the end the next song fades in.
  function onProgress(remaining: number) {
    const tr = transport.get();
    if (!fadeDue({ autoPlay: s().autoPlay, autoPlayFade: actions.autoPlayFade(), crossfading: tr.isCrossfading, remaining })) return;
    const item = next();
    if (!item) return;
    if (tr.currentTranspose !== 0) void transport.transposeCrossfade(item);
    else void transport.crossfade(item, 'auto');
  }

  function onSongEnded(ended: LibraryNode) {
    if (!s().autoPlay) return;
    const item = next();
    if (item) {
      transport.load(item);
      actions.lockLyrics(item);
      selectFollowing(item);
      return;
    }
    transport.pause();
    if (rules.queueEnd === 'keepLast') {
      // The last song stays loaded at its end, its lyrics shown; the selection stays.
      stop(false, true);
      actions.lockLyrics(transport.get().nowPlayingItem);
      return;
    }
    const potpourri = !list();
    stop(false);
    transport.load(null);
    actions.lockLyrics(null);
    if (potpourri && actions.songsMode()) { actions.setSelection(ended); actions.reveal(ended); }
  }

  // A song that would not read or decode is stepped over: the next one plays instead.
  function onSongFailed(item: LibraryNode) {
    if (!s().autoPlay) return;
    store.set((st) => ({ skipped: new Set([...st.skipped, item.path]) }));
    console.warn(`Auto-play skips "${item.name}".`);
    if (transport.get().nowPlayingItem?.path === item.path && !transport.get().isCrossfading) onSongEnded(item);
  }

  function onCrossfade(event: 'placed' | 'incomingStarted' | 'done', item: LibraryNode, kind: CrossfadeKind) {
    if (event === 'placed') {
      actions.lockLyrics(item);
      if (kind === 'manual') { if (actions.songsMode()) actions.selectItem(item, { preventPlayback: true }); }
      return;
    }
    if (event === 'incomingStarted') {
      if (kind === 'auto' && !list() && actions.songsMode()) actions.setSelection(item);
      return;
    }
    if (kind === 'transpose') {
      actions.lockLyrics(item);
      selectFollowing(item);
    }
  }

  return { toggle, stop, restart, queue, onProgress, onSongEnded, onSongFailed, onCrossfade, next };
}

export type AutoPlay = ReturnType<typeof createAutoPlay>;
