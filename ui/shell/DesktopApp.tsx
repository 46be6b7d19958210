// The desktop layout's main component: it owns the state more than one panel needs
// and runs the start-up steps in their order. Panels of later work (lyrics, playback,
// extra sounds, settings window, help book) take their places here as they are built.
import './styles/desktop.css';

import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';

import { chooseStartLanguage, readStoredLanguage, storedLanguageChoice, storeLanguage, textDirection, type LanguageCode } from '../i18n/languages';
import { patchTranslations, text, translationsFor } from '../i18n/translations';
import { DirectoryTree } from '../library/DirectoryTree';
import {
  currentTreeFor, deriveDisplayList, flatListSelectionFix, focusTargetOf, folderOnly, treeSelectionFix,
  type OpenFolders, type SelectOptions, type SmartListView,
} from '../library/libraryLists';
import { chooseLibraryRoot, createLatestReadGate, loadLibraryTree, type LibraryMode } from '../library/libraryReader';
import {
  emptyMemories, libraryOf, MODE_SWITCH_REVEAL_DELAYS_MS, planModeChange, planReveal, rememberSelection,
  rememberSmartView, REVEAL_SCROLL_DELAY_MS, selectsPlayingSongFolder, type ModeMemories, type SmartListState,
} from '../library/modeSwitch';
import {
  applyListStep, applySelectDecision, collapseOrToParent, decideItemSelect, expandOrEnter, setFolderOpen, stepDown,
  stepUp, toggleOpenFolder, type ListContext, type ListStep,
} from '../library/navigation';
import { findListRow, focusListRow, scheduleListFocus, scrollListRowIntoView, wantListRow } from '../library/navigationFocus';
import { createFileInfoStore, connectMirrorRebuild, saveFileInfo as storeFileInfo } from '../library/persistence/fileInfos';
import {
  filterResults, headerInfoLineOf, searchMatches, searchResults, uniqueOptionsOf, type FilterCriteria,
} from '../library/searchFilter';
import { updateMirrorSettings } from '../library/persistence/mirrorQueue';
import { runStartupLoad } from '../library/persistence/startupLoad';
import { storeSortOrders, type LinkMap } from '../library/persistence/storageKeys';
import { applySortOrders, type SortOrders } from '../library/sortOrders';
import { AutoLinkSection } from '../library/links/AutoLinkSection';
import { runStartupRelink } from '../library/links/autoLink';
import { handleLinkLyrics as linkLyricsByHand } from '../library/links/manualLink';
import { FileInfoPanel } from '../library/panels/FileInfoPanel';
import { FilterPanel } from '../library/panels/FilterPanel';
import { LyricsPanel } from '../lyrics/LyricsPanel';
import { PlayerBar } from '../playback/PlayerBar';
import { analyzeBpm, formatBpm } from '../playback/tempoDetection';
import { startAudioLibrary } from '../playback/audioLib';
import { formatSpeed } from '../playback/playbackRules';
import { useDecks } from '../playback/useDecks';
import { lyricsSourceOf, readLyricsForItem, textToDisplay } from '../lyrics/lyricsLoading';
import { usePrompterScroll } from '../lyrics/prompter';
import { DEFAULT_SETTINGS, type Settings } from '../settings/settingsRecord';
import { applyThemeVariables } from '../settings/theme';
import { isLyricsPath } from './constants';
import { findNodeByPath } from './helpers';
import {
  clearHeldKeys, decideKeyDown, decideKeyUp, focusKindOf, type HandlerName, type HeldKeys, type KeyAction, type KeyFocus,
  type KeyState,
} from './keyboardMap';
import { DesktopHeader } from './DesktopHeader';
import type { FileInfo, LibraryNode } from './libraryTypes';
import { closeWindow, locale, minimizeWindow } from './host';
import { scheduleSplashRemoval } from './splash';

patchTranslations();

const report = (what: string) => (e: unknown) => console.error(what, e);

