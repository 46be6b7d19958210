// The touch layout's answer to an external keyboard, as a pure decision like the desktop's:
// key + focus + state in, commands out. It walks the shown rows and the drill-down instead of
// the tree, gates most keys while a panel with its own fields is open, and reads the typed
// character rather than key codes.
import { isAudioPath, isLyricsPath } from '../core/constants';
import { samePath } from '../core/helpers';
import type { LibraryNode } from '../core/libraryTypes';
import { searchOrFilterInForce } from '../library/searchStore';
import { changePrompterSpeed } from '../lyrics/prompter';
import type { AutoPlayKind } from '../model/commands';
import {
  decidePrompterKeyUp, type FocusKind, type HeldKeys, type KeyAction, type KeyDecision, type KeyFocus, type KeyInput, type KeyMap, type KeyState,
} from '../model/keys';
import { speedFromKeys, VOLUME_KEY_STEP } from '../playback/playbackRules';
import { songsToMeasure } from '../playback/volumeAdjuster';

// What the touch map reads beyond the shared key state.
export interface TabletKeyState extends KeyState {
  isFolderSelectorOpen: boolean;
}

// Every input counts as a field here, sliders and check boxes included: a key there is the input's.
const FIELD: ReadonlySet<FocusKind> = new Set<FocusKind>(['text', 'checkbox', 'searchBox', 'slider']);
const isField = (kind: FocusKind) => FIELD.has(kind);

// The row is scrolled into view once the adjuster has drawn its new selection.
export const ADJUSTER_ROW_SCROLL_DELAY_MS = 50;
export const LYRICS_ARROW_SCROLL_PX = 40;
export const LYRICS_ALT_SCROLL_PX = 100;

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
const withKey = (held: HeldKeys, key: string): HeldKeys =>
  (held.pressed.includes(key) ? held : { ...held, pressed: [...held.pressed, key] });

const playingContext = (s: KeyState) => s.mode === 'infra' || searchOrFilterInForce(s);

// Closing the adjuster reveals the song chosen in it, else the one playing.
function closeAdjuster(s: KeyState): KeyAction[] {
  const song = s.volumeAdjusterSelectedItem ?? s.nowPlayingItem;
  return [{ type: 'closeVolumeAdjuster' }, ...(song ? [{ type: 'goToSongFolder', item: song } as KeyAction] : [])];
}

const revealPlaying = (s: KeyState): KeyAction[] => (s.nowPlayingItem ? [{ type: 'goToSongFolder', item: s.nowPlayingItem }] : []);

function escapeChain(s: TabletKeyState): { rule: string; actions: KeyAction[] } | null {
  if (s.isSearchPanelOpen || s.committedSearch.trim() !== '') return { rule: 'escape:search', actions: [{ type: 'endSearch' }] };
  if (s.panel === 'filter' || s.isFilterActive) return { rule: 'escape:filter', actions: [{ type: 'toggleFilter' }] };
  if (s.panel === 'extraSounds') return { rule: 'escape:extraSounds', actions: [{ type: 'closePanel' }] };
  if (s.panel === 'info') return { rule: 'escape:info', actions: [{ type: 'closePanel' }] };
  if (s.panel === 'eq') return { rule: 'escape:eq', actions: [{ type: 'closePanel' }] };
  if (s.isVolumeAdjusterOpen) return { rule: 'escape:adjuster', actions: closeAdjuster(s) };
  if (s.isEditingLyrics) return { rule: 'escape:editor', actions: [{ type: 'cancelEditLyrics' }] };
  if (s.isFolderSelectorOpen) return { rule: 'escape:picker', actions: [{ type: 'closeFolderPicker' }] };
  if (s.autoPlay) return { rule: 'escape:autoPlay', actions: [{ type: 'stopAutoPlay' }, ...revealPlaying(s)] };
  return null;
}

// P and Alt+P: the same mode again stops auto-play, the other mode (or none) starts this one.
function autoPlayKey(s: KeyState, kind: AutoPlayKind): KeyAction[] {
  if (s.autoPlay && s.autoPlayMode === kind) return [{ type: 'stopAutoPlay' }, ...revealPlaying(s)];
  return [{ type: 'startAutoPlay', kind }];
}

function spaceCascade(s: KeyState): KeyAction[] {
  const loaded = s.nowPlayingItem;
  const sel = s.selectedItem;
  const results = searchOrFilterInForce(s);
  const isLoaded = (n: LibraryNode) => !!loaded && samePath(n.path, loaded.path);
  if (s.isVolumeAdjusterOpen && s.analysisMode === 'song') {
    return s.volumeAdjusterSelectedItem ? [{ type: 'playPause', item: s.volumeAdjusterSelectedItem }] : [];
  }
  if (results && sel?.type === 'file' && isLyricsPath(sel.path)) return [{ type: 'selectItem', item: sel }];
  if (results && sel?.type === 'file' && isAudioPath(sel.path)) {
    if (isLoaded(sel)) return [{ type: 'playPause' }];
    // Selected without a second-tap toggle (it switches to songs mode when needed), then started.
    return [{ type: 'selectItem', item: sel, options: { preventPlayback: true } }, { type: 'playPause', item: sel }];
  }
  if (sel?.type === 'file' && isAudioPath(sel.path) && !isLoaded(sel)) return [{ type: 'playPause', item: sel }];
  const infoOpen = s.panel === 'info';
  if (loaded) return !s.isVolumeAdjusterOpen && (s.mode === 'infra' || infoOpen || results) ? [{ type: 'playPause' }] : [];
  return !s.isVolumeAdjusterOpen && (s.mode === 'infra' || infoOpen) ? [{ type: 'playPause' }] : [];
}

