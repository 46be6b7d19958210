// Every action a key, a header button, a panel or the start-up can cause, as one typed
// command. The dispatcher (dispatcher.ts) runs each one with an exhaustive switch.
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { ExtraSoundAction } from '../extra-sounds/extraSounds';
import type { SelectOptions } from '../library/libraryLists';
import type { Settings } from '../settings/settingsRecord';

// The one right-hand panel and the one modal that can be open.
export type PanelName = 'info' | 'filter' | 'eq' | 'extraSounds';
export type ModalName = 'settings' | 'help';
export type AutoPlayKind = 'list' | 'potbori';
export type ListStepName = 'down' | 'up' | 'expandOrEnter' | 'collapseOrToParent';

export type Command =
  // library and selection
  | { type: 'changeMode'; mode: LibraryMode }
  | { type: 'selectItem'; item: LibraryNode | null; options?: SelectOptions }
  | { type: 'setSelection'; item: LibraryNode | null }
  | { type: 'toggleFolder'; path: string }
  | { type: 'listStep'; step: ListStepName }
  | { type: 'showSmartFolderFiles'; path: string }
  | { type: 'goToSongFolder'; item: LibraryNode }
  | { type: 'goToNowPlaying' }
  | { type: 'toggleLeftPanel' }
  | { type: 'chooseLibraryRoot' }
  | { type: 'linkLyrics' }
  | { type: 'focusPanel'; panel: 'left' | 'right' }
  | { type: 'focusLyricsView' }
  | { type: 'focusListRow'; path: string }
  // search and filter
  | { type: 'toggleSearch' }
  | { type: 'commitSearch' }
  | { type: 'endSearch' }
  | { type: 'toggleFilter' }
  | { type: 'endFilter' }
  // overlays
  | { type: 'togglePanel'; panel: PanelName }
  | { type: 'closePanel' }
  | { type: 'openModal'; modal: ModalName }
  | { type: 'closeModal' }
  // settings window: the save commits the whole working copy and closes the window
  | { type: 'saveSettings'; settings: Settings }
  | { type: 'applyDefaultSettings' }
  | { type: 'resetAllData' }
  // lyrics and prompter
  | { type: 'editLyrics' }
  // The editor's plain text, written to the file it was opened for.
  | { type: 'saveLyrics'; plainText: string }
  | { type: 'cancelEditLyrics' }
  // by > 0 scrolls down; a page is 90 % of the visible height.
  | { type: 'scrollLyrics'; by: number }
  | { type: 'scrollLyrics'; page: 1 | -1 }
  | { type: 'scrollLyrics'; to: 'top' | 'bottom' }
  // Position 0, stopped, view at top, the content's offset styles removed.
  | { type: 'resetPrompter' }
  | { type: 'togglePrompter' }
  | { type: 'setPrompterSpeed'; speed: number }
  | { type: 'showPrompterSpeedIndicator' }
  // playback
  | { type: 'playPause'; item?: LibraryNode }
  | { type: 'setVolume'; volume: number }
  | { type: 'transpose'; delta: 1 | -1 }
  | { type: 'setPlaybackRate'; rate: number }
  | { type: 'showSpeedIndicator' }
  // Active deck, or the transport while transposed, back to 0 s.
  | { type: 'restartSong' }
  | { type: 'startAutoPlay'; kind: AutoPlayKind }
  | { type: 'stopAutoPlay' }
  | { type: 'toggleExtraSound'; slot: number }
  // The extra-sounds panel and its sound editor.
  | { type: 'extraSounds'; action: ExtraSoundAction }
  | { type: 'openSoundEditor'; slot: number }
  | { type: 'closeSoundEditor' }
  | { type: 'openVolumeAdjuster'; folderName: string; queue: readonly LibraryNode[] }
  | { type: 'closeVolumeAdjuster' }
  | { type: 'selectAdjusterRow'; item: LibraryNode };

export type CommandType = Command['type'];