export function DesktopApp() {
  // ---- frame ---------------------------------------------------------------------------
  const [lang, setLang] = useState<LanguageCode>('en');
  const translations = useMemo(() => translationsFor(lang, 'desktop'), [lang]);
  const translationsRef = useRef(translations);
  translationsRef.current = translations;
  const [isLyricsLeftPanelVisible, setLyricsLeftPanelVisible] = useState(true);
  const [isInfraLeftPanelVisible, setInfraLeftPanelVisible] = useState(true);
  const [isLanguageMenuOpen, setLanguageMenuOpen] = useState(false);
  const [showSettings, setShowSettings] = useState(false);
  const [showHelp, setShowHelp] = useState(false);
  const mainPanelRef = useRef<HTMLElement>(null);
  const settingsReturnFocusRef = useRef<Element | null>(null);
  const [settings, setSettings] = useState<Settings>(DEFAULT_SETTINGS);

  // ---- library -----------------------------------------------------------------------------
  const [lyricsTree, setLyricsTree] = useState<LibraryNode[]>([]);
  const [infraTree, setInfraTree] = useState<LibraryNode[]>([]);
  const [isLoadingFolder, setIsLoadingFolder] = useState(false);
  const [mode, setMode] = useState<LibraryMode>('lyrics');
  const [selectedItem, setSelectedItem] = useState<LibraryNode | null>(null);
  const [openFolders, setOpenFolders] = useState<OpenFolders>({});
  const [focusRestoreTick, setFocusRestoreTick] = useState(0);
  const [focusedPanel, setFocusedPanel] = useState<'left' | 'right'>('left');
  const [smartListView, setSmartListView] = useState<SmartListView>('folders');
  const [smartListFolder, setSmartListFolder] = useState<LibraryNode | null>(null);
  const [infraLyricsMap, setInfraLyricsMapState] = useState<LinkMap>({});
  // Every way of linking merges into the map in force when it stores; the ref changes with the state.
  const linkMapRef = useRef<LinkMap>({});
  const setInfraLyricsMap = useCallback((map: LinkMap) => { linkMapRef.current = map; setInfraLyricsMapState(map); }, []);
  const getLinkMap = useCallback(() => linkMapRef.current, []);
  const [sortOrders, setSortOrders] = useState<SortOrders>({});
  // File infos live in a store so two saves in one turn both survive.
  const fileInfoStore = useMemo(() => createFileInfoStore(), []);
  const fileInfos = useSyncExternalStore(fileInfoStore.subscribe, fileInfoStore.get);
  const uniqueOptions = useMemo(() => uniqueOptionsOf(fileInfos), [fileInfos]);
  const saveFileInfo = useCallback((path: string, info: FileInfo) => { void storeFileInfo(fileInfoStore, path, info); }, [fileInfoStore]);
  const [memories, setMemories] = useState<ModeMemories>(emptyMemories);
  const pendingRevealRef = useRef<LibraryNode | null>(null);
  const [lockedLyricsItem, setLockedLyricsItem] = useState<LibraryNode | null>(null);
  const lockedRef = useRef<LibraryNode | null>(null);
  lockedRef.current = lockedLyricsItem;
  const [lyricsToDisplay, setLyricsToDisplay] = useState<string | null>(null);
  const [isPrompterScrolling, setPrompterScrolling] = useState(false);
  const [isPrompterSpeedIndicatorVisible, setPrompterSpeedIndicatorVisible] = useState(false);
  const prompterIndicatorTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const songViewRef = useRef<HTMLDivElement>(null);
  const scrollContainerRef = useRef<HTMLDivElement>(null);
  const readGate = useRef(createLatestReadGate());

  const [searchInput, setSearchInput] = useState('');
  const [committedSearch, setCommittedSearch] = useState('');
  const [isSearchPanelOpen, setSearchPanelOpen] = useState(false);
  const [isFilterActive, setFilterActive] = useState(false);
  const [isFiltering, setFiltering] = useState(false);
  const [filterCriteria, setFilterCriteria] = useState<FilterCriteria>({});
  const [isInfoPanelOpen, setInfoPanelOpen] = useState(false);
  const searchInputRef = useRef<HTMLInputElement>(null);
  const isSearchOrFilterActive = committedSearch.trim() !== '' || isFilterActive;

  // Decks, the page audio graph and the now-playing song; transposition and crossfades build on them.
  const fileInfosRef = useRef(fileInfos);
  fileInfosRef.current = fileInfos;
  // A song without a measured tempo (nor an older tempo with a point) is measured once in the background.
  const measureTempo = useCallback((item: LibraryNode) => {
    const info = fileInfosRef.current[item.path];
    if (info?.bpm || info?.tempo?.includes('.')) return;
    void analyzeBpm(item.path).then((bpm) => {
      const text = bpm === null ? undefined : formatBpm(bpm);
      if (text) saveFileInfo(item.path, { ...fileInfosRef.current[item.path], bpm: text });
    }).catch((e: unknown) => console.error('[Auto BPM Sync Engine] Error running background song analysis:', e));
  }, [saveFileInfo]);
  const decks = useDecks({ fileInfos, onPause: () => setLockedLyricsItem(null), onLoaded: measureTempo });
  const { nowPlayingItem, isPlaying, setNowPlayingItem } = decks;
  const [autoPlay] = useState(false);
  const [isVolumeAdjusterOpen] = useState(false);
  const playingItem = isPlaying ? nowPlayingItem : null;

  const isLeftPanelVisible = mode === 'lyrics' ? isLyricsLeftPanelVisible : isInfraLeftPanelVisible;
  const currentTree = currentTreeFor(mode, lyricsTree, infraTree);
  const sortedFullTree = useMemo(() => applySortOrders(currentTree, sortOrders), [currentTree, sortOrders]);
  const folderOnlyTree = useMemo(() => folderOnly(sortedFullTree), [sortedFullTree]);
  // Each list is made only while it is the one in force, so a newly read tree is drawn without them.
  const searchList = useMemo(() => (committedSearch.trim() ? searchResults(committedSearch, lyricsTree, infraTree) : undefined),
    [committedSearch, lyricsTree, infraTree]);
  const filterList = useMemo(() => (isFilterActive ? filterResults(filterCriteria, lyricsTree, infraTree, fileInfos) : undefined),
    [isFilterActive, filterCriteria, lyricsTree, infraTree, fileInfos]);
  const display = deriveDisplayList({
    committedSearch, isSearchPanelOpen, isFilterActive, listViewMode: settings.listViewMode,
    smartListView, smartListFolder, sortedFullTree, folderOnlyTree, searchResults: searchList, filterResults: filterList,
  });
  const smartView = settings.listViewMode === 'smart';

  const setTree = useCallback((m: LibraryMode, tree: LibraryNode[]) => (m === 'lyrics' ? setLyricsTree : setInfraTree)(tree), []);
  const loadTree = useCallback((m: LibraryMode) => loadLibraryTree(m, { gate: readGate.current, setTree }), [setTree]);
  const showSmart = useCallback((s: SmartListState) => { setSmartListView(s.view); setSmartListFolder(s.folder); }, []);

  // ---- selection and mode ------------------------------------------------------------------------
  const snapshot = { mode, selectedItem, memories, smartListView, smartListFolder, lyricsTree, infraTree, sortedFullTree,
    isSearchOrFilterActive, isFilterActive, isPlaying, playingItem, smartView, isSearchPanelOpen, committedSearch,
    isFiltering, searchInput };
  const latest = useRef(snapshot);
  latest.current = snapshot;

  const scrollRowToMiddle = useCallback((path: string) => scrollListRowIntoView(scrollContainerRef.current, path, 'center'), []);

  const handleModeChange = useCallback((newMode: LibraryMode, callerChoosesSelection = false) => {
    const s = latest.current;
    const plan = planModeChange({
      newMode, mode: s.mode, callerChoosesSelection, selectedItem: s.selectedItem,
      searchOrFilterInForce: s.isSearchOrFilterActive, smartView: s.smartView,
      current: { view: s.smartListView, folder: s.smartListFolder }, pendingReveal: pendingRevealRef.current,
      playingItem: s.playingItem, memories: s.memories, trees: { lyrics: s.lyricsTree, infra: s.infraTree },
    });
    if (!plan) return;
    setMemories(plan.memories);
    setLockedLyricsItem(null);
    setMode(plan.mode);
    setFocusedPanel('left');
    setSelectedItem(plan.selection);
    if (plan.smart) showSmart(plan.smart);
    if (plan.openFolder) setOpenFolders((o) => setFolderOpen(o, plan.openFolder!, true));
    setFocusRestoreTick((t) => t + 1);
    const target = plan.revealTarget;
    if (target) {
      wantListRow(target.path);  // drawn before the first look, however long its list
      let found = false;
      for (const delay of MODE_SWITCH_REVEAL_DELAYS_MS) {
        setTimeout(() => {
          if (found || !findListRow(scrollContainerRef.current, target.path)) return;
          found = true;
          setSelectedItem(target);
          scrollRowToMiddle(target.path);
        }, delay);
      }
    }
  }, [showSmart, scrollRowToMiddle]);

  const decksRef = useRef(decks);
  decksRef.current = decks;
  // Start, pause, resume, or another song (crossfades and the transposed path arrive with their own work).
  const handlePlayPause = useCallback((item?: LibraryNode) => {
    void startAudioLibrary().catch((e: unknown) => console.warn('The audio library did not start:', e));
    const d = decksRef.current;
    const s = latest.current;
    if (!item || item.path === d.nowPlayingItem?.path) {
      if (d.isPlaying) { d.pause(); setLockedLyricsItem(null); return; }
      if (d.nowPlayingItem) { d.play(); setLockedLyricsItem(d.nowPlayingItem); return; }
    }
    const target = item ?? (s.mode === 'infra' && s.selectedItem?.type === 'file' ? s.selectedItem : null);
    if (!target) return;
    d.setNowPlayingItem(target);
    setLockedLyricsItem(target);
  }, []);

  const handleItemSelect = useCallback((item: LibraryNode | null, options: SelectOptions = {}) => {
    const s = latest.current;
    applySelectDecision(decideItemSelect(item, options, {
      mode: s.mode, selectedItem: s.selectedItem, isFilterActive: s.isFilterActive, isPlaying: s.isPlaying,
    }), { handleModeChange, setSelectedItem, setLockedLyricsItem, handlePlayPause });
  }, [handleModeChange, handlePlayPause]);

  const revealItemInList = useCallback((item: LibraryNode) => {
    if (!item.path) return;
    const s = latest.current;
    const plan = planReveal(item, s.sortedFullTree, s.smartView);
    if (plan.openFolder) setOpenFolders((o) => setFolderOpen(o, plan.openFolder!, true));
    if (plan.smart) showSmart(plan.smart);
    handleItemSelect(item, { preventPlayback: true });
    setTimeout(() => scrollRowToMiddle(item.path), REVEAL_SCROLL_DELAY_MS);
  }, [handleItemSelect, showSmart, scrollRowToMiddle]);

  const handleGoToSongFolder = useCallback((item: LibraryNode, callerChoosesSelection = false) => {
    if (!item.path) return;
    const library = libraryOf(item.path);
    if (library === latest.current.mode) return revealItemInList(item);
    pendingRevealRef.current = item;
    handleModeChange(library, callerChoosesSelection);
  }, [handleModeChange, revealItemInList]);

  const handleGoToNowPlaying = useCallback(() => {
    const s = latest.current;
    if (s.playingItem) handleGoToSongFolder(s.playingItem);
  }, [handleGoToSongFolder]);

  // ---- search and filter ----------------------------------------------------------------------------
  const lockPlayingSong = useCallback(() => {
    const s = latest.current;
    if (s.playingItem) setLockedLyricsItem(s.playingItem);
  }, []);

  const handleEndSearchOrFilter = useCallback(() => {
    (document.activeElement as HTMLElement | null)?.blur?.();
    setFocusedPanel('left');
    setSearchInput('');
    setCommittedSearch('');
    setSearchPanelOpen(false);
    setFiltering(false);
    setFilterActive(false);
    setFilterCriteria({});
    setSmartListView('folders');
    setSmartListFolder(null);
    setOpenFolders({});
    setMemories((m) => ({ ...m, searchSelectionMemory: { lyrics: null, infra: null },
      smart: { lyrics: { view: 'folders', folder: null }, infra: { view: 'folders', folder: null } } }));
    const s = latest.current;
    const selection = s.selectedItem;
    const target = selection?.type === 'file' && isLyricsPath(selection.path) ? selection
      : lockedRef.current ?? (s.mode === 'lyrics' ? s.memories.lastLyricsItem : s.memories.lastInfraItem);
    if (target) {
      setSelectedItem(target);
      handleGoToSongFolder(target, true);
    } else {
      setSelectedItem(s.sortedFullTree.find((n) => n.type === 'folder') ?? s.sortedFullTree[0] ?? null);
    }
    setFocusRestoreTick((t) => t + 1);
  }, [handleGoToSongFolder]);

  const handleToggleSearchPanel = useCallback(() => {
    if (latest.current.isSearchPanelOpen || latest.current.committedSearch !== '') return handleEndSearchOrFilter();
    (document.activeElement as HTMLElement | null)?.blur?.();
    setSearchPanelOpen(true);
    lockPlayingSong();
  }, [handleEndSearchOrFilter, lockPlayingSong]);

  const commitSearch = useCallback(() => {
    const typed = latest.current.searchInput;
    setCommittedSearch(typed);
    if (typed.trim()) {
      const first = searchMatches(latest.current.sortedFullTree, typed)[0];
      if (first) handleItemSelect(first, { preventModeSwitch: true });
    }
    setSearchPanelOpen(false);
    searchInputRef.current?.blur();
    mainPanelRef.current?.focus();
  }, [handleItemSelect]);

  const handleToggleFilterPanel = useCallback(() => {
    if (latest.current.isFiltering || latest.current.isFilterActive) return handleEndSearchOrFilter();
    setInfoPanelOpen(false);
    setFiltering(true);
    lockPlayingSong();
  }, [handleEndSearchOrFilter, lockPlayingSong]);

  const handleApplyFilter = useCallback((criteria: FilterCriteria) => {
    lockPlayingSong();
    setFilterCriteria(criteria);
    setFilterActive(true);
    setFiltering(false);
    setSearchPanelOpen(false);
    setSmartListView('folders');
    setSmartListFolder(null);
  }, [lockPlayingSong]);

  const toggleFolder = useCallback((path: string) => setOpenFolders((o) => toggleOpenFolder(o, path)), []);
  const toggleLeftPanel = useCallback(() => {
    (latest.current.mode === 'lyrics' ? setLyricsLeftPanelVisible : setInfraLeftPanelVisible)((v) => !v);
  }, []);

  const handleSelectMainFolder = useCallback(() => {
    const m = latest.current.mode;
    void chooseLibraryRoot({
      mode: m, translations, setIsLoadingFolder, updateMirrorSettings,
      clearTree: (which) => setTree(which, []),
      clearSelection: () => { setSelectedItem(null); setNowPlayingItem(null); setLockedLyricsItem(null); },
      loadLibraryTree: loadTree,
    });
  }, [translations, setTree, loadTree]);

  // ---- start-up steps, in their order ------------------------------------------------------------
  // Steps of later work keep their places below as marked placeholders.
  // [placeholder] step 1, extra-sound players: arrive with the extra sounds.
  useEffect(() => {  // step 2, splash fade
    return scheduleSplashRemoval();
  }, []);

  const songsTreeShown = infraTree.length > 0;
  useEffect(() => {  // step 3, start-up re-link: adds links only for songs that have none
    void runStartupRelink({ getLinkMap, setInfraLyricsMap });
  }, [songsTreeShown, getLinkMap, setInfraLyricsMap]);
  // [placeholder] step 4, crossfade reset hook: arrives with crossfades.
  // [placeholder] step 5, extra-sound element listeners: arrive with the extra sounds.
  useEffect(() => {  // step 6, interface language: the stored choice, else the system locale
    let live = true;
    const stored = readStoredLanguage();
    const known = storedLanguageChoice(stored);
    const choose = (systemLocale: string | null) => { if (live) setLang(chooseStartLanguage(stored, systemLocale)); };
    if (known) setLang(known);
    else locale().then(choose, () => choose(null));
    return () => { live = false; };
  }, []);

  useEffect(() => storeLanguage(lang), [lang]);  // step 7

  // [placeholder] step 8, help at start (unless lyrova-show-help-on-startup is "false"): arrives with the help
  // book. Opening it now would only block the keys behind a book that is not drawn.

  // Step 9, the language menu's outside-press listener, lives in LanguageMenu.
  useEffect(() => {  // remember the smart view of each mode
    if (smartView) setMemories((m) => rememberSmartView(m, mode, { view: smartListView, folder: smartListFolder }));
  }, [smartView, smartListView, smartListFolder, mode]);

  useEffect(() => {  // step 10, start-up load: mirror files and stored state, then both trees at once
    let live = true;
    connectMirrorRebuild(fileInfoStore);
    void runStartupLoad().then((r) => {
      if (!live) return;
      setInfraLyricsMap(r.infraLyricsMap);
      fileInfoStore.set(r.fileInfos);
      setSettings(r.settings);
      setSortOrders(r.sortOrders);
      void loadTree('lyrics');
      void loadTree('infra');
    });
    return () => { live = false; };
  }, [fileInfoStore, loadTree, setInfraLyricsMap]);

  useEffect(() => { storeSortOrders(sortOrders); }, [sortOrders]);

  useEffect(() => applyThemeVariables(settings, isLeftPanelVisible), [settings, isLeftPanelVisible]);  // step 11

  const lyricsSourceItem = lyricsSourceOf({ isFilterActive, selectedItem, lockedLyricsItem });
  useEffect(() => {  // the shown lyrics: only the newest read sets them; new text starts at the top
    let newest = true;
    void readLyricsForItem(lyricsSourceItem, mode, infraLyricsMap, translations).then((lyrics) => {
      if (!newest) return;
      setLyricsToDisplay(textToDisplay(lyrics));
      songViewRef.current?.scrollTo?.({ top: 0 });
    });
    return () => { newest = false; };
  }, [lyricsSourceItem, mode, infraLyricsMap, translations]);

  useEffect(() => {  // remember the selection of each mode, and of a search or filter
    setMemories((m) => rememberSelection(m, { mode, selectedItem, searchOrFilterInForce: isSearchOrFilterActive, currentTree }));
  }, [mode, selectedItem, isSearchOrFilterActive, currentTree]);

  useEffect(() => {  // the selected row takes the focus after a mode switch
    if (focusRestoreTick === 0 || isSearchPanelOpen) return;
    return scheduleListFocus({
      container: () => scrollContainerRef.current,
      targetPath: focusTargetOf(latest.current.selectedItem, latest.current.sortedFullTree)?.path ?? null,
      mainPanel: () => mainPanelRef.current,
    });
  }, [focusRestoreTick, isSearchPanelOpen]);

  useEffect(() => {  // a pending reveal is shown once the switched mode has a selection
    if (!pendingRevealRef.current || !selectedItem) return;
    const item = pendingRevealRef.current;
    pendingRevealRef.current = null;
    revealItemInList(item);
  }, [mode, selectedItem, revealItemInList]);

  useEffect(() => {  // the first result becomes the selection, only when the search or filter itself changes
    const list = committedSearch.trim() ? searchList : isFilterActive ? filterList : null;
    if (list && list.items.length) handleItemSelect(list.items[0], { preventModeSwitch: true, preventPlayback: true });
  }, [committedSearch, isFilterActive, filterCriteria]);

  useEffect(() => {  // the open search box keeps the focus in its input
    if (!isSearchPanelOpen) return;
    const focus = () => { if (document.activeElement !== searchInputRef.current) searchInputRef.current?.focus(); };
    focus();
    const timers = [50, 100, 150, 300, 600].map((ms) => setTimeout(focus, ms));
    return () => timers.forEach(clearTimeout);
  }, [isSearchPanelOpen]);

  const previousSelectedRef = useRef<LibraryNode | null>(null);
  useEffect(() => {  // selecting the playing song's folder reveals the song
    const previous = previousSelectedRef.current;
    previousSelectedRef.current = selectedItem;
    if (selectsPlayingSongFolder(previous, selectedItem, playingItem, autoPlay)) handleGoToNowPlaying();
  }, [selectedItem, playingItem, autoPlay, handleGoToNowPlaying]);

  useEffect(() => {  // keep the selection inside the tree
    const fix = treeSelectionFix({ selectedItem, currentTree, isSearchPanelOpen, committedSearch, isFilterActive, isFiltering });
    if (fix !== undefined) setSelectedItem(fix);
  }, [selectedItem, currentTree, isSearchPanelOpen, committedSearch, isFilterActive, isFiltering]);

  useEffect(() => {  // keep the selection on a flat list
    const call = flatListSelectionFix({ isFlatList: display.isFlatList, displayItems: display.items, selectedItem, lockedLyricsItem, isPlaying });
    if (call) handleItemSelect(call.item, call.options);
  }, [display.isFlatList, display.items, selectedItem, lockedLyricsItem, isPlaying, handleItemSelect]);

  // [placeholder] step 12, now-playing loader: arrives with playback.
  // [placeholder] step 13, deck events: arrive with playback.
  // [placeholder] step 14, page audio graph: arrives with playback.

  // ---- prompter ---------------------------------------------------------------------------------
  const finishPrompter = useCallback(() => setPrompterScrolling(false), []);
  usePrompterScroll({ viewRef: songViewRef, enabled: settings.prompterEnabled, speed: settings.prompterSpeed,
    scrolling: isPrompterScrolling, lyrics: lyricsToDisplay, onFinished: finishPrompter });
  useEffect(() => {  // new lyrics start at the top with the prompter stopped
    const timer = setTimeout(() => {
      if (songViewRef.current) songViewRef.current.scrollTop = 0;
      setPrompterScrolling(false);
    }, 0);
    return () => clearTimeout(timer);
  }, [lyricsToDisplay]);
  const [isSpeedIndicatorVisible, setSpeedIndicatorVisible] = useState(false);
  const speedIndicatorTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const showSpeedIndicator = useCallback(() => {
    setSpeedIndicatorVisible(true);
    clearTimeout(speedIndicatorTimer.current);
    speedIndicatorTimer.current = setTimeout(() => setSpeedIndicatorVisible(false), 4000);
  }, []);
  useEffect(() => () => { clearTimeout(speedIndicatorTimer.current); clearTimeout(prompterIndicatorTimer.current); }, []);
  const showPrompterSpeedIndicator = useCallback(() => {
    setPrompterSpeedIndicatorVisible(true);
    clearTimeout(prompterIndicatorTimer.current);
    prompterIndicatorTimer.current = setTimeout(() => setPrompterSpeedIndicatorVisible(false), 4000);
  }, []);

  // ---- keyboard map (step 15) -----------------------------------------------------------------------
  const heldRef = useRef<HeldKeys>(clearHeldKeys());
  const keyStateRef = useRef<KeyState | null>(null);
  keyStateRef.current = {
    mode, prompterEnabled: settings.prompterEnabled, prompterSpeed: settings.prompterSpeed, listViewMode: settings.listViewMode,
    showSettings, showHelp, isEditingLyrics: false, selectedItem, sortedFullTree, openFolders, smartListView, focusedPanel,
    committedSearch, isSearchPanelOpen, isFiltering, isFilterActive, isInfoPanelOpen, isEqPanelOpen: false,
    isExtraSoundsPanelOpen: false, nowPlayingItem, isPlaying, userVolume: decks.userVolume, currentTranspose: decks.currentTranspose,
    playbackRate: decks.playbackRate,
    autoPlay, autoPlayMode: 'list', isCrossfading: false, isVolumeAdjusterOpen, analysisMode: 'list',
    volumeAnalysisQueue: [], volumeAdjusterSelectedItem: null, isPrompterScrolling, held: heldRef.current,
  };
  const displayRef = useRef(display);
  displayRef.current = display;

  const runKeyActions = useCallback((actions: readonly KeyAction[]) => {
    const s = latest.current;
    const listStep = (step: (c: ListContext) => ListStep) => {
      const d = displayRef.current;
      applyListStep(step({ displayItems: d.items, isFlatList: d.isFlatList, source: d.source, selectedItem: s.selectedItem,
        openFolders: keyStateRef.current!.openFolders, sortedFullTree: s.sortedFullTree, smartListFolder: s.smartListFolder,
        nowPlayingItem: keyStateRef.current!.nowPlayingItem }),
      { onItemSelect: handleItemSelect, setOpenFolders, setSmartListView, setSmartListFolder });
    };
    const handlers: Partial<Record<HandlerName, (...args: never[]) => void>> = {
      handleModeChange: (m: LibraryMode) => handleModeChange(m),
      handleItemSelect: (item: LibraryNode | null, options?: SelectOptions) => handleItemSelect(item, options),
      toggleFolder: (path: string) => toggleFolder(path),
      stepDown: () => listStep(stepDown), stepUp: () => listStep(stepUp),
      expandOrEnter: () => listStep(expandOrEnter), collapseOrToParent: () => listStep(collapseOrToParent),
      handleGoToSongFolder: (item: LibraryNode) => handleGoToSongFolder(item),
      handleGoToNowPlaying: () => handleGoToNowPlaying(),
      handleToggleSearchPanel: () => handleToggleSearchPanel(), handleToggleFilterPanel: () => handleToggleFilterPanel(),
      handleEndSearch: () => handleEndSearchOrFilter(), handleEndFilter: () => handleEndSearchOrFilter(),
      commitSearch: () => commitSearch(),
      handleLinkLyrics: () => {
        void linkLyricsByHand({ selectedItem: s.selectedItem, translations: translationsRef.current, songsTree: s.infraTree,
          getLinkMap, setInfraLyricsMap });
      },
      handlePlayPause: (item?: LibraryNode) => handlePlayPause(item),
      handleVolumeChange: (v: number) => decksRef.current.handleVolumeChange(v),
      setPlaybackRate: (rate: number) => decksRef.current.setPlaybackRate(rate),
      handleTransposeChange: (delta: 1 | -1) => decksRef.current.handleTransposeChange(delta),
      toggleLeftPanel: () => toggleLeftPanel(),
      showPrompterSpeedIndicator: () => showPrompterSpeedIndicator(),
      showSpeedIndicator: () => showSpeedIndicator(),
      // The editor, playback, the equaliser and the extra sounds arrive with their own work.
    };
    const setters: Partial<Record<string, (value: never) => void>> = {
      showHelp: setShowHelp, showSettings: setShowSettings, isInfoPanelOpen: setInfoPanelOpen, isFiltering: setFiltering,
      selectedItem: setSelectedItem, focusedPanel: setFocusedPanel, isPrompterScrolling: setPrompterScrolling,
      prompterSpeed: (speed: number) => setSettings((current) => ({ ...current, prompterSpeed: speed })),
    };
    const view = songViewRef.current;
    for (const a of actions) {
      if (a.type === 'call') (handlers[a.handler] as ((...args: unknown[]) => void) | undefined)?.(...a.args);
      else if (a.type === 'set') (setters[a.name] as ((v: unknown) => void) | undefined)?.(a.value);
      else if (a.type === 'scrollLyrics' && view) {
        if ('by' in a) view.scrollBy({ top: a.by });
        else if ('page' in a) view.scrollBy({ top: a.page * view.clientHeight * 0.9 });
        else view.scrollTo({ top: a.to === 'top' ? 0 : view.scrollHeight });
      } else if (a.type === 'resetPrompter') {
        setPrompterScrolling(false);
        if (view) view.scrollTop = 0;
        const child = view?.firstElementChild as HTMLElement | null | undefined;
        if (child) { child.style.transform = ''; child.style.willChange = ''; child.style.backfaceVisibility = ''; }
      } else if (a.type === 'restartSong') decksRef.current.restart();
      else if (a.type === 'focusLyricsView') view?.focus();
      else if (a.type === 'focusListRow') focusListRow(scrollContainerRef.current, a.path);
      else if (a.type === 'showSmartFolderFiles') {
        const folder = findNodeByPath(s.sortedFullTree, a.path);
        if (folder) { setSmartListView('files'); setSmartListFolder(folder); }
      }
    }
  }, [handleItemSelect, handleModeChange, toggleFolder, handleGoToSongFolder, handleGoToNowPlaying, handleToggleSearchPanel,
    handleToggleFilterPanel, handleEndSearchOrFilter, commitSearch, getLinkMap, setInfraLyricsMap, handlePlayPause,
    toggleLeftPanel, showPrompterSpeedIndicator, showSpeedIndicator]);

  useEffect(() => {
    const focusOf = (e: KeyboardEvent): KeyFocus => {
      const refs = { searchInput: searchInputRef.current, lyricsView: songViewRef.current, mainPanel: mainPanelRef.current };
      return { target: focusKindOf(e.target as Element | null, refs), active: focusKindOf(document.activeElement, refs) };
    };
    const handle = (decide: typeof decideKeyDown) => (e: KeyboardEvent) => {
      const state = keyStateRef.current;
      if (!state) return;
      const decision = decide(e, focusOf(e), state);
      heldRef.current = decision.held;
      if (decision.preventDefault) e.preventDefault();
      runKeyActions(decision.actions);
    };
    const down = handle(decideKeyDown);
    const up = handle(decideKeyUp);
    const blur = () => { heldRef.current = clearHeldKeys(); };
    document.addEventListener('keydown', down, true);
    document.addEventListener('keyup', up, true);
    window.addEventListener('blur', blur);
    return () => {
      document.removeEventListener('keydown', down, true);
      document.removeEventListener('keyup', up, true);
      window.removeEventListener('blur', blur);
    };
  }, [runKeyActions]);

  // ---- frame ------------------------------------------------------------------------------------
  const direction = textDirection(lang);
  return (
    <div className={`dj-app-container${direction === 'rtl' ? ' rtl' : ''}`} dir={direction} data-layout="desktop">
      <audio ref={decks.deck1Ref} hidden preload="auto" />
      <audio ref={decks.deck2Ref} hidden preload="auto" />
      <DesktopHeader
        translations={translations} settings={settings} mode={mode} focusedPanel={focusedPanel}
        isSearchOrFilterActive={isSearchOrFilterActive} onModeChange={(m) => handleModeChange(m)}
        lang={lang} setLang={setLang} isLanguageMenuOpen={isLanguageMenuOpen} setLanguageMenuOpen={setLanguageMenuOpen}
        isSearchPanelOpen={isSearchPanelOpen} searchInput={searchInput} searchInputRef={searchInputRef}
        onSearchInputChange={setSearchInput} onToggleSearchPanel={handleToggleSearchPanel}
        onSearchKey={(key) => { if (key === 'Enter') commitSearch(); else if (key === 'Escape') handleEndSearchOrFilter(); }}
        onToggleFilterPanel={handleToggleFilterPanel}
        onHelp={() => setShowHelp(true)}
        onSettings={() => { settingsReturnFocusRef.current = document.activeElement; setShowSettings(true); }}
        onMinimize={() => { minimizeWindow().catch(report('minimize failed:')); }}
        onClose={() => { closeWindow().catch(report('close failed:')); }}
      />
      <div className="main-content">
        {!isVolumeAdjusterOpen && (
          <aside className="left-panel" style={isLeftPanelVisible ? undefined : { width: 0, overflow: 'hidden', borderRight: 'none' }}>
            <div className="left-panel-header">
              <label className="auto-play-control" htmlFor="autoplay-checkbox">
                {text(translations, 'auto_play')}
                <input id="autoplay-checkbox" type="checkbox" checked={autoPlay} disabled={mode !== 'infra'} onChange={() => {}} />
              </label>
              <button type="button" className="folder-select-btn" onClick={handleSelectMainFolder}>
                <i className="bi bi-folder-plus" />
              </button>
            </div>
            <div className="directory-tree-container" ref={scrollContainerRef}>
              {isLoadingFolder ? (
                <div className="loading-indicator">{text(translations, 'loading_folder')}</div>
              ) : (
                <DirectoryTree
                  directories={display.items} onItemSelect={handleItemSelect} selectedItem={selectedItem} mode={mode}
                  openFolders={openFolders} toggleFolder={toggleFolder} isFlatList={display.isFlatList}
                  listTitle={display.listTitle} translations={translations} infraLyricsMap={infraLyricsMap}
                  isPlaying={isPlaying} nowPlayingItem={nowPlayingItem} autoPlay={autoPlay}
                  listRowHeight={settings.listRowHeight} listFontSize={settings.listFontSize} listIconSize={settings.listIconSize}
                />
              )}
            </div>
          </aside>
        )}
        <div className="content-area-wrapper">
          <div className="top-content-area">
            <main className="main-panel" ref={mainPanelRef} tabIndex={-1}>
              <div className="main-panel-top-section">
                <div className="song-view-container">
                  <LyricsPanel translations={translations} settings={settings} mode={mode}
                    lyricsSourceItem={lyricsSourceItem} lyricsToDisplay={lyricsToDisplay} infraLyricsMap={infraLyricsMap}
                    headerInfoLine={lyricsSourceItem ? headerInfoLineOf(fileInfos[lyricsSourceItem.path], settings.keyboardKey) : null}
                    songViewRef={songViewRef}
                    prompterSpeed={isPrompterSpeedIndicatorVisible ? settings.prompterSpeed : null} />
                  {isSpeedIndicatorVisible && (
                    <div className="playback-speed-indicator">
                      <i className="bi bi-speedometer2" style={{ color: '#00FF66' }} /> {text(translations, 'playback_speed_label')}{' '}
                      <span className="speed-value">{formatSpeed(decks.playbackRate)}</span>
                    </div>
                  )}
                </div>
              </div>
            </main>
            <div className="right-panel-container">
              {isInfoPanelOpen && selectedItem?.type === 'file' && (
                <FileInfoPanel selectedItem={selectedItem} fileInfos={fileInfos} onSave={saveFileInfo}
                  onClose={() => setInfoPanelOpen(false)} translations={translations} uniqueOptions={uniqueOptions} mode={mode} />
              )}
              {isFiltering && (
                <FilterPanel onFilter={handleApplyFilter} onClose={handleEndSearchOrFilter}
                  translations={translations} uniqueOptions={uniqueOptions} />
              )}
            </div>
          </div>
          <div className="main-panel-player-wrapper">
            {(mode === 'infra' || (isSearchOrFilterActive && nowPlayingItem)) && !isVolumeAdjusterOpen && (
              <PlayerBar translations={translations} nowPlayingItem={nowPlayingItem} selectedItem={selectedItem}
                fileInfo={nowPlayingItem ? fileInfos[nowPlayingItem.path] : undefined} isPlaying={isPlaying}
                currentTime={decks.currentTime} duration={decks.duration} progress={decks.progress}
                userVolume={decks.userVolume} currentTranspose={decks.currentTranspose} listAutoPlayRuns={autoPlay}
                onPlayPause={() => handlePlayPause()} onSeek={decks.handleSeek} onVolumeChange={decks.handleVolumeChange}
                onTransposeChange={decks.handleTransposeChange} />
            )}
          </div>
        </div>
      </div>
      {showSettings && (
        // Stands in for the settings window until it is built: only the auto-link section.
        <div className="temporary-settings" role="dialog" style={{ position: 'fixed', inset: 0, zIndex: 1000,
          background: 'rgba(0,0,0,0.6)', display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
          <div style={{ background: 'var(--bg-panel)', color: 'var(--text-primary)', padding: 24, width: 520, border: '1px solid #2a2d40' }}>
            <div style={{ display: 'flex', justifyContent: 'space-between', marginBottom: 12 }}>
              <strong>{text(translations, 'song_lyrics_matching')}</strong>
              <button type="button" className="temporary-settings-close" onClick={() => {
                setShowSettings(false);
                (settingsReturnFocusRef.current as HTMLElement | null)?.focus?.();
              }}>×</button>
            </div>
            <AutoLinkSection translations={translations} infraLyricsMap={infraLyricsMap} setInfraLyricsMap={setInfraLyricsMap}
              getInfraLyricsMap={getLinkMap} infraIconColor={settings.infraIconColor} />
          </div>
        </div>
      )}
      {showHelp && null}
    </div>
  );
}

export default DesktopApp;
