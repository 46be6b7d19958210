// The desktop key map as a pure decision: key + focus + state in, a list of
// commands out. The model's dispatcher runs the commands; nothing here
// touches the DOM.

import { isAudioPath, isLyricsPath } from '../core/constants';
import { samePath } from '../core/helpers';
import type { LibraryNode } from '../core/libraryTypes';
import { changePrompterSpeed } from '../lyrics/prompter';
import { searchOrFilterInForce } from '../library/searchStore';
import { potpourriShowsFolder } from '../playback/autoPlay';
import { speedFromKeys, VOLUME_KEY_STEP } from '../playback/playbackRules';
import { songsToMeasure } from '../playback/volumeAdjuster';
import type { AutoPlayKind } from '../model/commands';
import { centreViewOf, decidePrompterKeyUp, type FocusKind, type HeldKeys, type KeyAction, type KeyDecision, type KeyFocus, type KeyInput, type KeyState } from '../model/keys';

const TYPING: ReadonlySet<FocusKind> = new Set<FocusKind>(['text', 'checkbox', 'searchBox']);
const INPUT_LIKE: ReadonlySet<FocusKind> = new Set<FocusKind>(['text', 'checkbox', 'searchBox', 'slider']);

const resultsShown = searchOrFilterInForce;

const lyricsViewShown = (s: KeyState): boolean => centreViewOf(s) === 'lyrics';

const clamp = (v: number, lo: number, hi: number): number => Math.min(hi, Math.max(lo, v));

function withKey(held: HeldKeys, key: string): HeldKeys {
  return held.pressed.includes(key) ? held : { ...held, pressed: [...held.pressed, key] };
}

// Stopping auto-play also selects and reveals the playing song; the handler does both.
const autoPlayOff = (): KeyAction[] => [{ type: 'stopAutoPlay' }];

function escapeOrder(s: KeyState): { rule: string; actions: KeyAction[] } | null {
  if (s.autoPlay) return { rule: 'escape:autoPlay', actions: autoPlayOff() };
  if (s.panel === 'eq') return { rule: 'escape:eq', actions: [{ type: 'closePanel' }] };
  if (s.panel === 'info') return { rule: 'escape:info', actions: [{ type: 'closePanel' }] };
  if (s.panel === 'extraSounds') return { rule: 'escape:extraSounds', actions: [{ type: 'closePanel' }] };
  if (s.panel === 'filter' || s.isFilterActive) return { rule: 'escape:filter', actions: [{ type: 'endFilter' }] };
  if (s.isVolumeAdjusterOpen) return { rule: 'escape:adjuster', actions: [{ type: 'closeVolumeAdjuster' }] };
  if (s.isSearchPanelOpen || s.committedSearch.trim() !== '') {
    return { rule: 'escape:search', actions: [{ type: 'endSearch' }] };
  }
  return null;
}

function openAdjuster(s: KeyState): KeyAction[] {
  const songs = songsToMeasure(s.selectedItem, s.sortedFullTree);
  // Opening closes the right-hand panel; with nothing to measure nothing opens and nothing closes.
  return songs ? [{ type: 'openVolumeAdjuster', ...songs }] : [];
}

function autoPlayKey(s: KeyState, kind: AutoPlayKind): KeyAction[] {
  if (s.autoPlay) return s.autoPlayMode === kind ? autoPlayOff() : [];
  const out: KeyAction[] = [{ type: 'startAutoPlay', kind }];
  // Potpourri opens a closed tree folder itself: toggling it here as well closed it again.
  const folder = kind === 'potbori' ? potpourriShowsFolder({ selected: s.selectedItem, listViewMode: s.listViewMode, smartListView: s.smartListView }) : null;
  if (folder) out.push({ type: 'showSmartFolderFiles', path: folder });
  return out;
}