// Opening one of these panels closes the others, the adjuster and the search panel.
function panelKey(s: KeyState, panel: 'info' | 'extraSounds' | 'eq'): KeyAction[] {
  const out: KeyAction[] = [{ type: 'togglePanel', panel }];
  if (s.panel === panel) return out;
  if (s.isVolumeAdjusterOpen) out.push({ type: 'closeVolumeAdjuster' });
  if (s.isSearchPanelOpen) out.push({ type: 'closeSearchPanel' });
  return out;
}

function adjusterRowStep(s: KeyState, down: boolean): KeyAction[] {
  const q = s.volumeAnalysisQueue;
  const cur = s.volumeAdjusterSelectedItem;
  const i = cur ? q.findIndex((n) => samePath(n.path, cur.path)) : -1;
  const next = down ? (i < 0 ? q[0] : q[i + 1]) : i > 0 ? q[i - 1] : undefined;
  if (!next) return [];
  return [{ type: 'selectAdjusterRow', item: next },
    { type: 'after', ms: ADJUSTER_ROW_SCROLL_DELAY_MS, command: { type: 'scrollAdjusterRowIntoView', path: next.path } }];
}

function arrowStep(s: KeyState, focus: KeyFocus, down: boolean): KeyAction[] {
  if (focus.target === 'lyricsView') return [{ type: 'scrollLyrics', by: down ? LYRICS_ARROW_SCROLL_PX : -LYRICS_ARROW_SCROLL_PX }];
  if (s.isVolumeAdjusterOpen) return adjusterRowStep(s, down);
  return [{ type: 'listStep', step: down ? 'down' : 'up' }];
}

