// The desktop key map as a pure decision: key + focus + state in, a list of
// actions out. DesktopApp's listeners carry the actions out; nothing here
// touches the DOM except the focus classifier at the bottom.

import { isAudioPath, isLyricsPath } from '../core/constants';
import type { LibraryNode } from '../core/libraryTypes';

export interface KeyInput {
  key: string;
  code: string;
  altKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  repeat: boolean;
}

// What an element is, as far as the map cares. 'text' covers every input
// except range (check boxes included), text areas and editable content.
export type FocusKind =
  | 'text'
  | 'checkbox'
  | 'searchBox'
  | 'slider'
  | 'dropdown'
  | 'infoPanelSave'
  | 'button'
  | 'list'
  | 'lyricsView'
  | 'mainPanel'
  | 'body'
  | 'other';

export interface KeyFocus {
  // The event's target.
  target: FocusKind;
  // document.activeElement; the prompter keys read this one, not the target.
  active: FocusKind;
}

export interface HeldKeys {
  // Lower-cased key values ("h", "y", "alt", "altgraph").
  pressed: readonly string[];
  aModifierActive: boolean;
  aUsedAsModifier: boolean;
}

export type Mode = 'lyrics' | 'infra';
export type AutoPlayKind = 'list' | 'potbori';

export interface KeyState {
  mode: Mode;
  prompterEnabled: boolean;
  prompterSpeed: number;
  listViewMode: string;
  showSettings: boolean;
  showHelp: boolean;
  isEditingLyrics: boolean;
  selectedItem: LibraryNode | null;
  sortedFullTree: readonly LibraryNode[];
  openFolders: Readonly<Record<string, boolean>>;
  smartListView: 'folders' | 'files';
  focusedPanel: 'left' | 'right';
  committedSearch: string;
  isSearchPanelOpen: boolean;
  isFiltering: boolean;
  isFilterActive: boolean;
  isInfoPanelOpen: boolean;
  isEqPanelOpen: boolean;
  isExtraSoundsPanelOpen: boolean;
  nowPlayingItem: LibraryNode | null;
  isPlaying: boolean;
  userVolume: number;
  currentTranspose: number;
  playbackRate: number;
  autoPlay: boolean;
  autoPlayMode: AutoPlayKind;
  isCrossfading: boolean;
  isVolumeAdjusterOpen: boolean;
  analysisMode: 'list' | 'song';
  volumeAnalysisQueue: readonly LibraryNode[];
  volumeAdjusterSelectedItem: LibraryNode | null;
  isPrompterScrolling: boolean;
  held: HeldKeys;
}

export type HandlerName =
  | 'handleModeChange'
  | 'handleItemSelect'
  | 'toggleFolder'
  | 'stepDown'
  | 'stepUp'
  | 'expandOrEnter'
  | 'collapseOrToParent'
  | 'handleGoToSongFolder'
  | 'handleGoToNowPlaying'
  | 'handleToggleSearchPanel'
  | 'handleToggleFilterPanel'
  | 'handleEndSearch'
  | 'handleEndFilter'
  | 'commitSearch'
  | 'handleLinkLyrics'
  | 'handleEditLyrics'
  | 'handlePlayPause'
  | 'handleVolumeChange'
  | 'handleAutoPlayToggle'
  | 'handleTransposeChange'
  | 'setPlaybackRate'
  | 'toggleExtraSound'
  | 'toggleLeftPanel'
  | 'showSpeedIndicator'
  | 'showPrompterSpeedIndicator';

// State the map writes directly; prompterSpeed goes into the settings in
// force through setSettings, without storing.
export interface SettableState {
  showHelp: boolean;
  showSettings: boolean;
  isInfoPanelOpen: boolean;
  isExtraSoundsPanelOpen: boolean;
  isEqPanelOpen: boolean;
  isFiltering: boolean;
  autoPlay: boolean;
  autoPlayMode: AutoPlayKind;
  selectedItem: LibraryNode | null;
  focusedPanel: 'left' | 'right';
  isPrompterScrolling: boolean;
  prompterSpeed: number;
  isVolumeAdjusterOpen: boolean;
  volumeAdjusterSelectedItem: LibraryNode | null;
  volumeAnalysisQueue: LibraryNode[];
  volumeAdjusterQueueInfo: { name: string };
  isVolumeAdjusterPristine: boolean;
}

