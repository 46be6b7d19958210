// The model both layouts share: the subsystem stores, the transport, auto-play, the volume
// adjuster and the extra sounds, the view derived from them, the operations that span
// subsystems, and the one dispatcher composed from each feature's handlers. Operations read the
// stores when they run, so no copy of the state is kept by hand; a layout's differences come in
// as its policy.
import { isLyricsPath } from '../core/constants';
import { findNodeByPath, samePath } from '../core/helpers';
import { ROOT_STORAGE_KEYS, type FileInfo, type LibraryMode, type LibraryNode } from '../core/libraryTypes';
import { memoByInputs } from '../core/store';
import { NO_SONGS_IN_FOLDER } from '../i18n/fixedTexts';
import { text, translationsFor, type MessageTable } from '../i18n/translations';
import {
  currentTreeFor, deriveDisplayList, folderOnly, type DisplayList, type ResultList, type SelectOptions, type SmartListView,
} from '../library/libraryLists';
import {
  chooseLibraryRoot, createLatestReadGate, loadLibraryTree, readTreeAhead, type TreeReadAhead,
} from '../library/libraryReader';
import { createLibraryStore, type LibraryState, type LibraryStore } from '../library/libraryStore';
import { handleBackup } from '../library/backup/backup';
import { dialogStartFolder, rememberDialogChoice } from '../library/dialogFolders';
import { handleLinkLyrics } from '../library/links/manualLink';
import {
  FOLDERS_VIEW, kindOfItem, libraryOf, MODE_SWITCH_REVEAL_DELAYS_MS, planModeChange, planReveal, REVEAL_SCROLL_DELAY_MS,
  rememberSmartView,
} from '../library/modeSwitch';
import {
  applyListStep, applySelectDecision, collapseOrToParent, decideItemSelect, expandOrEnter, setFolderOpen, stepDown, stepUp,
  toggleOpenFolder, type ListContext, type ListStep,
} from '../library/navigation';
import { findListRow, focusListRow, scrollListRowIntoView, wantListRow } from '../library/navigationFocus';
import { createFileInfoStore, saveFileInfo, saveFileInfos, type FileInfoStore } from '../library/persistence/fileInfos';
import { MIRROR_FOLDER_PARTS } from '../library/persistence/mirrorCodec';
import { mirrorFolderPath, mirrorQueue, updateMirrorSettings } from '../library/persistence/mirrorQueue';
import { filterResults, searchMatches, searchResults, type FilterCriteria } from '../library/searchFilter';
import { createSearchStore, NO_SEARCH, searchInForce, searchOrFilterInForce, type SearchStore } from '../library/searchStore';
import { nodeAt, pathIndexOf, selectedNode, smartFolderOf, sortedTreeOf } from '../library/pathIndex';
import { createExtraSounds, type ExtraSounds } from '../extra-sounds/extraSounds';
import { SLOT_COUNT } from '../extra-sounds/slotRules';
import { libraryLock } from '../library/libraryLock';
import { planEditorOpening, saveEditedLyrics, withNodeContent } from '../lyrics/lyricsEditing';
import { lyricsPathFor, lyricsSourceOf, textToDisplay } from '../lyrics/lyricsLoading';
import { CLOSED_EDITOR, createLyricsStore, type LyricsStore } from '../lyrics/lyricsStore';
import { markPrompterTop } from '../lyrics/prompter';
import { decodedSound, startAudioLibrary } from '../playback/audioLib';
import { createAutoPlay, createAutoPlayStore, type AutoPlayStore } from '../playback/autoPlay';
import { createSoundElementRouting } from '../playback/pageAudioGraph';
import { nextTranspose } from '../playback/playbackRules';
import { analyzeBpm, formatBpm } from '../playback/tempoDetection';
import type { Transport } from '../playback/transport';
import { createPageTransport, type TransportHandle } from '../playback/useTransport';
import {
  createAdjusterStore, createVolumeAdjuster, measureRmsDb, readStoredTarget, type AdjusterStore,
} from '../playback/volumeAdjuster';
import { closeWindow, exists, homeDir, message, minimizeWindow, remove } from '../platform/host';
import {
  applyDefaultSettings, resetAllData, RESET_FAILED_TEXT, RESET_PARTLY_FAILED_TEXT, saveSettingsFromWindow, type MirrorChange,
} from '../settings/settingsActions';
import { SETTINGS_STORAGE_KEY, type Settings } from '../settings/settingsRecord';
import { createSettingsStore, type SettingsStore } from '../settings/settingsStore';
import type { Command, CommandType, ListStepName } from './commands';
import { centreViewOf, type CentreView, type KeyState } from './keys';
import { createOverlayStore, openedModal, toggledPanel, type OverlayStore } from './overlays';
import { DESKTOP_POLICY, type LayoutPolicy } from './policy';

export interface ModelStores {
  library: LibraryStore;
  search: SearchStore;
  lyrics: LyricsStore;
  settings: SettingsStore;
  overlays: OverlayStore;
  fileInfos: FileInfoStore;
  transport: Transport;
  autoPlay?: AutoPlayStore;
  adjuster?: AdjusterStore;
  extraSounds?: ExtraSounds;
}

// The elements some commands act on; the layout hands over its refs.
export interface ModelDom {
  scrollContainer(): HTMLElement | null;
  searchInput(): HTMLInputElement | null;
  mainPanel(): HTMLElement | null;
  songView(): HTMLElement | null;
  // The page's own reload when absent.
  reloadPage?(): void;
}

export interface ModelView {
  translations: MessageTable;
  currentTree: LibraryNode[];
  sortedFullTree: LibraryNode[];
  display: DisplayList;
  searchList: ResultList | undefined;
  filterList: ResultList | undefined;
  isSearchOrFilterActive: boolean;
  smartView: boolean;
  playingItem: LibraryNode | null;
  // The selected row and the locked lyrics item, looked up by their paths.
  selectedItem: LibraryNode | null;
  lockedLyricsItem: LibraryNode | null;
  lyricsSourceItem: LibraryNode | null;
  isLeftPanelVisible: boolean;
  centreView: CentreView;
}

