// What every layout's key map shares: the key and focus it is given, the state it decides on,
// the held keys and the focus classifier. A key map is a pure decision from these to commands.
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { AutoPlayKind, Command, ModalName, PanelName } from './commands';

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

export interface KeyState {
  mode: LibraryMode;
  prompterEnabled: boolean;
  prompterSpeed: number;
  listViewMode: string;
  modal: ModalName | null;
  isEditingLyrics: boolean;
  selectedItem: LibraryNode | null;
  sortedFullTree: readonly LibraryNode[];
  openFolders: Readonly<Record<string, boolean>>;
  smartListView: 'folders' | 'files';
  focusedPanel: 'left' | 'right';
  committedSearch: string;
  isSearchPanelOpen: boolean;
  isFilterActive: boolean;
  panel: PanelName | null;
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

export type KeyAction = Command;

export interface KeyDecision {
  // Which rule took the key; for tests and logs.
  rule: string;
  actions: KeyAction[];
  preventDefault: boolean;
  // The map never stops a key: later listeners (dialogs, panels) still see it.
  stopPropagation: boolean;
  held: HeldKeys;
}

// What fills the centre in songs mode: the adjuster, the list auto-play view, else the lyrics.
export type CentreView = 'adjuster' | 'listAutoPlay' | 'lyrics';
export function centreViewOf(s: Pick<KeyState, 'mode' | 'isVolumeAdjusterOpen' | 'autoPlay' | 'autoPlayMode'>): CentreView {
  if (s.mode !== 'infra') return 'lyrics';
  if (s.isVolumeAdjusterOpen) return 'adjuster';
  return s.autoPlay && s.autoPlayMode === 'list' ? 'listAutoPlay' : 'lyrics';
}

// A layout's key map: one for key-down, one for key-up.
export type KeyDecider = (e: KeyInput, focus: KeyFocus, s: KeyState) => KeyDecision;
export interface KeyMap { down: KeyDecider; up: KeyDecider }

const EMPTY_HELD: HeldKeys = Object.freeze({ pressed: Object.freeze([]) as readonly string[], aModifierActive: false, aUsedAsModifier: false });

// Window blur: a key released elsewhere never sends its key-up to us.
export function clearHeldKeys(): HeldKeys {
  return EMPTY_HELD;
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

// A key released: it leaves the held keys, and A alone (not used with another key, no Alt, no
// dialog, not typed into a field) turns the prompter on or off. `isField` is the layout's rule
// for where keys are typed.
export function decidePrompterKeyUp(e: KeyInput, focus: KeyFocus, s: KeyState, isField: (kind: FocusKind) => boolean): KeyDecision {
  const lower = e.key.toLowerCase();
  let held: HeldKeys = { ...s.held, pressed: s.held.pressed.filter((k) => k !== lower) };
  const actions: KeyAction[] = [];
  if (lower === 'a' && s.prompterEnabled) {
    held = { ...held, aModifierActive: false };
    const altHeld = e.altKey || s.held.pressed.includes('alt');
    if (!isField(focus.active) && !s.modal && !s.held.aUsedAsModifier && !altHeld) {
      actions.push({ type: 'togglePrompter' });
    }
  }
  return { rule: actions.length ? 'prompter:toggle' : 'keyup', actions, preventDefault: false, stopPropagation: false, held };
}