export type SetAction = {
  [K in keyof SettableState]: { type: 'set'; name: K; value: SettableState[K] };
}[keyof SettableState];

export type KeyAction =
  | { type: 'call'; handler: HandlerName; args: readonly unknown[] }
  | SetAction
  // by > 0 scrolls down; a page is 90 % of the visible height.
  | { type: 'scrollLyrics'; by: number }
  | { type: 'scrollLyrics'; page: 1 | -1 }
  | { type: 'scrollLyrics'; to: 'top' | 'bottom' }
  // Position 0, stopped, view at top, the content's offset styles removed.
  | { type: 'resetPrompter' }
  // Active deck, or the transport while transposed, back to 0 s.
  | { type: 'restartSong'; transposed: boolean }
  | { type: 'focusLyricsView' }
  | { type: 'focusListRow'; path: string }
  // Smart view: show the folder's files, selecting the loaded song or the first file.
  | { type: 'showSmartFolderFiles'; path: string };

export interface KeyDecision {
  // Which rule took the key; for tests and logs.
  rule: string;
  actions: KeyAction[];
  preventDefault: boolean;
  // The map never stops a key: later listeners (dialogs, panels) still see it.
  stopPropagation: boolean;
  held: HeldKeys;
}

const EMPTY_HELD: HeldKeys = Object.freeze({ pressed: Object.freeze([]) as readonly string[], aModifierActive: false, aUsedAsModifier: false });

// Window blur: a key released elsewhere never sends its key-up to us.
export function clearHeldKeys(): HeldKeys {
  return EMPTY_HELD;
}

const TYPING: ReadonlySet<FocusKind> = new Set<FocusKind>(['text', 'checkbox', 'searchBox']);
const INPUT_LIKE: ReadonlySet<FocusKind> = new Set<FocusKind>(['text', 'checkbox', 'searchBox', 'slider']);

export function resultsShown(s: Pick<KeyState, 'committedSearch' | 'isFilterActive'>): boolean {
  return s.committedSearch.trim() !== '' || s.isFilterActive;
}

// The lyrics view is hidden while the adjuster or the list auto-play view fills its place.
export function lyricsViewShown(s: KeyState): boolean {
  if (s.mode !== 'infra') return true;
  if (s.isVolumeAdjusterOpen) return false;
  return !(s.autoPlay && s.autoPlayMode === 'list');
}

const samePath = (a: string, b: string): boolean => a.toLowerCase() === b.toLowerCase();

const call = (handler: HandlerName, ...args: unknown[]): KeyAction => ({ type: 'call', handler, args });
function set<K extends keyof SettableState>(name: K, value: SettableState[K]): KeyAction {
  return { type: 'set', name, value } as KeyAction;
}

const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));
// Repeated 0.05 steps must not drift into 1.0500000000000003.
const tidy = (v: number): number => Math.round(v * 1e6) / 1e6;

function withKey(held: HeldKeys, key: string): HeldKeys {
  return held.pressed.includes(key) ? held : { ...held, pressed: [...held.pressed, key] };
}

function autoPlayOff(s: KeyState): KeyAction[] {
  const out: KeyAction[] = [set('autoPlay', false)];
  if (s.nowPlayingItem) {
    out.push(set('selectedItem', s.nowPlayingItem), call('handleGoToSongFolder', s.nowPlayingItem));
  }
  return out;
}

function escapeOrder(s: KeyState): { rule: string; actions: KeyAction[] } | null {
  if (s.autoPlay) return { rule: 'escape:autoPlay', actions: autoPlayOff(s) };
  if (s.isEqPanelOpen) return { rule: 'escape:eq', actions: [set('isEqPanelOpen', false)] };
  if (s.isInfoPanelOpen) return { rule: 'escape:info', actions: [set('isInfoPanelOpen', false)] };
  if (s.isExtraSoundsPanelOpen) return { rule: 'escape:extraSounds', actions: [set('isExtraSoundsPanelOpen', false)] };
  if (s.isFiltering || s.isFilterActive) return { rule: 'escape:filter', actions: [call('handleEndFilter')] };
  if (s.isVolumeAdjusterOpen) {
    return { rule: 'escape:adjuster', actions: [set('isVolumeAdjusterOpen', false), set('volumeAdjusterSelectedItem', null)] };
  }
  if (s.isSearchPanelOpen || s.committedSearch.trim() !== '') {
    return { rule: 'escape:search', actions: [call('handleEndSearch')] };
  }
  return null;
}