export const INDICATOR_MS = 4000;

// One handler per command type: a map without one of its commands does not compile.
export type HandlerMap<T extends CommandType> = { [K in T]: (command: Extract<Command, { type: K }>) => void };
export type Handlers = HandlerMap<CommandType>;

export interface ModelParts {
  // Stores made elsewhere (tests); the rest are made here. Without a transport the page's own
  // transport and extra sounds are made, on the page's audio graph.
  stores?: Partial<ModelStores>;
  dom?: ModelDom;
  // The layout's own handlers where they differ from the shared ones.
  handlers?: Partial<Handlers>;
}

const NO_DOM: ModelDom = { scrollContainer: () => null, searchInput: () => null, mainPanel: () => null, songView: () => null };

export type Model = ReturnType<typeof createModel>;

export function createModel(policy: Readonly<LayoutPolicy> = DESKTOP_POLICY, parts: ModelParts = {}) {
  const given = parts.stores ?? {};
  const dom = parts.dom ?? NO_DOM;
  // The page's transport calls back into auto-play and the model, made below.
  let page: TransportHandle | null = null;
  if (!given.transport) {
    page = createPageTransport({
      fileInfo: (path) => fileInfos.get()[path],
      onPause: () => lock(null),
      onLoaded: (item) => measureTempo(item, analyzeBpm, formatBpm),
      onProgress: (remaining) => autoPlay.onProgress(remaining),
      onSongEnded: (item) => autoPlay.onSongEnded(item),
      onSongFailed: (item) => autoPlay.onSongFailed(item),
      onCrossfade: (event, item, kind) => autoPlay.onCrossfade(event, item, kind),
      onPlayFailed: (item) => tellPlayFailed(item),
      transposeRange: policy.transposeRange,
      eqCopy: policy.eqCopy,
      liveEqTimeConstant: policy.liveEqTimeConstant,
      primeDecks: policy.primeDecks,
    });
  }
  const fileInfos = given.fileInfos ?? createFileInfoStore();
  const extraSounds = given.extraSounds ?? (page ? createExtraSounds({
    fileInfos,
    saveFileInfo: (path, record) => saveFileInfo(fileInfos, path, record),
    shownItemPath: () => extraSoundItemPath(),
    rules: policy.extraSoundRules,
    translations: () => view().translations,
    dialogStart: () => dialogStartFolder('sounds'),
    dialogChosen: (chosen, isFolder) => rememberDialogChoice('sounds', chosen, isFolder),
  }) : undefined);
  const stores = {
    library: given.library ?? createLibraryStore(), search: given.search ?? createSearchStore(),
    lyrics: given.lyrics ?? createLyricsStore(), settings: given.settings ?? createSettingsStore(policy.defaultSettings),
    overlays: given.overlays ?? createOverlayStore(), fileInfos, transport: given.transport ?? page!.transport,
    autoPlay: given.autoPlay ?? createAutoPlayStore(), adjuster: given.adjuster ?? createAdjusterStore(readStoredTarget(policy.adjusterTargetKey)), extraSounds,
  };
  const { library, search, lyrics, settings, overlays, transport } = stores;
  // The page's elements: the two decks and the extra-sound slots, each attached as it mounts.
  const soundRouting = page ? createSoundElementRouting(decodedSound) : null;
  const elements = {
    deck1: page?.deck1Ref ?? (() => {}),
    deck2: page?.deck2Ref ?? (() => {}),
    soundSlots: Array.from({ length: SLOT_COUNT }, (_, i) => (el: HTMLAudioElement | null) => {
      if (soundRouting) extraSounds?.engine.attachElement(i, el ? soundRouting.route(el) : null);
    }),
  };
  const readGate = createLatestReadGate();
  // The path of an item to reveal once the switched mode has its selection.
  let pendingReveal: string | null = null;
  let modalReturnFocus: Element | null = null;
  // Counts the openings, so a save that ends late never closes a window opened after it.
  let modalOpenings = 0;
  const timers: Partial<Record<'speed' | 'prompter', ReturnType<typeof setTimeout>>> = {};

  // ---- the derived view ---------------------------------------------------------------------
  const foldersOf = memoByInputs(folderOnly);
  const searchListOf = memoByInputs(searchResults);
  const filterListOf = memoByInputs(filterResults);
  const displayOf = memoByInputs((
    committedSearch: string, isSearchPanelOpen: boolean, isFilterActive: boolean, listViewMode: string,
    smartListView: SmartListView, smartListFolder: LibraryNode | null,
    sortedFullTree: LibraryNode[], folderOnlyTree: LibraryNode[], searchList: ResultList | undefined, filterList: ResultList | undefined,
  ) => deriveDisplayList({ committedSearch, isSearchPanelOpen, isFilterActive, listViewMode, smartListView, smartListFolder,
    sortedFullTree, folderOnlyTree, searchResults: searchList, filterResults: filterList }));

  function view(): ModelView {
    const lib = library.get();
    const se = search.get();
    const { settings: st, lang } = settings.get();
    const tr = transport.get();
    const currentTree = currentTreeFor(lib.mode, lib.lyricsTree, lib.infraTree);
    const sortedFullTree = sortedTreeOf(lib, lib.mode);
    // Each list is made only while it is the one in force, so a newly read tree is drawn without them.
    const searchList = searchInForce(se) ? searchListOf(se.committedSearch, lib.lyricsTree, lib.infraTree) : undefined;
    const filterList = se.isFilterActive ? filterListOf(se.filterCriteria, lib.lyricsTree, lib.infraTree, fileInfos.get()) : undefined;
    const display = displayOf(se.committedSearch, se.isSearchPanelOpen, se.isFilterActive, st.listViewMode, lib.smartListView,
      smartFolderOf(lib), sortedFullTree, foldersOf(sortedFullTree), searchList, filterList);
    const selectedItem = selectedNode(lib);
    const lockedLyricsItem = nodeAt(lib, lyrics.get().lockedLyricsPath);
    return {
      translations: translationsFor(lang, policy.messages), currentTree, sortedFullTree, display, searchList, filterList,
      isSearchOrFilterActive: searchOrFilterInForce(se), smartView: st.listViewMode === 'smart',
      playingItem: tr.isPlaying ? tr.nowPlayingItem : null, selectedItem, lockedLyricsItem,
      lyricsSourceItem: lyricsSourceOf({ isFilterActive: se.isFilterActive, selectedItem, lockedLyricsItem }),
      isLeftPanelVisible: lib.leftPanelVisible[policy.leftPanelFlag === 'shared' ? 'lyrics' : lib.mode],
      centreView: centreViewOf({ mode: lib.mode, isVolumeAdjusterOpen: stores.adjuster.get().isOpen,
        autoPlay: stores.autoPlay.get().autoPlay, autoPlayMode: stores.autoPlay.get().autoPlayMode }),
    };
  }

  // Whose own extra-sound set the slots hold.
  function extraSoundItemPath(): string | null {
    if (policy.extraSoundItem === 'lyricsSource') return view().lyricsSourceItem?.path || null;
    const selected = library.get().selectedPath;
    return (searchOrFilterInForce(search.get()) ? selected : selected ?? lyrics.get().lockedLyricsPath) || null;
  }

  // What the key map decides on, read fresh for every key.
  function keyState(held: KeyState['held']): KeyState {
    const lib = library.get();
    const se = search.get();
    const st = settings.get().settings;
    const tr = transport.get();
    const o = overlays.get();
    const ap = stores.autoPlay.get();
    const adj = adjuster.shown();
    return {
      mode: lib.mode, prompterEnabled: st.prompterEnabled, prompterSpeed: st.prompterSpeed, listViewMode: st.listViewMode,
      modal: o.modal, isEditingLyrics: lyrics.get().isEditingLyrics, selectedItem: selectedNode(lib), sortedFullTree: view().sortedFullTree,
      openFolders: lib.openFolders, smartListView: lib.smartListView, focusedPanel: lib.focusedPanel,
      committedSearch: se.committedSearch, isSearchPanelOpen: se.isSearchPanelOpen, isFilterActive: se.isFilterActive,
      panel: o.panel, nowPlayingItem: tr.nowPlayingItem, isPlaying: tr.isPlaying, userVolume: tr.userVolume,
      currentTranspose: tr.currentTranspose, playbackRate: tr.playbackRate, autoPlay: ap.autoPlay, autoPlayMode: ap.autoPlayMode,
      isCrossfading: tr.isCrossfading, isVolumeAdjusterOpen: adj.isOpen, analysisMode: adj.analysisMode, volumeAnalysisQueue: adj.queue,
      volumeAdjusterSelectedItem: adj.selectedItem, isPrompterScrolling: lyrics.get().isPrompterScrolling, held,
    };
  }

  // Every write of the mode or of the smart view's level goes here: while the smart view is in
  // force, each mode remembers the level it shows.
  function writeLibrary(change: Partial<LibraryState> | ((s: LibraryState) => Partial<LibraryState>)) {
    library.set((s) => {
      const c = typeof change === 'function' ? change(s) : change;
      if (!('mode' in c || 'smartListView' in c || 'smartListFolderPath' in c) || !view().smartView) return c;
      const level = { view: c.smartListView ?? s.smartListView,
        folderPath: 'smartListFolderPath' in c ? c.smartListFolderPath ?? null : s.smartListFolderPath };
      return { ...c, memories: rememberSmartView(c.memories ?? s.memories, c.mode ?? s.mode, level) };
    });
  }
  const showSmartLevel = (level: { view: SmartListView; folderPath: string | null }) =>
    writeLibrary({ smartListView: level.view, smartListFolderPath: level.folderPath });
  // The one write of the selection; what the library changes with it is written in the same step.
  const selectPath = (path: string | null, alongside: Partial<Omit<LibraryState, 'selectedPath'>> = {}) =>
    writeLibrary({ ...alongside, selectedPath: path });
  const setSelection = (item: LibraryNode | null) => selectPath(item?.path ?? null);
  const lock = (item: LibraryNode | null) => lyrics.set({ lockedLyricsPath: item?.path ?? null });
  const bumpFocus = () => library.set((s) => ({ focusRestoreTick: s.focusRestoreTick + 1 }));
  const scrollRowToMiddle = (path: string) => scrollListRowIntoView(dom.scrollContainer(), path, 'center');
  const blurActive = () => (document.activeElement as HTMLElement | null)?.blur?.();

  // ---- library and selection ----------------------------------------------------------------
  function changeMode(newMode: LibraryMode, callerChoosesSelection = false) {
    const lib = library.get();
    const v = view();
    const plan = planModeChange({
      newMode, mode: lib.mode, callerChoosesSelection, selectedPath: lib.selectedPath,
      searchOrFilterInForce: v.isSearchOrFilterActive, smartView: v.smartView,
      current: { view: lib.smartListView, folderPath: lib.smartListFolderPath }, pendingReveal,
      playingItem: v.playingItem, memories: lib.memories, trees: { lyrics: lib.lyricsTree, infra: lib.infraTree },
    });
    if (!plan) return;
    lock(null);
    writeLibrary((s) => ({
      memories: plan.memories, mode: plan.mode, focusedPanel: 'left', selectedPath: plan.selection,
      ...(plan.smart ? { smartListView: plan.smart.view, smartListFolderPath: plan.smart.folderPath } : {}),
      openFolders: plan.openFolder ? setFolderOpen(s.openFolders, plan.openFolder, true) : s.openFolders,
      focusRestoreTick: s.focusRestoreTick + 1,
    }));
    // A reveal that waited for this mode's selection is done now that it has one.
    takePendingReveal();
    const target = plan.revealTarget;
    if (!target) return;
    wantListRow(target);  // drawn before the first look, however long its list
    // The switched list draws its rows later: the first attempt that finds the row wins.
    let found = false;
    for (const delay of MODE_SWITCH_REVEAL_DELAYS_MS) {
      setTimeout(() => {
        if (found || !findListRow(dom.scrollContainer(), target)) return;
        found = true;
        selectPath(target);
        scrollRowToMiddle(target);
      }, delay);
    }
  }

  function playPause(item?: LibraryNode) {
    void startAudioLibrary().catch((e: unknown) => console.warn('The audio library did not start:', e));
    if (policy.primeDecks) transport.unlockIdleDecks();
    const t = transport.get();
    if (!item || item.path === t.nowPlayingItem?.path) {
      if (t.isPlaying) { transport.pause(); lock(null); return; }
      if (t.nowPlayingItem) { transport.play(); lock(t.nowPlayingItem); return; }
    }
    const lib = library.get();
    const selected = selectedNode(lib);
    const adj = adjuster.shown();
    const target = item ?? (adj.isOpen && adj.selectedItem ? adj.selectedItem
      : lib.mode === 'infra' && selected?.type === 'file' ? selected : null);
    if (!target) return;
    const fades = settings.get().settings.manualCrossfade && (policy.crossfadeWithAdjusterOpen || !adj.isOpen);
    if (fades && t.isPlaying && t.nowPlayingItem) {
      if (t.currentTranspose !== 0) void transport.transposeCrossfade(target);
      else void transport.crossfade(target, 'manual');
      return;
    }
    transport.load(target);
    lock(target);
  }

  // ---- auto-play, equaliser and volume adjuster ----------------------------------------------
  const adjuster = createVolumeAdjuster(stores.adjuster, {
    fileInfos: () => fileInfos.get(),
    measure: (path) => measureRmsDb(path),
    saveRecords: (records) => saveFileInfos(fileInfos, records, { syncFailureText: 'Volume adjustments sync failed:' }),
    saveFileInfo: (path, record) => saveFileInfo(fileInfos, path, record),
    playbackRate: () => transport.get().playbackRate,
    nowPlayingPath: () => transport.get().nowPlayingItem?.path ?? null,
    pauseMs: policy.adjusterPauseMs,
    rules: policy.adjusterRules,
    pathIndex: () => pathIndexOf(library.get()),
  });
  const autoPlay = createAutoPlay(stores.autoPlay, transport, {
    songsMode: () => library.get().mode === 'infra',
    selected: () => selectedNode(library.get()),
    sortedFullTree: () => view().sortedFullTree,
    autoPlayFade: () => settings.get().settings.autoPlayFade,
    selectItem: (item, options) => selectItem(item, options),
    setSelection,
    lockLyrics: lock,
    reveal: (item) => goToSongFolder(item),
    openFolder: (folder) => {
      if (view().smartView) showSmartLevel({ view: 'files', folderPath: folder.path });
      else library.set((s) => ({ openFolders: setFolderOpen(s.openFolders, folder.path, true) }));
    },
    closeVolumeAdjuster: () => adjuster.close(),
    songsTree: () => library.get().infraTree,
  }, policy.autoPlay);

  function saveEq() {
    const song = transport.get().nowPlayingItem;
    if (!song) return;
    const { eqSettings, playbackRate } = transport.get();
    void saveFileInfo(fileInfos, song.path, { ...fileInfos.get()[song.path], ...eqSettings, playbackRate });
  }

  // Just enough scrolling to show the whole row: down by what lies below, up by what lies above.
  function scrollAdjusterRow(path: string) {
    const container = document.querySelector<HTMLElement>('.autoplay-queue-container');
    const row = [...(container?.querySelectorAll<HTMLElement>('[data-item-path]') ?? [])].find((r) => r.dataset.itemPath === path);
    if (!container || !row) return;
    const box = container.getBoundingClientRect();
    const r = row.getBoundingClientRect();
    if (r.bottom > box.bottom) container.scrollTop += r.bottom - box.bottom;
    else if (r.top < box.top) container.scrollTop -= box.top - r.top;
  }

  function openAdjuster(folderName: string, queue: readonly LibraryNode[]) {
    // Only the touch map asks with an empty list: a folder without songs is told so.
    if (queue.length === 0) {
      message(NO_SONGS_IN_FOLDER).catch((e: unknown) => console.error('Message box failed:', e));
      return;
    }
    if (policy.adjusterClosesPanel) overlays.set({ panel: null });
    adjuster.open(folderName, queue);
  }

  function selectItem(item: LibraryNode | null, options: SelectOptions = {}) {
    if (policy.primeDecks) transport.unlockIdleDecks();
    const lib = library.get();
    applySelectDecision(decideItemSelect(item, options, {
      mode: lib.mode, selectedItem: selectedNode(lib), isFilterActive: search.get().isFilterActive, isPlaying: transport.get().isPlaying,
    }), { handleModeChange: changeMode, setSelectedItem: setSelection, setLockedLyricsItem: lock, handlePlayPause: playPause });
  }

  function revealItemInList(item: LibraryNode) {
    if (!item.path) return;
    const v = view();
    const plan = planReveal(item, v.sortedFullTree, v.smartView);
    if (plan.openFolder) library.set((s) => ({ openFolders: setFolderOpen(s.openFolders, plan.openFolder!, true) }));
    if (plan.smart) showSmartLevel(plan.smart);
    selectItem(item, { preventPlayback: true });
    setTimeout(() => scrollRowToMiddle(item.path), REVEAL_SCROLL_DELAY_MS);
  }

  function goToSongFolder(item: LibraryNode, callerChoosesSelection = false) {
    if (!item.path) return;
    const target = policy.folderLibrary === 'byLyricsRoot'
      ? kindOfItem(item, localStorage.getItem(ROOT_STORAGE_KEYS.lyrics)) : libraryOf(item.path);
    if (target === library.get().mode) return revealItemInList(item);
    pendingReveal = item.path;
    changeMode(target, callerChoosesSelection);
  }

  // A reveal waiting for the switched mode's selection.
  function takePendingReveal() {
    if (!pendingReveal || !library.get().selectedPath) return;
    const item = nodeAt(library.get(), pendingReveal);
    pendingReveal = null;
    if (item) revealItemInList(item);
  }

  function goToNowPlaying() {
    const playing = view().playingItem;
    if (playing) goToSongFolder(playing);
  }

  function listStep(name: ListStepName) {
    const step: Record<ListStepName, (c: ListContext) => ListStep> = {
      down: stepDown, up: stepUp, expandOrEnter, collapseOrToParent,
    };
    const d = view().display;
    const lib = library.get();
    applyListStep(step[name]({
      displayItems: d.items, isFlatList: d.isFlatList, source: d.source, selectedItem: selectedNode(lib),
      openFolders: lib.openFolders, sortedFullTree: view().sortedFullTree, smartListFolder: smartFolderOf(lib),
      nowPlayingItem: transport.get().nowPlayingItem,
    }), {
      onItemSelect: selectItem,
      setOpenFolders: (update) => library.set((s) => ({ openFolders: update(s.openFolders) })),
      setSmartListView: (v) => writeLibrary({ smartListView: v }),
      setSmartListFolder: (f) => writeLibrary({ smartListFolderPath: f?.path ?? null }),
    });
  }

  const loadTree = (mode: LibraryMode, ahead?: TreeReadAhead) => loadLibraryTree(mode, {
    gate: readGate,
    setTree: (m, tree) => library.set(m === 'lyrics' ? { lyricsTree: tree } : { infraTree: tree }),
    read: { keepEmptyFolders: policy.keepEmptyFolders },
  }, ahead);

  // The mirror's settings file, when the layout writes the mirror at all; the roots go there too
  // unless the layout keeps them in local storage only.
  const toMirror = (change: Parameters<typeof updateMirrorSettings>[0]) => (policy.writesMirror ? updateMirrorSettings(change) : Promise.resolve());
  const rootsToMirror = (change: Parameters<typeof updateMirrorSettings>[0]) =>
    (policy.rootStorage === 'mirrorAndLocalStorage' ? toMirror(change) : Promise.resolve());

  // Native dialogs start in the current root, or in the home folder while there is none.
  async function dialogStart(mode: LibraryMode): Promise<string | undefined> {
    const root = localStorage.getItem(ROOT_STORAGE_KEYS[mode]);
    if (root) return root;
    try {
      return await homeDir();
    } catch (e) {
      console.warn('No home folder for the dialog:', e);
      return undefined;
    }
  }

  async function chooseRoot() {
    const mode = library.get().mode;
    await chooseLibraryRoot({
      mode, translations: view().translations, defaultPath: await dialogStart(mode),
      setIsLoadingFolder: (value) => library.set({ isLoadingFolder: value }), updateMirrorSettings: rootsToMirror,
      clearTree: (which) => library.set(which === 'lyrics' ? { lyricsTree: [] } : { infraTree: [] }),
      clearSelection: () => { setSelection(null); transport.load(null); lock(null); },
      loadLibraryTree: loadTree, readAhead: readTreeAhead,
    });
  }

  async function linkLyrics() {
    const lib = library.get();
    await handleLinkLyrics({
      selectedItem: selectedNode(lib), translations: view().translations, songsTree: lib.infraTree,
      defaultPath: await dialogStart('lyrics'),
      getLinkMap: () => library.get().linkMap, setInfraLyricsMap: (map) => library.set({ linkMap: map }),
    });
  }

  // ---- search and filter ------------------------------------------------------------------
  const lockPlayingSong = () => {
    const playing = view().playingItem;
    if (playing) lock(playing);
  };

  function endSearchOrFilter() {
    const before = library.get();
    const locked = nodeAt(before, lyrics.get().lockedLyricsPath);
    const sortedFullTree = view().sortedFullTree;
    blurActive();
    search.set({ ...NO_SEARCH });
    overlays.set((o) => (o.panel === 'filter' ? { panel: null } : {}));
    writeLibrary((s) => ({
      focusedPanel: 'left', smartListView: 'folders', smartListFolderPath: null, openFolders: {},
      memories: { ...s.memories, searchSelectionMemory: { lyrics: null, infra: null },
        smart: { lyrics: FOLDERS_VIEW, infra: FOLDERS_VIEW } },
    }));
    const selection = selectedNode(before);
    const target = selection?.type === 'file' && isLyricsPath(selection.path) ? selection
      : locked ?? nodeAt(before, before.mode === 'lyrics' ? before.memories.lastLyricsPath : before.memories.lastInfraPath);
    if (target) {
      setSelection(target);
      goToSongFolder(target, true);
    } else {
      setSelection(sortedFullTree.find((n) => n.type === 'folder') ?? sortedFullTree[0] ?? null);
    }
    bumpFocus();
  }

  function toggleSearch() {
    const se = search.get();
    if (se.isSearchPanelOpen || se.committedSearch !== '') return endSearchOrFilter();
    blurActive();
    search.set({ isSearchPanelOpen: true });
    lockPlayingSong();
  }

  // A search or filter that changed selects its first result; playback and the mode stay.
  function selectFirstResult() {
    const se = search.get();
    const v = view();
    const list = se.committedSearch.trim() ? v.searchList : se.isFilterActive ? v.filterList : null;
    if (list && list.items.length) selectItem(list.items[0], { preventModeSwitch: true, preventPlayback: true });
  }

  // Enter in the search box: the first match becomes the selection; playback is left alone.
  function commitSearch() {
    const typed = search.get().searchInput;
    const changed = typed !== search.get().committedSearch;
    search.set({ committedSearch: typed });
    if (typed.trim()) {
      const first = searchMatches(view().sortedFullTree, typed)[0];
      if (first) selectItem(first, { preventModeSwitch: true, preventPlayback: true });
    }
    if (changed) selectFirstResult();
    search.set({ isSearchPanelOpen: false });
    dom.searchInput()?.blur();
    dom.mainPanel()?.focus();
  }

  function toggleFilter() {
    if (overlays.get().panel === 'filter' || search.get().isFilterActive) return endSearchOrFilter();
    overlays.set({ panel: 'filter' });
    lockPlayingSong();
  }

  function applyFilter(criteria: FilterCriteria) {
    lockPlayingSong();
    const before = search.get();
    search.set({ filterCriteria: criteria, isFilterActive: true, isSearchPanelOpen: false });
    overlays.set((o) => (o.panel === 'filter' ? { panel: null } : {}));
    showSmartLevel({ view: 'folders', folderPath: null });
    if (!before.isFilterActive || before.filterCriteria !== criteria) selectFirstResult();
  }

  // ---- lyrics view and indicators -------------------------------------------------------------
  function scrollLyrics(c: Extract<Command, { type: 'scrollLyrics' }>) {
    const v = dom.songView();
    if (!v) return;
    if ('by' in c) v.scrollBy({ top: c.by });
    else if ('page' in c) v.scrollBy({ top: c.page * v.clientHeight * 0.9 });
    else v.scrollTo({ top: c.to === 'top' ? 0 : v.scrollHeight });
  }

  function resetPrompter() {
    const v = dom.songView();
    // A running prompter commits its place when it stops: it is told to commit the top instead.
    if (v && lyrics.get().isPrompterScrolling) markPrompterTop(v);
    lyrics.set({ isPrompterScrolling: false });
    if (v) v.scrollTop = 0;
    const child = v?.firstElementChild as HTMLElement | null | undefined;
    if (child) { child.style.transform = ''; child.style.willChange = ''; child.style.backfaceVisibility = ''; }
  }

  function flash(which: 'speed' | 'prompter') {
    const show = (on: boolean) => (which === 'speed'
      ? overlays.set({ isSpeedIndicatorVisible: on })
      : lyrics.set({ isPrompterSpeedIndicatorVisible: on }));
    show(true);
    clearTimeout(timers[which]);
    timers[which] = setTimeout(() => show(false), INDICATOR_MS);
  }

  function openModal(modal: Extract<Command, { type: 'openModal' }>['modal']) {
    const next = openedModal(overlays.get().modal, modal);
    if (next === overlays.get().modal) return;
    modalReturnFocus = document.activeElement;
    modalOpenings++;
    overlays.set({ modal: next });
  }

  function closeModal() {
    if (!overlays.get().modal) return;
    overlays.set({ modal: null });
    (modalReturnFocus as HTMLElement | null)?.focus?.();
    modalReturnFocus = null;
  }

  // ---- the settings window --------------------------------------------------------------------
  // A record that turns the smart view on has the mode remember the level it shows.
  function setSettingsInForce(record: Settings) {
    const wasSmart = view().smartView;
    settings.set({ settings: record });
    if (!wasSmart && view().smartView) showSmartLevel({ view: library.get().smartListView, folderPath: library.get().smartListFolderPath });
  }
  const resetCrossfade = () => transport.completeCrossfade();

  async function saveSettingsRecord(draft: Settings) {
    if (settings.get().isSavingSettings) return;
    settings.set({ isSavingSettings: true });
    const opening = modalOpenings;
    try {
      await saveSettingsFromWindow(draft, {
        setSettings: setSettingsInForce, storage: localStorage, storageKey: SETTINGS_STORAGE_KEY,
        updateMirrorSettings: (change: MirrorChange) => toMirror(change as Parameters<typeof updateMirrorSettings>[0]),
        resetCrossfadeFlag: resetCrossfade,
        onClose: () => { if (opening === modalOpenings && overlays.get().modal === 'settings') closeModal(); },
      });
    } finally {
      settings.set({ isSavingSettings: false });
    }
  }

  async function resetData() {
    if (settings.get().isResettingData) return;
    settings.set({ isResettingData: true });
    try {
      await resetAllData({
        mirrorFolderPath, mirrorFolderName: MIRROR_FOLDER_PARTS[MIRROR_FOLDER_PARTS.length - 1],
        inMirrorQueue: (task) => mirrorQueue.run(task), exists, remove, storage: localStorage,
        // Holds the mirror queue until the page is gone, so nothing writes the folder again.
        reload: () => {
          if (dom.reloadPage) { dom.reloadPage(); return; }
          window.location.reload();
          return new Promise<void>(() => {});
        },
        showFailure: (body) => message(body, { kind: 'error' }),
        texts: {
          failed: text(view().translations, 'reset_failed', RESET_FAILED_TEXT),
          partlyFailed: text(view().translations, 'reset_partly_failed', RESET_PARTLY_FAILED_TEXT),
        },
      });
    } finally {
      settings.set({ isResettingData: false });
    }
  }

  // A song without a measured tempo (nor an older tempo with a point) is measured once in the background.
  function measureTempo(item: LibraryNode, analyze: (path: string) => Promise<number | null>, format: (bpm: number) => string | undefined) {
    const info = fileInfos.get()[item.path];
    if (info?.bpm || info?.tempo?.includes('.')) return;
    void analyze(item.path).then((bpm) => {
      const bpmText = bpm === null ? undefined : format(bpm);
      if (bpmText) void saveFileInfo(fileInfos, item.path, { ...fileInfos.get()[item.path], bpm: bpmText } as FileInfo);
    }).catch((e: unknown) => console.error('[Auto BPM Sync Engine] Error running background song analysis:', e));
  }

  // ---- the lyrics editor -----------------------------------------------------------------------
  async function openEditor() {
    if (lyrics.get().isEditingLyrics) return;
    const lib = library.get();
    const plan = await planEditorOpening({
      item: view().lyricsSourceItem, mode: lib.mode, linkMap: lib.linkMap, lyricsToDisplay: lyrics.get().lyricsToDisplay,
    });
    if (plan && !lyrics.get().isEditingLyrics) lyrics.set({ ...plan, isPrompterScrolling: false });
  }

  async function saveLyrics(plainText: string) {
    const state = lyrics.get();
    if (!state.isEditingLyrics || state.isSavingLyrics) return;
    lyrics.set({ isSavingLyrics: true });
    const outcome = await saveEditedLyrics({
      state, plainText, translations: view().translations, lock: libraryLock,
      alert: (body) => { message(body).catch((e: unknown) => console.error('Message box failed:', e)); },
    });
    if (outcome.kind === 'unchanged') {
      lyrics.set({ ...CLOSED_EDITOR });
      dom.mainPanel()?.focus();
      return;
    }
    if (outcome.kind !== 'saved') {
      lyrics.set({ isSavingLyrics: false });
      return;
    }
    const { file, text } = outcome;
    // The selection and the locked item are paths: they find the new text in the tree.
    library.set((s) => ({ lyricsTree: withNodeContent(s.lyricsTree, file, text) }));
    const source = view().lyricsSourceItem;
    const lib = library.get();
    const sourceFile = source?.type === 'file' && source.path ? lyricsPathFor(source, lib.mode, lib.linkMap) : null;
    if (sourceFile && samePath(sourceFile, file)) lyrics.set({ lyricsToDisplay: textToDisplay(text) });
    lyrics.set({ ...CLOSED_EDITOR });
    dom.mainPanel()?.focus();
  }

  // ---- the handlers, one map per feature ------------------------------------------------------
  const libraryHandlers: HandlerMap<'changeMode' | 'selectItem' | 'setSelection' | 'toggleFolder' | 'listStep'
    | 'showSmartFolderFiles' | 'goToSongFolder' | 'goToNowPlaying' | 'toggleLeftPanel' | 'chooseLibraryRoot' | 'linkLyrics'
    | 'setLinkMap' | 'focusPanel' | 'focusLyricsView' | 'focusListRow' | 'focusList' | 'saveFileInfo' | 'backup'
    | 'closeFolderPicker'> = {
    changeMode: (c) => changeMode(c.mode),
    selectItem: (c) => selectItem(c.item, c.options),
    setSelection: (c) => setSelection(c.item),
    toggleFolder: (c) => library.set((s) => ({ openFolders: toggleOpenFolder(s.openFolders, c.path) })),
    listStep: (c) => listStep(c.step),
    showSmartFolderFiles: (c) => {
      const folder = findNodeByPath(view().sortedFullTree, c.path);
      if (folder) showSmartLevel({ view: 'files', folderPath: folder.path });
    },
    goToSongFolder: (c) => goToSongFolder(c.item),
    goToNowPlaying: () => goToNowPlaying(),
    toggleLeftPanel: () => library.set((s) => {
      if (policy.leftPanelFlag === 'perMode') return { leftPanelVisible: { ...s.leftPanelVisible, [s.mode]: !s.leftPanelVisible[s.mode] } };
      const shown = !s.leftPanelVisible.lyrics;
      return { leftPanelVisible: { lyrics: shown, infra: shown } };
    }),
    chooseLibraryRoot: () => { void chooseRoot(); },
    linkLyrics: () => { void linkLyrics(); },
    setLinkMap: (c) => library.set({ linkMap: c.map }),
    focusPanel: (c) => library.set({ focusedPanel: c.panel }),
    focusLyricsView: () => dom.songView()?.focus(),
    focusListRow: (c) => focusListRow(dom.scrollContainer(), c.path),
    focusList: () => dom.scrollContainer()?.focus(),
    closeFolderPicker: () => {},
    saveFileInfo: (c) => { void saveFileInfo(fileInfos, c.path, c.info); },
    backup: () => { void handleBackup({ translations: view().translations }); },
  };

  const searchHandlers: HandlerMap<'toggleSearch' | 'typeSearch' | 'commitSearch' | 'commitTypedSearch' | 'endSearch' | 'toggleFilter'
    | 'applyFilter' | 'endFilter' | 'closeSearchPanel'> = {
    toggleSearch: () => toggleSearch(),
    typeSearch: (c) => search.set({ searchInput: c.text }),
    commitSearch: () => commitSearch(),
    commitTypedSearch: (c) => {
      if (!c.text.trim()) return;
      search.set({ searchInput: c.text, isFilterActive: false });
      commitSearch();
    },
    endSearch: () => endSearchOrFilter(),
    toggleFilter: () => toggleFilter(),
    applyFilter: (c) => applyFilter(c.criteria),
    endFilter: () => endSearchOrFilter(),
    closeSearchPanel: () => search.set({ isSearchPanelOpen: false }),
  };

  const overlayHandlers: HandlerMap<'togglePanel' | 'closePanel' | 'openModal' | 'closeModal' | 'setLanguageMenuOpen'
    | 'minimizeWindow' | 'closeWindow'> = {
    togglePanel: (c) => overlays.set((o) => ({ panel: toggledPanel(o.panel, c.panel, undefined, policy.panelAfterToggle) })),
    closePanel: () => overlays.set({ panel: null }),
    openModal: (c) => openModal(c.modal),
    closeModal: () => closeModal(),
    setLanguageMenuOpen: (c) => overlays.set((o) => ({ isLanguageMenuOpen: c.open === 'toggle' ? !o.isLanguageMenuOpen : c.open })),
    minimizeWindow: () => { minimizeWindow().catch((e: unknown) => console.error('minimize failed:', e)); },
    closeWindow: () => { closeWindow().catch((e: unknown) => console.error('close failed:', e)); },
  };

  const settingsHandlers: HandlerMap<'saveSettings' | 'applyDefaultSettings' | 'resetAllData' | 'setLanguage'> = {
    saveSettings: (c) => { void saveSettingsRecord(c.settings); },
    applyDefaultSettings: () => applyDefaultSettings(policy.defaultSettings,
      { setSettings: setSettingsInForce, storage: localStorage, storageKey: SETTINGS_STORAGE_KEY }),
    resetAllData: () => { void resetData(); },
    setLanguage: (c) => settings.set({ lang: c.lang }),
  };

  const lyricsHandlers: HandlerMap<'editLyrics' | 'saveLyrics' | 'cancelEditLyrics' | 'scrollLyrics' | 'resetPrompter'
    | 'togglePrompter' | 'finishPrompter' | 'setPrompterSpeed' | 'showPrompterSpeedIndicator'> = {
    editLyrics: () => { void openEditor(); },
    saveLyrics: (c) => { void saveLyrics(c.plainText); },
    cancelEditLyrics: () => lyrics.set({ ...CLOSED_EDITOR }),
    scrollLyrics: (c) => scrollLyrics(c),
    resetPrompter: () => resetPrompter(),
    togglePrompter: () => lyrics.set((s) => ({ isPrompterScrolling: !s.isPrompterScrolling })),
    finishPrompter: () => lyrics.set({ isPrompterScrolling: false }),
    setPrompterSpeed: (c) => settings.set((s) => ({ settings: { ...s.settings, prompterSpeed: c.speed } })),
    showPrompterSpeedIndicator: () => flash('prompter'),
  };

  const playbackHandlers: HandlerMap<'playPause' | 'seek' | 'setVolume' | 'transpose' | 'setPlaybackRate' | 'showSpeedIndicator'
    | 'restartSong' | 'setEq' | 'saveEq' | 'setAutoPlay' | 'startAutoPlay' | 'setAutoPlayMode' | 'stopAutoPlay' | 'openVolumeAdjuster'
    | 'closeVolumeAdjuster' | 'selectAdjusterRow' | 'volumeAdjuster' | 'scrollAdjusterRowIntoView'> = {
    playPause: (c) => playPause(c.item),
    seek: (c) => transport.seek(c.percent),
    setVolume: (c) => transport.setVolume(c.volume),
    transpose: (c) => {
      // Past the layout's range nothing changes.
      if (nextTranspose(transport.get().currentTranspose, c.delta, policy.transposeRange) !== null) transport.transpose(c.delta);
    },
    setPlaybackRate: (c) => {
      transport.setPlaybackRate(c.rate);
      if (policy.rateChangeShowsIndicator) flash('speed');
    },
    showSpeedIndicator: () => flash('speed'),
    restartSong: () => transport.restart(),
    setEq: (c) => transport.setEq(c.key, c.value),
    saveEq: () => saveEq(),
    setAutoPlay: (c) => autoPlay.toggle(c.on),
    // Running in this kind it stops and reveals the song; running in the other it starts again in this one.
    startAutoPlay: (c) => {
      const ap = stores.autoPlay.get();
      if (!ap.autoPlay) autoPlay.toggle(true, { directPlay: true, targetMode: c.kind });
      else if (ap.autoPlayMode === c.kind) autoPlay.stop(true);
      else autoPlay.restart(c.kind);
    },
    setAutoPlayMode: (c) => stores.autoPlay.set({ autoPlayMode: c.mode }),
    stopAutoPlay: () => autoPlay.stop(true),
    openVolumeAdjuster: (c) => openAdjuster(c.folderName, c.queue),
    closeVolumeAdjuster: () => adjuster.close(),
    selectAdjusterRow: (c) => adjuster.selectRow(c.item),
    volumeAdjuster: ({ action }) => {
      if (action.type === 'playRow') playPause(action.item);
      else if (action.type === 'setPlaybackRate') transport.setPlaybackRate(action.rate);
      else void adjuster.run(action);
    },
    scrollAdjusterRowIntoView: (c) => scrollAdjusterRow(c.path),
  };

  const extraSoundHandlers: HandlerMap<'toggleExtraSound' | 'extraSounds' | 'openSoundEditor' | 'closeSoundEditor'> = {
    toggleExtraSound: (c) => { void extraSounds?.run({ type: 'toggle', slot: c.slot }); },
    extraSounds: (c) => {
      if (c.action.type === 'openEditor') { overlays.set({ soundEditorSlot: c.action.slot }); return; }
      void extraSounds?.run(c.action);
      // A successful editor save closes the editor.
      if (c.action.type === 'saveEditor') overlays.set({ soundEditorSlot: null });
    },
    openSoundEditor: (c) => overlays.set({ soundEditorSlot: c.slot }),
    closeSoundEditor: () => overlays.set({ soundEditorSlot: null }),
  };

  const timingHandlers: HandlerMap<'after'> = {
    after: (c) => { setTimeout(() => dispatch(c.command), c.ms); },
  };

  const handlers: Handlers = {
    ...timingHandlers, ...libraryHandlers, ...searchHandlers, ...overlayHandlers, ...settingsHandlers, ...lyricsHandlers, ...playbackHandlers,
    ...extraSoundHandlers, ...parts.handlers,
  };

  // The one dispatcher: every intent of a key, a button, a panel or the start-up.
  function dispatch(command: Command): void {
    (handlers[command.type] as (c: Command) => void)(command);
  }

  // Not awaited: the user is told while the rest goes on.
  function tellPlayFailed(item: LibraryNode) {
    message(`${text(view().translations, 'song_play_failed', 'The song could not be played.')}\n${item.name}`, { kind: 'error' })
      .catch((e: unknown) => console.error('Message box failed:', e));
  }

  return {
    // One gate per mode: every read of a tree, whoever starts it, and the newest wins.
    readGate,
    stores, policy, dom, view, keyState, dispatch, selectPath, showSmartLevel, setSettingsInForce, extraSoundItemPath, loadTree, goToNowPlaying, measureTempo, autoPlay, adjuster,
    elements, resetCrossfade,
    dispose: () => {
      clearTimeout(timers.speed); clearTimeout(timers.prompter);
    },
    // Leaving the layout stops the song; the transport itself stays usable (a remount reuses it).
    stop: () => transport.load(null),
  };
}