function spaceCases(s: KeyState): KeyAction[] {
  const loaded = s.nowPlayingItem;
  const sel = s.selectedItem;
  if (s.isVolumeAdjusterOpen && s.analysisMode === 'song') {
    const row = s.volumeAdjusterSelectedItem;
    if (!row) return [];
    return [loaded && samePath(row.path, loaded.path) ? { type: 'playPause' } : { type: 'playPause', item: row }];
  }
  if (s.isCrossfading) return [{ type: 'playPause' }];
  if (sel && resultsShown(s) && isLyricsPath(sel.path)) return [{ type: 'selectItem', item: sel }];
  if (sel && isAudioPath(sel.path)) {
    return [loaded && samePath(sel.path, loaded.path) ? { type: 'playPause' } : { type: 'playPause', item: sel }];
  }
  if (loaded) {
    const adjusterList = s.isVolumeAdjusterOpen && s.analysisMode === 'list';
    return (s.mode === 'infra' || resultsShown(s)) && !adjusterList ? [{ type: 'playPause' }] : [];
  }
  if (sel) return [{ type: 'selectItem', item: sel }];
  return [];
}

function enterCases(s: KeyState, focus: KeyFocus): KeyAction[] {
  if (focus.target === 'searchBox') return [{ type: 'commitSearch' }];
  if (s.focusedPanel === 'left') {
    return s.selectedItem?.type === 'file' ? [{ type: 'focusPanel', panel: 'right' }, { type: 'focusLyricsView' }] : [];
  }
  const out: KeyAction[] = [{ type: 'focusPanel', panel: 'left' }];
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
    return { rule: 'nav:adjuster', prevent: true, actions: next ? [{ type: 'selectAdjusterRow', item: next }] : [] };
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
  if (key === 'ArrowDown') actions.push({ type: 'listStep', step: 'down' });
  else if (key === 'ArrowUp') actions.push({ type: 'listStep', step: 'up' });
  else if (key === 'ArrowRight' && s.selectedItem) actions.push({ type: 'listStep', step: 'expandOrEnter' });
  else if (key === 'ArrowLeft' && s.selectedItem) actions.push({ type: 'listStep', step: 'collapseOrToParent' });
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

  const key = e.key;
  const lower = key.toLowerCase();
  const isEnter = key === 'Enter';
  const isSpaceKey = key === ' ' || e.code === 'Space';

  if (focus.target === 'infoPanelSave' && (isEnter || key === ' ')) return done('infoPanelSave');

  if (e.ctrlKey && lower === 't') prevent = true;

  // A window over the editor takes the keys; Escape closes only it.
  if (s.modal) {
    if (key !== 'Escape') return done('dialog');
    return done('dialog:escape', [{ type: 'closeModal' }], true);
  }

  // The editor's own window listener stops every key-down before us.
  if (s.isEditingLyrics) return done('editor');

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
      return done('prompter:hold', [{ type: 'showPrompterSpeedIndicator' }], true);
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

  if (lower === 'm') return done('M', [{ type: 'toggleLeftPanel' }], true);
  if ((key === '1' || code === 'Numpad1') && !results) return done('1', [{ type: 'changeMode', mode: 'lyrics' }]);
  if ((key === '2' || code === 'Numpad2') && !results) return done('2', [{ type: 'changeMode', mode: 'infra' }]);
  if ((key === '3' || code === 'Numpad3') && !s.isSearchPanelOpen) return done('3', [{ type: 'toggleSearch' }], true);
  if (key === '4' || code === 'Numpad4') return done('4', [{ type: 'toggleFilter' }], true);
  // One right-hand panel: opening one closes the other.
  if (lower === 'i' || key === '?') return done('I', [{ type: 'togglePanel', panel: 'info' }], true);
  if (lower === 's') return done('S', [{ type: 'togglePanel', panel: 'extraSounds' }], true);
  if (lower === 'e' && songs) return done('E', [{ type: 'togglePanel', panel: 'eq' }], true);
  // In lyrics mode E edits the shown lyrics, as Alt+T does in both modes.
  if (lower === 'e' && !e.ctrlKey && !e.altKey) {
    return done('E:edit', [{ type: 'editLyrics' }], true);
  }
  if (lower === 'f') {
    const ok = s.isPlaying && s.nowPlayingItem !== null && s.panel !== 'filter' && !s.isFilterActive;
    return ok ? done('F', [{ type: 'goToNowPlaying' }], true) : done('F');
  }
  if (lower === 'v' && songs) {
    if (s.isVolumeAdjusterOpen) return done('V', [{ type: 'closeVolumeAdjuster' }], true);
    return done('V', openAdjuster(s), true);
  }
  const pad = /^Numpad([5-9])$/.exec(code);
  if (pad && s.panel === 'extraSounds') {
    return done('numpadSound', [{ type: 'toggleExtraSound', slot: Number(pad[1]) - 5 }], true);
  }

  const plus = key === '+' || key === '=';
  const minus = key === '-';
  if ((plus || minus) && held.aModifierActive && s.prompterEnabled) {
    const value = changePrompterSpeed(s.prompterSpeed, plus ? 1 : -1);
    const nextHeld = { ...held, aUsedAsModifier: true };
    return {
      ...done('prompter:speed', [{ type: 'setPrompterSpeed', speed: value }, { type: 'showPrompterSpeedIndicator' }], true),
      held: nextHeld,
    };
  }
  if ((plus || minus) && !e.altKey) {
    if (!playable) return done('volume');
    const v = clamp(s.userVolume + (plus ? VOLUME_KEY_STEP : -VOLUME_KEY_STEP), 0, 100);
    return done('volume', [{ type: 'setVolume', volume: v }], true);
  }
  if ((plus || minus) && e.altKey) {
    if (!playable) return done('transpose');
    return done('transpose', [{ type: 'transpose', delta: plus ? 1 : -1 }], true);
  }

  if (smart && s.focusedPanel === 'left') {
    if (key === 'ArrowRight' && s.smartListView === 'folders' && s.selectedItem?.type === 'folder') {
      return done('smart:right', [{ type: 'listStep', step: 'expandOrEnter' }], true);
    }
    if (key === 'ArrowLeft' && s.smartListView === 'files') {
      return done('smart:left', [{ type: 'listStep', step: 'collapseOrToParent' }], true);
    }
  }

  const speed = (keys: { h: boolean; y: boolean }): KeyAction[] => [
    { type: 'setPlaybackRate', rate: speedFromKeys(s.playbackRate, keys) }, { type: 'showSpeedIndicator' },
  ];
  if (held.pressed.includes('h') && held.pressed.includes('y')) {
    return playable ? done('HY', speed({ h: true, y: true }), true) : done('HY');
  }
  if (lower === 'h') return playable ? done('H', speed({ h: true, y: false }), true) : done('H');
  if (lower === 'y') return playable ? done('Y', speed({ h: false, y: true }), true) : done('Y');
  if (lower === 'r') return playable ? done('R', [{ type: 'restartSong' }], true) : done('R');

  if (code === 'Space') return done('Space', spaceCases(s), true);

  if (code === 'KeyT' && e.altKey) return done('Alt+T', [{ type: 'editLyrics' }], true);
  if (code === 'KeyT') {
    const ok = !e.ctrlKey && songs && !!s.selectedItem?.path;
    return ok ? done('T', [{ type: 'linkLyrics' }], true) : done('T');
  }

  if (lower === 'p' && songs) return done(e.altKey ? 'Alt+P' : 'P', autoPlayKey(s, e.altKey ? 'potbori' : 'list'), true);

  if (key === 'Enter') return done('Enter', enterCases(s, focus), true);

  if (NAV_KEYS.has(key)) {
    const nav = navigation(s, focus, key);
    return done(nav.rule, nav.actions, nav.prevent || prevent);
  }

  return done('none');
}

export const decideKeyUp = (e: KeyInput, focus: KeyFocus, s: KeyState): KeyDecision =>
  decidePrompterKeyUp(e, focus, s, (kind) => INPUT_LIKE.has(kind));
