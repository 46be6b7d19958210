// The header's fourteen buttons, in order, with their rules: which are drawn, which look active
// or faded, and the commands a press sends (none: the button is inert).
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { Command, ModalName, PanelName } from '../model/commands';
import { songsToMeasure } from '../playback/volumeAdjuster';

export interface HeaderState {
  mode: LibraryMode;
  nowPlayingItem: LibraryNode | null;
  prompterEnabled: boolean;
  isPrompterScrolling: boolean;
  autoPlay: boolean;
  panel: PanelName | null;
  modal: ModalName | null;
  isVolumeAdjusterOpen: boolean;
  isSearchPanelOpen: boolean;
  committedSearch: string;
  isFilterActive: boolean;
  isLinkModeArmed: boolean;
  isEditingLyrics: boolean;
  selectedItem: LibraryNode | null;
  sortedFullTree: readonly LibraryNode[];
  isLanguageMenuOpen: boolean;
}

export type HeaderButtonId =
  | 'find' | 'prompter' | 'autoPlay' | 'extraSounds' | 'info' | 'eq' | 'adjuster' | 'search' | 'filter'
  | 'link' | 'edit' | 'settings' | 'help' | 'language';

export interface HeaderButton {
  id: HeaderButtonId;
  icon: string | null;
  active: boolean;
  faded: boolean;
  commands: Command[] | null;
}

const togglePanel = (s: HeaderState, panel: PanelName): Command[] => [
  ...(s.isVolumeAdjusterOpen ? [{ type: 'closeVolumeAdjuster' } as const] : []),
  { type: 'togglePanel', panel },
];

const toggleModal = (s: HeaderState, modal: ModalName): Command[] =>
  (s.modal === modal ? [{ type: 'closeModal' }] : [{ type: 'openModal', modal }]);

function adjusterCommands(s: HeaderState): Command[] {
  if (s.isVolumeAdjusterOpen) return [{ type: 'closeVolumeAdjuster' }];
  const songs = songsToMeasure(s.selectedItem, s.sortedFullTree);
  return songs ? [{ type: 'openVolumeAdjuster', ...songs }] : [];
}

export function headerButtons(s: HeaderState): HeaderButton[] {
  const songs = s.mode === 'infra';
  const button = (id: HeaderButtonId, icon: string | null, commands: Command[] | null, active = false, faded = false): HeaderButton =>
    ({ id, icon, active, faded, commands });
  const buttons: (HeaderButton | null)[] = [
    s.nowPlayingItem ? button('find', 'bi bi-crosshair', [{ type: 'goToNowPlaying' }]) : null,
    // Its running look is its own colours, not the active class.
    s.prompterEnabled ? button('prompter', 'bi bi-chevron-double-up', [{ type: 'togglePrompter' }]) : null,
    button('autoPlay', 'bi bi-collection-play',
      s.autoPlay ? [{ type: 'stopAutoPlay' }] : [{ type: 'setAutoPlay', on: true }], s.autoPlay),
    button('extraSounds', 'bi bi-music-note-beamed', togglePanel(s, 'extraSounds'), s.panel === 'extraSounds'),
    button('info', 'bi bi-info-circle', togglePanel(s, 'info'), s.panel === 'info'),
    button('eq', 'bi bi-sliders2-vertical', songs ? togglePanel(s, 'eq') : null, s.panel === 'eq', !songs),
    button('adjuster', 'bi bi-megaphone', songs ? adjusterCommands(s) : null, s.isVolumeAdjusterOpen, !songs),
    button('search', 'bi bi-search', [{ type: 'toggleSearch' }], s.isSearchPanelOpen || s.committedSearch.trim() !== ''),
    button('filter', 'bi bi-funnel', [{ type: 'toggleFilter' }], s.panel === 'filter' || s.isFilterActive),
    // Faded outside songs mode, but it still acts.
    button('link', 'bi bi-fonts', [{ type: 'linkLyrics' }], s.isLinkModeArmed, !songs),
    // A second press closes the open editor.
    button('edit', 'bi bi-pencil-square', [{ type: s.isEditingLyrics ? 'cancelEditLyrics' : 'editLyrics' }], s.isEditingLyrics,
      s.selectedItem?.type !== 'file'),
    button('settings', 'bi bi-gear', toggleModal(s, 'settings'), s.modal === 'settings'),
    button('help', 'bi bi-question-circle', toggleModal(s, 'help'), s.modal === 'help'),
    button('language', null, [{ type: 'setLanguageMenuOpen', open: 'toggle' }], s.isLanguageMenuOpen),
  ];
  return buttons.filter((b): b is HeaderButton => b !== null);
}