function findNode(nodes: readonly LibraryNode[], path: string): LibraryNode | null {
  for (const n of nodes) {
    if (n.path === path) return n;
    if (n.children) {
      const hit = findNode(n.children, path);
      if (hit) return hit;
    }
  }
  return null;
}

function parentOf(nodes: readonly LibraryNode[], path: string, parent: LibraryNode | null = null): LibraryNode | null | undefined {
  for (const n of nodes) {
    if (n.path === path) return parent;
    if (n.children) {
      const hit = parentOf(n.children, path, n);
      if (hit !== undefined) return hit;
    }
  }
  return undefined;
}

function openAdjuster(s: KeyState): KeyAction[] {
  const sel = s.selectedItem;
  if (!sel) return [];
  let name: string;
  let queue: LibraryNode[];
  if (sel.type === 'folder') {
    const node = findNode(s.sortedFullTree, sel.path) ?? sel;
    name = node.name;
    queue = (node.children ?? []).filter((c) => c.type === 'file');
  } else {
    name = parentOf(s.sortedFullTree, sel.path)?.name ?? '';
    queue = [sel];
  }
  const closeOthers: KeyAction[] = [
    set('isInfoPanelOpen', false),
    set('isEqPanelOpen', false),
    set('isExtraSoundsPanelOpen', false),
    set('isFiltering', false),
  ];
  if (queue.length === 0) return closeOthers;
  return [
    ...closeOthers,
    set('volumeAdjusterQueueInfo', { name }),
    set('volumeAnalysisQueue', queue),
    set('volumeAdjusterSelectedItem', queue[0]),
    set('isVolumeAdjusterPristine', true),
    set('isVolumeAdjusterOpen', true),
  ];
}

function autoPlayKey(s: KeyState, kind: AutoPlayKind): KeyAction[] {
  if (s.autoPlay) return s.autoPlayMode === kind ? autoPlayOff(s) : [];
  const out: KeyAction[] = [
    set('autoPlayMode', kind),
    call('handleAutoPlayToggle', true, { directPlay: true, targetMode: kind }),
  ];
  const sel = s.selectedItem;
  if (kind === 'potbori' && sel && sel.type === 'folder') {
    if (s.listViewMode === 'smart') {
      if (s.smartListView === 'folders') out.push({ type: 'showSmartFolderFiles', path: sel.path });
    } else if (!s.openFolders[sel.path]) {
      out.push(call('toggleFolder', sel.path));
    }
  }
  return out;
}

function spaceCases(s: KeyState): KeyAction[] {
  const loaded = s.nowPlayingItem;
  const sel = s.selectedItem;
  if (s.isVolumeAdjusterOpen && s.analysisMode === 'song') {
    const row = s.volumeAdjusterSelectedItem;
    if (!row) return [];
    return [loaded && samePath(row.path, loaded.path) ? call('handlePlayPause') : call('handlePlayPause', row)];
  }
  if (s.isCrossfading) return [call('handlePlayPause')];
  if (sel && resultsShown(s) && isLyricsPath(sel.path)) return [call('handleItemSelect', sel)];
  if (sel && isAudioPath(sel.path)) {
    return [loaded && samePath(sel.path, loaded.path) ? call('handlePlayPause') : call('handlePlayPause', sel)];
  }
  if (loaded) {
    const adjusterList = s.isVolumeAdjusterOpen && s.analysisMode === 'list';
    return (s.mode === 'infra' || resultsShown(s)) && !adjusterList ? [call('handlePlayPause')] : [];
  }
  if (sel) return [call('handleItemSelect', sel)];
  return [];
}

function enterCases(s: KeyState, focus: KeyFocus): KeyAction[] {
  if (focus.target === 'searchBox') return [call('commitSearch')];
  if (s.focusedPanel === 'left') {
    return s.selectedItem?.type === 'file' ? [set('focusedPanel', 'right'), { type: 'focusLyricsView' }] : [];
  }
  const out: KeyAction[] = [set('focusedPanel', 'left')];
  if (s.selectedItem) out.push({ type: 'focusListRow', path: s.selectedItem.path });
  return out;
}

const NAV_KEYS = new Set(['ArrowDown', 'ArrowUp', 'PageDown', 'PageUp', 'End', 'Home', 'ArrowLeft', 'ArrowRight']);

