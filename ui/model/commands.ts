// Every action a key, a button, a panel or the start-up can cause, as one typed command. The
// model's dispatcher runs each one through its feature's handler map.
import type { FileInfo, LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { ExtraSoundsPanelAction } from '../extra-sounds/extraSounds';
import type { LanguageCode } from '../i18n/languages';
import type { SelectOptions } from '../library/libraryLists';
import type { LinkMap } from '../library/persistence/storageKeys';
import type { FilterCriteria } from '../library/searchFilter';
import type { EqKey } from '../playback/transport';
import type { AdjusterViewAction } from '../playback/volumeAdjuster';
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
  | { type: 'focusList' }
  | { type: 'setLinkMap'; map: LinkMap }
  | { type: 'saveFileInfo'; path: string; info: FileInfo }
  | { type: 'backup' }
  // search and filter
  | { type: 'toggleSearch' }
  // The search box's text as typed; nothing is searched before the commit.
  | { type: 'typeSearch'; text: string }
  | { type: 'commitSearch' }
  // A search panel's text committed as a whole (the touch panel keeps its own text until then):
  // a blank text commits nothing; a commit ends an applied filter.
  | { type: 'commitTypedSearch'; text: string }
  | { type: 'endSearch' }
  | { type: 'toggleFilter' }
  | { type: 'applyFilter'; criteria: FilterCriteria }
  | { type: 'endFilter' }
  | { type: 'closeSearchPanel' }
  // overlays
  | { type: 'togglePanel'; panel: PanelName }
  | { type: 'closePanel' }
  | { type: 'openModal'; modal: ModalName }
  | { type: 'closeModal' }
  | { type: 'setLanguageMenuOpen'; open: boolean | 'toggle' }
  | { type: 'minimizeWindow' }
  | { type: 'closeWindow' }
  // settings window: the save commits the whole working copy and closes the window
  | { type: 'saveSettings'; settings: Settings }
  | { type: 'applyDefaultSettings' }
  | { type: 'resetAllData' }
  | { type: 'setLanguage'; lang: LanguageCode }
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
  // The prompter reached the end of the text.
  | { type: 'finishPrompter' }
  | { type: 'setPrompterSpeed'; speed: number }
  | { type: 'showPrompterSpeedIndicator' }
  // playback
  | { type: 'playPause'; item?: LibraryNode }
  | { type: 'seek'; percent: number }
  | { type: 'setVolume'; volume: number }
  | { type: 'transpose'; delta: 1 | -1 }
  | { type: 'setPlaybackRate'; rate: number }
  | { type: 'showSpeedIndicator' }
  | { type: 'setEq'; key: EqKey; value: number }
  | { type: 'saveEq' }
  // Active deck, or the transport while transposed, back to 0 s.
  | { type: 'restartSong' }
  // The auto-play box: on starts from the selection, off stops.
  | { type: 'setAutoPlay'; on: boolean }
  | { type: 'startAutoPlay'; kind: AutoPlayKind }
  // The touch layout's mode chooser, while auto-play waits for a folder.
  | { type: 'setAutoPlayMode'; mode: AutoPlayKind }
  | { type: 'stopAutoPlay' }
  | { type: 'toggleExtraSound'; slot: number }
  // The extra-sounds panel and its sound editor.
  | { type: 'extraSounds'; action: ExtraSoundsPanelAction }
  | { type: 'openSoundEditor'; slot: number }
  | { type: 'closeSoundEditor' }
  | { type: 'openVolumeAdjuster'; folderName: string; queue: readonly LibraryNode[] }
  | { type: 'closeVolumeAdjuster' }
  | { type: 'selectAdjusterRow'; item: LibraryNode }
  | { type: 'scrollAdjusterRowIntoView'; path: string }
  // The touch layout's in-app picker; the desktop has none, so its handler does nothing there.
  | { type: 'closeFolderPicker' }
  // A command that runs once the page has drawn what the ones before it changed.
  | { type: 'after'; ms: number; command: Command }
  // The adjuster's view.
  | { type: 'volumeAdjuster'; action: AdjusterViewAction };

export type CommandType = Command['type'];