export function decideTabletKeyDown(e: KeyInput, focus: KeyFocus, s: TabletKeyState): KeyDecision {
  const key = e.key;
  const lower = key.toLowerCase();
  const inField = isField(focus.target);
  let held = s.held;
  const done = (rule: string, actions: KeyAction[] = [], preventDefault = false, stopPropagation = false): KeyDecision =>
    ({ rule, actions, preventDefault, stopPropagation, held });

  if (focus.target === 'infoPanelSave' && (key === 'Enter' || key === ' ')) return done('infoPanelSave');

  held = withKey(held, lower);

  if (s.modal) {
    if (key !== 'Escape') return done('dialog');
    return done('dialog:escape', [{ type: 'closeModal' }], true);
  }

  const altHeld = e.altKey || held.pressed.includes('alt') || held.pressed.includes('altgraph');
  if (altHeld && key.startsWith('Arrow') && !inField) {
    if (key === 'ArrowDown') return done('altScroll', [{ type: 'scrollLyrics', by: LYRICS_ALT_SCROLL_PX }], true);
    if (key === 'ArrowUp') return done('altScroll', [{ type: 'scrollLyrics', by: -LYRICS_ALT_SCROLL_PX }], true);
    return done('altScroll', [], true);
  }

  if (key === 'Escape') {
    const step = escapeChain(s);
    return done(step?.rule ?? 'escape', step?.actions ?? [], true, true);
  }

  if (e.ctrlKey || e.altKey) {
    if (inField) return done('modifier');
    if (e.altKey && lower === 'a') return done('Alt+A', s.prompterEnabled ? [{ type: 'resetPrompter' }] : [], true);
    if (e.altKey && lower === 't') return done('Alt+T', [{ type: 'editLyrics' }], true);
    if (e.altKey && lower === 'p') return s.mode === 'infra' ? done('Alt+P', autoPlayKey(s, 'potbori'), true) : done('Alt+P');
    if (e.altKey && (key === '+' || key === '=')) {
      return playingContext(s) ? done('Alt+plus', [{ type: 'transpose', delta: 1 }], true) : done('Alt+plus');
    }
    if (e.altKey && (key === '-' || key === '_')) {
      return playingContext(s) ? done('Alt+minus', [{ type: 'transpose', delta: -1 }], true) : done('Alt+minus');
    }
    return done('modifier');
  }

  if (!inField && s.prompterEnabled) {
    if ((key === '+' || key === '=' || key === '-') && held.aModifierActive) {
      const speed = changePrompterSpeed(s.prompterSpeed, key === '-' ? -1 : 1);
      held = { ...held, aUsedAsModifier: true };
      return done('prompter:speed', [{ type: 'setPrompterSpeed', speed }], true);
    }
    if (lower === 'a' && !e.metaKey) {
      if (!s.held.aModifierActive) held = { ...held, aModifierActive: true, aUsedAsModifier: false };
      return done('prompter:hold', [], true);
    }
  }

  if (held.pressed.includes('h') && held.pressed.includes('y') && playingContext(s) && !inField) {
    return done('HY', [{ type: 'setPlaybackRate', rate: 1 }, { type: 'showSpeedIndicator' }], true);
  }

  if ((key === ' ' || e.code === 'Space') && !inField) return done('Space', spaceCascade(s), true);

  if (inField) return done('field');

  if (key === '3') return done('3', [{ type: 'toggleSearch' }]);
  if (key === '4') return done('4', [{ type: 'toggleFilter' }]);
  if (lower === 'i') return done('I', panelKey(s, 'info'));
  if (lower === 's') return done('S', panelKey(s, 'extraSounds'));
  if (lower === 'e') return done('E', s.mode === 'infra' ? panelKey(s, 'eq') : [], true);

  const gated = s.isSearchPanelOpen || s.panel === 'filter' || s.panel === 'info' || s.isFolderSelectorOpen;
  if (gated) return done('gate');

  const songs = s.mode === 'infra';
  const playing = playingContext(s);
  if (key === '1') return done('1', [{ type: 'changeMode', mode: 'lyrics' }]);
  if (key === '2') return done('2', [{ type: 'changeMode', mode: 'infra' }]);
  if (/^[5-9]$/.test(key)) return done('sound', [{ type: 'toggleExtraSound', slot: Number(key) - 5 }]);
  if (lower === 't') return done('T', [{ type: 'linkLyrics' }]);
  if (lower === 'p') return songs ? done('P', autoPlayKey(s, 'list'), true) : done('P');
  if (lower === 'v') {
    if (!songs) return done('V');
    if (s.isVolumeAdjusterOpen) return done('V', closeAdjuster(s), true);
    if (!s.selectedItem) return done('V', [], true);
    const songsToAdjust = songsToMeasure(s.selectedItem, s.sortedFullTree);
    const actions: KeyAction[] = s.panel ? [{ type: 'closePanel' }] : [];
    if (songsToAdjust) actions.push({ type: 'openVolumeAdjuster', ...songsToAdjust });
    // A folder without songs is told so.
    else if (s.selectedItem.type === 'folder') actions.push({ type: 'openVolumeAdjuster', folderName: s.selectedItem.name, queue: [] });
    return done('V', actions, true);
  }
  if (lower === 'f') return done('F', revealPlaying(s));
  if (lower === 'h' || lower === 'y') {
    if (!playing) return done(lower.toUpperCase());
    const rate = speedFromKeys(s.playbackRate, { h: lower === 'h', y: lower === 'y' });
    return done(lower.toUpperCase(), [{ type: 'setPlaybackRate', rate }, { type: 'showSpeedIndicator' }]);
  }
  if (lower === 'r') {
    if (!playing || !s.nowPlayingItem) return done('R');
    return done('R', s.isPlaying ? [{ type: 'restartSong' }] : [{ type: 'restartSong' }, { type: 'playPause' }]);
  }
  if (key === 'Enter') {
    return done('Enter', [focus.target === 'lyricsView' ? { type: 'focusList' } : { type: 'focusLyricsView' }], true);
  }
  if (key === 'ArrowDown' || key === 'ArrowUp') return done(key, arrowStep(s, focus, key === 'ArrowDown'), true, true);
  if (key === 'ArrowRight') {
    return done('ArrowRight', s.selectedItem?.type === 'folder' ? [{ type: 'listStep', step: 'expandOrEnter' }] : [], true);
  }
  if (key === 'ArrowLeft') return done('ArrowLeft', [{ type: 'listStep', step: 'collapseOrToParent' }], true);
  if (lower === 'm') return done('M', [{ type: 'toggleLeftPanel' }], true);
  if (key === '+' || key === '=' || key === '-' || key === '_') {
    const up = key === '+' || key === '=';
    return done('volume', [{ type: 'setVolume', volume: clamp(s.userVolume + (up ? VOLUME_KEY_STEP : -VOLUME_KEY_STEP), 0, 100) }], true);
  }
  return done('none');
}

export const decideTabletKeyUp = (e: KeyInput, focus: KeyFocus, s: TabletKeyState): KeyDecision =>
  decidePrompterKeyUp(e, focus, s, isField);

// The map as the shared key listeners take it; the picker's open state comes from the layout.
export function tabletKeyMap(isFolderSelectorOpen: () => boolean): KeyMap {
  const extend = (s: KeyState): TabletKeyState => ({ ...s, isFolderSelectorOpen: isFolderSelectorOpen() });
  return {
    down: (e, focus, s) => decideTabletKeyDown(e, focus, extend(s)),
    up: (e, focus, s) => decideTabletKeyUp(e, focus, extend(s)),
  };
}