function navigation(s: KeyState, focus: KeyFocus, key: string): { prevent: boolean; actions: KeyAction[]; rule: string } {
  if ((key === 'ArrowDown' || key === 'ArrowUp') && s.isVolumeAdjusterOpen && s.analysisMode === 'song') {
    const q = s.volumeAnalysisQueue;
    const cur = s.volumeAdjusterSelectedItem;
    const i = cur ? q.findIndex((n) => n.path === cur.path) : -1;
    let next: LibraryNode | undefined;
    if (key === 'ArrowDown') next = i < 0 ? q[0] : q[i + 1];
    else if (i > 0) next = q[i - 1];
    return { rule: 'nav:adjuster', prevent: true, actions: next ? [set('volumeAdjusterSelectedItem', next)] : [] };
  }
  if (s.focusedPanel === 'right' && focus.target !== 'searchBox') {
    if (key === 'ArrowLeft' || key === 'ArrowRight' || !lyricsViewShown(s)) {
      return { rule: 'nav:lyrics', prevent: false, actions: [] };
    }
    const scroll: Record<string, KeyAction> = {
      ArrowDown: { type: 'scrollLyrics', by: 60 },
      ArrowUp: { type: 'scrollLyrics', by: -60 },
      PageDown: { type: 'scrollLyrics', page: 1 },
      PageUp: { type: 'scrollLyrics', page: -1 },
      End: { type: 'scrollLyrics', to: 'bottom' },
      Home: { type: 'scrollLyrics', to: 'top' },
    };
    return { rule: 'nav:lyrics', prevent: true, actions: [scroll[key]] };
  }
  const actions: KeyAction[] = [];
  if (key === 'ArrowDown') actions.push(call('stepDown'));
  else if (key === 'ArrowUp') actions.push(call('stepUp'));
  else if (key === 'ArrowRight' && s.selectedItem) actions.push(call('expandOrEnter'));
  else if (key === 'ArrowLeft' && s.selectedItem) actions.push(call('collapseOrToParent'));
  return { rule: 'nav:list', prevent: true, actions };
}

export function decideKeyDown(e: KeyInput, focus: KeyFocus, s: KeyState): KeyDecision {
  let held = s.held;
  let prevent = false;
  const done = (rule: string, actions: KeyAction[] = [], suppress = prevent): KeyDecision => ({
    rule,
    actions,
    preventDefault: suppress,
    stopPropagation: false,
    held,
  });

  // The editor's own window listener stops every key-down before us.
  if (s.isEditingLyrics) return done('editor');

  const key = e.key;
  const lower = key.toLowerCase();
  const isEnter = key === 'Enter';
  const isSpaceKey = key === ' ' || e.code === 'Space';

  if (focus.target === 'infoPanelSave' && (isEnter || key === ' ')) return done('infoPanelSave');

  if (e.ctrlKey && lower === 't') prevent = true;

  if (s.showSettings || s.showHelp) {
    if (key !== 'Escape') return done('dialog');
    const actions: KeyAction[] = [];
    if (s.showHelp) actions.push(set('showHelp', false));
    if (s.showSettings) actions.push(set('showSettings', false));
    return done('dialog:escape', actions, true);
  }

  held = withKey(held, lower);

  if (key === 'Escape') {
    const step = escapeOrder(s);
    if (step) return done(step.rule, step.actions, true);
  }

  const altHeld = e.altKey || held.pressed.includes('alt') || held.pressed.includes('altgraph');
  if (altHeld && key.startsWith('Arrow') && !TYPING.has(focus.target)) {
    if (key === 'ArrowDown') return done('altScroll', [{ type: 'scrollLyrics', by: 100 }], true);
    if (key === 'ArrowUp') return done('altScroll', [{ type: 'scrollLyrics', by: -100 }], true);
    return done('altScroll', [], true);
  }

  if (TYPING.has(focus.target)) {
    const passes = focus.target === 'searchBox' && s.isSearchPanelOpen ? isEnter || key === 'Escape' : key === 'Escape';
    if (!passes) return done('typing');
  } else if (focus.target === 'dropdown') {
    if (['ArrowDown', 'ArrowUp', 'PageUp', 'PageDown', 'Home', 'End'].includes(key) || isSpaceKey) {
      return done('dropdown', [], true);
    }
    if (lower !== 'i' && key !== 'Escape') return done('dropdown');
  }

  if (s.prompterEnabled && !INPUT_LIKE.has(focus.active) && lower === 'a') {
    if (e.altKey) return done('prompter:reset', [{ type: 'resetPrompter' }], true);
    if (!e.ctrlKey && !e.metaKey) {
      if (e.repeat || held.aModifierActive) return done('prompter:hold', [], true);
      held = { ...held, aModifierActive: true, aUsedAsModifier: false };
      return done('prompter:hold', [call('showPrompterSpeedIndicator')], true);
    }
  }

  return table(e, focus, s, held, prevent, done);
}

type Done = (rule: string, actions?: KeyAction[], suppress?: boolean) => KeyDecision;

// The rows from M on, in their order.
function table(e: KeyInput, focus: KeyFocus, s: KeyState, held: HeldKeys, prevent: boolean, done: Done): KeyDecision {
  const key = e.key;
  const lower = key.toLowerCase();
  const code = e.code;
  const results = resultsShown(s);
  const songs = s.mode === 'infra';
  const playable = s.nowPlayingItem !== null && (songs || results);
  const smart = s.listViewMode === 'smart';

  if (lower === 'm') return done('M', [call('toggleLeftPanel')], true);
  if ((key === '1' || code === 'Numpad1') && !results) return done('1', [call('handleModeChange', 'lyrics')]);
  if ((key === '2' || code === 'Numpad2') && !results) return done('2', [call('handleModeChange', 'infra')]);
  if ((key === '3' || code === 'Numpad3') && !s.isSearchPanelOpen) {
    return done('3', [call('handleToggleSearchPanel')], true);
  }
  if (key === '4' || code === 'Numpad4') return done('4', [call('handleToggleFilterPanel')], true);
  if (lower === 'i' || key === '?') {
    return done('I', [
      set('isFiltering', false),
      set('isExtraSoundsPanelOpen', false),
      set('isEqPanelOpen', false),
      set('isInfoPanelOpen', !s.isInfoPanelOpen),
    ], true);
  }
  if (lower === 's') {
    return done('S', [
      set('isFiltering', false),
      set('isInfoPanelOpen', false),
      set('isEqPanelOpen', false),
      set('isExtraSoundsPanelOpen', !s.isExtraSoundsPanelOpen),
    ], true);
  }
  if (lower === 'e' && songs) {
    return done('E', [
      set('isFiltering', false),
      set('isInfoPanelOpen', false),
      set('isExtraSoundsPanelOpen', false),
      set('isEqPanelOpen', !s.isEqPanelOpen),
    ], true);
  }
  if (lower === 'f') {
    const ok = s.isPlaying && s.nowPlayingItem !== null && !s.isFiltering && !s.isFilterActive;
    return ok ? done('F', [call('handleGoToNowPlaying')], true) : done('F');
  }
  if (lower === 'v' && songs) {
    if (s.isVolumeAdjusterOpen) {
      return done('V', [set('isVolumeAdjusterOpen', false), set('volumeAdjusterSelectedItem', null)], true);
    }
    return done('V', openAdjuster(s), true);
  }
  const pad = /^Numpad([5-9])$/.exec(code);
  if (pad && s.isExtraSoundsPanelOpen) {
    return done('numpadSound', [call('toggleExtraSound', Number(pad[1]) - 5)], true);
  }

  const plus = key === '+' || key === '=';
  const minus = key === '-';
  if ((plus || minus) && held.aModifierActive && s.prompterEnabled) {
    const value = clamp(tidy(s.prompterSpeed + (plus ? 0.5 : -0.5)), 1, 10);
    const nextHeld = { ...held, aUsedAsModifier: true };
    return { ...done('prompter:speed', [set('prompterSpeed', value), call('showPrompterSpeedIndicator')], true), held: nextHeld };
  }
  if ((plus || minus) && !e.altKey) {
    if (!playable) return done('volume');
    const v = clamp(s.userVolume + (plus ? 5 : -5), 0, 100);
    return done('volume', [call('handleVolumeChange', v)], true);
  }
  if ((plus || minus) && e.altKey) {
    if (!playable) return done('transpose');
    return done('transpose', [call('handleTransposeChange', plus ? 1 : -1)], true);
  }

  if (smart && s.focusedPanel === 'left') {
    if (key === 'ArrowRight' && s.smartListView === 'folders' && s.selectedItem?.type === 'folder') {
      return done('smart:right', [call('expandOrEnter')], true);
    }
    if (key === 'ArrowLeft' && s.smartListView === 'files') {
      return done('smart:left', [call('collapseOrToParent')], true);
    }
  }

  const speed = (rate: number): KeyAction[] => [call('setPlaybackRate', rate), call('showSpeedIndicator')];
  if (held.pressed.includes('h') && held.pressed.includes('y')) {
    return playable ? done('HY', speed(1), true) : done('HY');
  }
  if (lower === 'h') return playable ? done('H', speed(Math.min(2, tidy(s.playbackRate + 0.05))), true) : done('H');
  if (lower === 'y') return playable ? done('Y', speed(Math.max(0.5, tidy(s.playbackRate - 0.05))), true) : done('Y');
  if (lower === 'r') {
    return playable ? done('R', [{ type: 'restartSong', transposed: s.currentTranspose !== 0 }], true) : done('R');
  }

  if (code === 'Space') return done('Space', spaceCases(s), true);

  if (code === 'KeyT' && e.altKey) return done('Alt+T', [call('handleEditLyrics')], true);
  if (code === 'KeyT') {
    const ok = !e.ctrlKey && songs && !!s.selectedItem?.path;
    return ok ? done('T', [call('handleLinkLyrics')], true) : done('T');
  }

  if (lower === 'p' && songs) return done(e.altKey ? 'Alt+P' : 'P', autoPlayKey(s, e.altKey ? 'potbori' : 'list'), true);

  if (key === 'Enter') return done('Enter', enterCases(s, focus), true);

  if (NAV_KEYS.has(key)) {
    const nav = navigation(s, focus, key);
    return done(nav.rule, nav.actions, nav.prevent || prevent);
  }

  return done('none');
}

export function decideKeyUp(e: KeyInput, focus: KeyFocus, s: KeyState): KeyDecision {
  const lower = e.key.toLowerCase();
  let held: HeldKeys = { ...s.held, pressed: s.held.pressed.filter((k) => k !== lower) };
  const actions: KeyAction[] = [];
  if (lower === 'a' && s.prompterEnabled) {
    const used = s.held.aUsedAsModifier;
    held = { ...held, aModifierActive: false };
    const altHeld = e.altKey || s.held.pressed.includes('alt');
    if (!INPUT_LIKE.has(focus.active) && !s.showSettings && !s.showHelp && !used && !altHeld) {
      actions.push(set('isPrompterScrolling', !s.isPrompterScrolling));
    }
  }
  return { rule: actions.length ? 'prompter:toggle' : 'keyup', actions, preventDefault: false, stopPropagation: false, held };
}

// The file-info panel's save and the filter panel's apply share the class;
// the EQ and extra-sounds panels reuse it and are excluded.
export function isInfoPanelSaveButton(el: Element | null): boolean {
  if (!el || !el.classList.contains('info-panel-save-btn')) return false;
  const panel = el.closest('.info-panel');
  return !!panel && !panel.classList.contains('eq-panel') && !panel.classList.contains('extra-sounds-panel');
}

export interface FocusRefs {
  searchInput?: Element | null;
  lyricsView?: Element | null;
  mainPanel?: Element | null;
}

export function focusKindOf(el: Element | null, refs: FocusRefs = {}): FocusKind {
  if (!el) return 'body';
  if (refs.searchInput && el === refs.searchInput) return 'searchBox';
  const tag = el.tagName;
  if (tag === 'INPUT') {
    const type = ((el as HTMLInputElement).type || 'text').toLowerCase();
    if (type === 'range') return 'slider';
    return type === 'checkbox' ? 'checkbox' : 'text';
  }
  if (tag === 'TEXTAREA') return 'text';
  const editable = el.closest('[contenteditable]');
  if (editable && editable.getAttribute('contenteditable') !== 'false') return 'text';
  if (el.classList.contains('custom-select-container')) return 'dropdown';
  if (tag === 'BUTTON' && isInfoPanelSaveButton(el)) return 'infoPanelSave';
  if (tag === 'BODY' || tag === 'HTML') return 'body';
  if (refs.lyricsView && refs.lyricsView.contains(el)) return 'lyricsView';
  if (el.closest('[data-path]')) return 'list';
  if (refs.mainPanel && el === refs.mainPanel) return 'mainPanel';
  if (tag === 'BUTTON') return 'button';
  return 'other';
}
