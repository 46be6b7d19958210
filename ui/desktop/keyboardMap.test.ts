import { describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { clearHeldKeys, type FocusKind, type KeyAction, type KeyInput, type KeyState } from '../model/keys';
import { decideKeyDown, decideKeyUp } from './keyboardMap';

const file = (path: string): LibraryNode => ({ name: path.split('/').pop() ?? '', type: 'file', path });
const song = file('/m/Rock/a.mp3');
const song2 = file('/m/Rock/b.mp3');
const lyr = file('/l/x.txt');
const rock: LibraryNode = { name: 'Rock', type: 'folder', path: '/m/Rock', children: [song, song2] };
const onlyDirs: LibraryNode = { name: 'D', type: 'folder', path: '/m/D', children: [{ name: 'E', type: 'folder', path: '/m/D/E', children: [] }] };

const base: KeyState = {
  mode: 'lyrics', prompterEnabled: true, prompterSpeed: 1.5, listViewMode: 'standard',
  modal: null, isEditingLyrics: false,
  selectedItem: null, sortedFullTree: [rock, onlyDirs], openFolders: {}, smartListView: 'folders',
  focusedPanel: 'left', committedSearch: '', isSearchPanelOpen: false, isFilterActive: false, panel: null,
  nowPlayingItem: null, isPlaying: false, userVolume: 50, currentTranspose: 0, playbackRate: 1,
  autoPlay: false, autoPlayMode: 'list', isCrossfading: false,
  isVolumeAdjusterOpen: false, analysisMode: 'list', volumeAnalysisQueue: [], volumeAdjusterSelectedItem: null,
  isPrompterScrolling: false, held: clearHeldKeys(),
};
const songs: Partial<KeyState> = { mode: 'infra', nowPlayingItem: song, isPlaying: true };
const held = (...pressed: string[]): Partial<KeyState> => ({ held: { pressed, aModifierActive: false, aUsedAsModifier: false } });
const aHeld = (used = false): Partial<KeyState> => ({ held: { pressed: ['a'], aModifierActive: true, aUsedAsModifier: used } });

// "alt+shift+x" style; code derived from key unless given after "@".
function ev(text: string): KeyInput {
  const [main, codeOverride] = text.split('@');
  const parts = main === '+' ? ['+'] : main.split(/\+(?=.)/);
  const key = parts.pop() as string;
  const mods = new Set(parts.map((p) => p.toLowerCase()));
  const code = codeOverride ?? (key === ' ' ? 'Space' : /^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : /^\d$/.test(key) ? `Digit${key}` : key);
  return {
    key, code, altKey: mods.has('alt'), ctrlKey: mods.has('ctrl'), metaKey: mods.has('meta'),
    shiftKey: mods.has('shift'), repeat: mods.has('repeat'),
  };
}


type Row = [label: string, key: string, state: Partial<KeyState>, actions: KeyAction[], prevent: boolean, focus?: FocusKind];

const rows: Row[] = [
  // editor, save button, Ctrl+T, dialogs
  ['editor takes every key', 'Escape', { isEditingLyrics: true }, [], false],
  ['Enter on info save acts by itself', 'Enter', { panel: 'info' }, [], false, 'infoPanelSave'],
  ['Space on info save acts by itself', ' ', {}, [], false, 'infoPanelSave'],
  ['Enter on other button is taken', 'Enter', { selectedItem: lyr }, [{ type: 'focusPanel', panel: 'right' }, { type: 'focusLyricsView' }], true, 'button'],
  ['Ctrl+T does nothing', 'ctrl+t', { mode: 'infra', selectedItem: song }, [], true],
  ['Ctrl+T in a field still suppressed', 'ctrl+t', {}, [], true, 'text'],
  ['settings open: P ignored', 'p', { mode: 'infra', modal: 'settings' }, [], false],
  ['settings open: Escape closes', 'Escape', { modal: 'settings', autoPlay: true }, [{ type: 'closeModal' }], true],
  ['help open: Escape closes', 'Escape', { modal: 'help' }, [{ type: 'closeModal' }], true],
  ['help open: M ignored', 'm', { modal: 'help' }, [], false],
  ['help over the editor: Escape closes the help only', 'Escape', { modal: 'help', isEditingLyrics: true }, [{ type: 'closeModal' }], true],
  ['settings over the editor: M ignored', 'm', { modal: 'settings', isEditingLyrics: true }, [], false],
  // Escape order
  ['Escape stops auto-play first', 'Escape', { ...songs, autoPlay: true, panel: 'eq' }, [{ type: 'stopAutoPlay' }], true],
  ['Escape closes EQ', 'Escape', { panel: 'eq' }, [{ type: 'closePanel' }], true],
  ['Escape closes info', 'Escape', { panel: 'info', isFilterActive: true }, [{ type: 'closePanel' }], true],
  ['Escape closes sounds behind editor modal', 'Escape', { panel: 'extraSounds' }, [{ type: 'closePanel' }], true],
  ['Escape ends open filter', 'Escape', { panel: 'filter' }, [{ type: 'endFilter' }], true],
  ['Escape ends applied filter', 'Escape', { isFilterActive: true, committedSearch: 'x' }, [{ type: 'endFilter' }], true],
  ['Escape closes adjuster', 'Escape', { isVolumeAdjusterOpen: true, isSearchPanelOpen: true },
    [{ type: 'closeVolumeAdjuster' }], true],
  ['Escape ends search box', 'Escape', { isSearchPanelOpen: true }, [{ type: 'endSearch' }], true],
  ['Escape ends committed search', 'Escape', { committedSearch: 'abc' }, [{ type: 'endSearch' }], true],
  ['Escape blank search is nothing', 'Escape', { committedSearch: '  ' }, [], false],
  ['Escape in search box', 'Escape', { isSearchPanelOpen: true }, [{ type: 'endSearch' }], true, 'searchBox'],
  ['Escape in check box', 'Escape', { panel: 'eq' }, [{ type: 'closePanel' }], true, 'checkbox'],
  // Alt + arrows
  ['Alt+ArrowDown scrolls lyrics', 'alt+ArrowDown', {}, [{ type: 'scrollLyrics', by: 100 }], true],
  ['Alt+ArrowUp scrolls lyrics', 'alt+ArrowUp', {}, [{ type: 'scrollLyrics', by: -100 }], true],
  ['Alt+ArrowLeft nothing', 'alt+ArrowLeft', { selectedItem: rock }, [], true],
  ['held altgraph + ArrowDown', 'ArrowDown', held('altgraph'), [{ type: 'scrollLyrics', by: 100 }], true],
  ['Alt+ArrowDown in field left to it', 'alt+ArrowDown', {}, [], false, 'text'],
  ['Alt+ArrowDown on slider scrolls', 'alt+ArrowDown', {}, [{ type: 'scrollLyrics', by: 100 }], true, 'slider'],
  // typing targets and drop-downs
  ['letter in a field', 'm', {}, [], false, 'text'],
  ['check box: only Escape', 's', {}, [], false, 'checkbox'],
  ['search box open: Enter commits', 'Enter', { isSearchPanelOpen: true }, [{ type: 'commitSearch' }], true, 'searchBox'],
  ['search box closed: Enter left', 'Enter', {}, [], false, 'searchBox'],
  ['search box: ArrowDown left', 'ArrowDown', { isSearchPanelOpen: true }, [], false, 'searchBox'],
  ['dropdown: ArrowDown suppressed only', 'ArrowDown', {}, [], true, 'dropdown'],
  ['dropdown: Space suppressed only', ' ', { ...songs }, [], true, 'dropdown'],
  ['dropdown: Home suppressed only', 'Home', {}, [], true, 'dropdown'],
  ['dropdown: Enter left to it', 'Enter', { selectedItem: lyr }, [], false, 'dropdown'],
  ['dropdown: i goes on', 'i', {}, [{ type: 'togglePanel', panel: 'info' }], true, 'dropdown'],
  ['dropdown: m left', 'm', {}, [], false, 'dropdown'],
  // prompter keys
  ['Alt+A resets prompter', 'alt+a', {}, [{ type: 'resetPrompter' }], true],
  ['Alt+Shift+A resets prompter', 'alt+shift+A', {}, [{ type: 'resetPrompter' }], true],
  ['A shows prompter speed', 'a', {}, [{ type: 'showPrompterSpeedIndicator' }], true],
  ['A repeat ignored', 'repeat+a', aHeld(), [], true],
  ['A on slider does nothing', 'a', {}, [], false, 'slider'],
  ['Alt+A on slider does nothing', 'alt+a', {}, [], false, 'slider'],
  ['prompter off: A nothing', 'a', { prompterEnabled: false }, [], false],
  ['Ctrl+A is not the prompter key', 'ctrl+a', {}, [], false],
  ['A held: + raises speed', '+', aHeld(), [{ type: 'setPrompterSpeed', speed: 2 }, { type: 'showPrompterSpeedIndicator' }], true],
  ['A held: = raises speed', '=', aHeld(), [{ type: 'setPrompterSpeed', speed: 2 }, { type: 'showPrompterSpeedIndicator' }], true],
  ['A held: - lowers speed', '-', aHeld(), [{ type: 'setPrompterSpeed', speed: 1 }, { type: 'showPrompterSpeedIndicator' }], true],
  ['A held: - at 1 keeps 1', '-', { ...aHeld(), prompterSpeed: 1 }, [{ type: 'setPrompterSpeed', speed: 1 }, { type: 'showPrompterSpeedIndicator' }], true],
  ['A held: + at 10 keeps 10', '+', { ...aHeld(), prompterSpeed: 10 }, [{ type: 'setPrompterSpeed', speed: 10 }, { type: 'showPrompterSpeedIndicator' }], true],
  ['prompter off: + is volume', '+', { ...songs, ...aHeld(), prompterEnabled: false }, [{ type: 'setVolume', volume: 55 }], true],
  // M, modes, search, filter
  ['M toggles left panel', 'm', {}, [{ type: 'toggleLeftPanel' }], true],
  ['Shift+M toggles left panel', 'shift+M', {}, [{ type: 'toggleLeftPanel' }], true],
  ['1 lyrics mode', '1', { mode: 'infra' }, [{ type: 'changeMode', mode: 'lyrics' }], false],
  ['2 songs mode', '2', {}, [{ type: 'changeMode', mode: 'infra' }], false],
  ['Numpad1 with Num Lock off', 'End@Numpad1', { mode: 'infra' }, [{ type: 'changeMode', mode: 'lyrics' }], false],
  ['Numpad2 with Num Lock on', '2@Numpad2', {}, [{ type: 'changeMode', mode: 'infra' }], false],
  ['results: 1 does nothing', '1', { committedSearch: 'x' }, [], false],
  ['results: 2 does nothing', '2', { isFilterActive: true }, [], false],
  ['results: Numpad2 Num Lock off steps down', 'ArrowDown@Numpad2', { isFilterActive: true }, [{ type: 'listStep', step: 'down' }], true],
  ['3 opens search', '3', {}, [{ type: 'toggleSearch' }], true],
  ['3 ends committed search', '3', { committedSearch: 'x' }, [{ type: 'toggleSearch' }], true],
  ['3 with box open nothing', '3', { isSearchPanelOpen: true }, [], false],
  ['Numpad3 Num Lock off, box open: PageDown on list', 'PageDown@Numpad3', { isSearchPanelOpen: true }, [], true],
  ['4 toggles filter', '4', {}, [{ type: 'toggleFilter' }], true],
  ['results: 4 still ends filter', '4', { isFilterActive: true }, [{ type: 'toggleFilter' }], true],
  ['Numpad4', 'ArrowLeft@Numpad4', {}, [{ type: 'toggleFilter' }], true],
  ['digit 5 has no meaning', '5', { ...songs, panel: 'extraSounds' }, [], false],
  // panels
  ['I toggles info', 'i', { panel: 'eq' }, [{ type: 'togglePanel', panel: 'info' }], true],
  ['? toggles info', '?', { panel: 'info' }, [{ type: 'togglePanel', panel: 'info' }], true],
  ['S toggles sounds', 's', {},
    [{ type: 'togglePanel', panel: 'extraSounds' }], true],
  ['E in songs mode', 'e', { mode: 'infra' },
    [{ type: 'togglePanel', panel: 'eq' }], true],
  ['E in lyrics mode opens the editor', 'e', {}, [{ type: 'editLyrics' }], true],
  ['F reveals playing', 'f', songs, [{ type: 'goToNowPlaying' }], true],
  ['F paused: nothing', 'f', { ...songs, isPlaying: false }, [], false],
  ['F with filter open: nothing', 'f', { ...songs, panel: 'filter' }, [], false],
  ['F with filter applied: nothing', 'f', { ...songs, isFilterActive: true }, [], false],
  // V
  ['V opens adjuster on folder', 'v', { mode: 'infra', selectedItem: rock },
    [{ type: 'openVolumeAdjuster', folderName: 'Rock', queue: [song, song2] }], true],
  ['V on a file: its folder name', 'v', { mode: 'infra', selectedItem: song2 },
    [{ type: 'openVolumeAdjuster', folderName: 'Rock', queue: [song2] }], true],
  ['V on folder of folders opens nothing', 'v', { mode: 'infra', selectedItem: onlyDirs }, [], true],
  ['V without selection', 'v', { mode: 'infra' }, [], true],
  ['V closes adjuster', 'v', { mode: 'infra', isVolumeAdjusterOpen: true }, [{ type: 'closeVolumeAdjuster' }], true],
  ['V in lyrics mode nothing', 'v', { selectedItem: rock }, [], false],
  // extra sounds
  ['Numpad5 plays sound 1', 'Clear@Numpad5', { panel: 'extraSounds' }, [{ type: 'toggleExtraSound', slot: 0 }], true],
  ['Numpad9 plays sound 5', '9@Numpad9', { panel: 'extraSounds' }, [{ type: 'toggleExtraSound', slot: 4 }], true],
  // With Num Lock off the pad's 6 to 9 arrive as arrows and page keys: the physical key decides.
  ['Numpad6 Num Lock off plays sound 2', 'ArrowRight@Numpad6', { panel: 'extraSounds' }, [{ type: 'toggleExtraSound', slot: 1 }], true],
  ['Numpad7 Num Lock off plays sound 3', 'Home@Numpad7', { panel: 'extraSounds' }, [{ type: 'toggleExtraSound', slot: 2 }], true],
  ['Numpad8 Num Lock off plays sound 4', 'ArrowUp@Numpad8', { panel: 'extraSounds' }, [{ type: 'toggleExtraSound', slot: 3 }], true],
  ['Numpad9 Num Lock off plays sound 5', 'PageUp@Numpad9', { panel: 'extraSounds' }, [{ type: 'toggleExtraSound', slot: 4 }], true],
  ['Numpad5 panel closed nothing', 'Clear@Numpad5', {}, [], false],
  ['Numpad8 Num Lock off panel closed: up', 'ArrowUp@Numpad8', {}, [{ type: 'listStep', step: 'up' }], true],
  // volume, transposition
  ['+ volume up', '+', songs, [{ type: 'setVolume', volume: 55 }], true],
  ['= volume up', '=', songs, [{ type: 'setVolume', volume: 55 }], true],
  ['- volume down', '-', songs, [{ type: 'setVolume', volume: 45 }], true],
  ['+ at 100 keeps 100', '+', { ...songs, userVolume: 100 }, [{ type: 'setVolume', volume: 100 }], true],
  ['- at 2 gives 0', '-', { ...songs, userVolume: 2 }, [{ type: 'setVolume', volume: 0 }], true],
  ['+ without song nothing', '+', { mode: 'infra' }, [], false],
  ['+ lyrics mode nothing', '+', { nowPlayingItem: song }, [], false],
  ['+ lyrics mode with results', '+', { nowPlayingItem: song, committedSearch: 'a' }, [{ type: 'setVolume', volume: 55 }], true],
  ['Alt++ semitone up', 'alt++', songs, [{ type: 'transpose', delta: 1 }], true],
  ['Alt+= semitone up', 'alt+=', songs, [{ type: 'transpose', delta: 1 }], true],
  ['Alt+- semitone down', 'alt+-', songs, [{ type: 'transpose', delta: -1 }], true],
  ['Alt+- without song nothing', 'alt+-', { mode: 'infra' }, [], false],
  // smart view arrows
  ['smart: ArrowRight enters folder', 'ArrowRight', { listViewMode: 'smart', selectedItem: rock }, [{ type: 'listStep', step: 'expandOrEnter' }], true],
  ['smart: ArrowLeft back to folders', 'ArrowLeft', { listViewMode: 'smart', smartListView: 'files', selectedItem: song }, [{ type: 'listStep', step: 'collapseOrToParent' }], true],
  ['smart rows beat H and Y', 'ArrowRight', { ...songs, ...held('h', 'y'), listViewMode: 'smart', selectedItem: rock }, [{ type: 'listStep', step: 'expandOrEnter' }], true],
  // speed
  ['H speeds up', 'h', songs, [{ type: 'setPlaybackRate', rate: 1.05 }, { type: 'showSpeedIndicator' }], true],
  ['Shift+H speeds up', 'shift+H', songs, [{ type: 'setPlaybackRate', rate: 1.05 }, { type: 'showSpeedIndicator' }], true],
  ['Y slows down', 'y', songs, [{ type: 'setPlaybackRate', rate: 0.95 }, { type: 'showSpeedIndicator' }], true],
  ['H at 2 keeps 2', 'h', { ...songs, playbackRate: 2 }, [{ type: 'setPlaybackRate', rate: 2 }, { type: 'showSpeedIndicator' }], true],
  ['Y at 0.5 keeps 0.5', 'y', { ...songs, playbackRate: 0.5 }, [{ type: 'setPlaybackRate', rate: 0.5 }, { type: 'showSpeedIndicator' }], true],
  ['H step has no drift', 'h', { ...songs, playbackRate: 1.1 }, [{ type: 'setPlaybackRate', rate: 1.15 }, { type: 'showSpeedIndicator' }], true],
  ['Y with H held sets 1', 'y', { ...songs, ...held('h'), playbackRate: 1.05 }, [{ type: 'setPlaybackRate', rate: 1 }, { type: 'showSpeedIndicator' }], true],
  ['any key with H and Y held', ' ', { ...songs, ...held('h', 'y'), playbackRate: 1.3 }, [{ type: 'setPlaybackRate', rate: 1 }, { type: 'showSpeedIndicator' }], true],
  ['H and Y without song nothing', 'y', { ...held('h') }, [], false],
  ['H without song nothing', 'h', { mode: 'infra' }, [], false],
  // R
  ['R restarts', 'r', songs, [{ type: 'restartSong' }], true],
  ['R restarts transposed', 'r', { ...songs, currentTranspose: 2 }, [{ type: 'restartSong' }], true],
  ['R without song nothing', 'r', { mode: 'infra' }, [], false],
  // Space
  ['Space: adjuster row is loaded song', ' ', { ...songs, isVolumeAdjusterOpen: true, analysisMode: 'song', volumeAdjusterSelectedItem: file('/M/ROCK/A.MP3') }, [{ type: 'playPause' }], true],
  ['Space: adjuster other row', ' ', { ...songs, isVolumeAdjusterOpen: true, analysisMode: 'song', volumeAdjusterSelectedItem: song2 }, [{ type: 'playPause', item: song2 }], true],
  ['Space: adjuster no row', ' ', { ...songs, isVolumeAdjusterOpen: true, analysisMode: 'song' }, [], true],
  ['Space: crossfade', ' ', { ...songs, isCrossfading: true, selectedItem: song2 }, [{ type: 'playPause' }], true],
  ['Space: lyrics file in results selects', ' ', { selectedItem: lyr, committedSearch: 'x' }, [{ type: 'selectItem', item: lyr }], true],
  ['Space: other audio file plays it', ' ', { ...songs, selectedItem: song2 }, [{ type: 'playPause', item: song2 }], true],
  ['Space: loaded song pauses', ' ', { ...songs, selectedItem: song }, [{ type: 'playPause' }], true],
  ['Space: audio not loaded, nothing playing', ' ', { mode: 'infra', selectedItem: song }, [{ type: 'playPause', item: song }], true],
  ['Space: folder selected, song loaded', ' ', { ...songs, selectedItem: rock }, [{ type: 'playPause' }], true],
  ['Space: adjuster list mode blocks', ' ', { ...songs, selectedItem: rock, isVolumeAdjusterOpen: true }, [], true],
  ['Space: lyrics mode with song loaded', ' ', { nowPlayingItem: song, selectedItem: lyr }, [], true],
  ['Space: lyrics file, no results', ' ', { selectedItem: lyr }, [{ type: 'selectItem', item: lyr }], true],
  ['Space: nothing', ' ', {}, [], true],
  ['Space in a field left to it', ' ', { ...songs }, [], false, 'text'],
  ['Space on slider plays', ' ', { ...songs }, [{ type: 'playPause' }], true, 'slider'],
  // T
  ['Alt+T opens editor', 'alt+t', {}, [{ type: 'editLyrics' }], true],
  ['Alt+T opens editor in songs mode', 'alt+t', { mode: 'infra' }, [{ type: 'editLyrics' }], true],
  ['T links lyrics', 't', { mode: 'infra', selectedItem: song }, [{ type: 'linkLyrics' }], true],
  ['T in lyrics mode nothing', 't', { selectedItem: lyr }, [], false],
  ['T no selection nothing', 't', { mode: 'infra' }, [], false],
  ['T by physical key', 'е@KeyT', { mode: 'infra', selectedItem: song }, [{ type: 'linkLyrics' }], true],
  // P
  ['P starts list auto-play', 'p', { mode: 'infra' }, [{ type: 'startAutoPlay', kind: 'list' }], true],
  ['Alt+P starts potpourri', 'alt+p', { mode: 'infra' }, [{ type: 'startAutoPlay', kind: 'potbori' }], true],
  ['Alt+P on a closed folder leaves the opening to auto-play', 'alt+p', { mode: 'infra', selectedItem: rock }, [{ type: 'startAutoPlay', kind: 'potbori' }], true],
  ['Alt+P open folder stays', 'alt+p', { mode: 'infra', selectedItem: rock, openFolders: { '/m/Rock': true } }, [{ type: 'startAutoPlay', kind: 'potbori' }], true],
  ['Alt+P smart folder view', 'alt+p', { mode: 'infra', selectedItem: rock, listViewMode: 'smart' }, [{ type: 'startAutoPlay', kind: 'potbori' }, { type: 'showSmartFolderFiles', path: '/m/Rock' }], true],
  ['P while potpourri runs nothing', 'p', { ...songs, autoPlay: true, autoPlayMode: 'potbori' }, [], true],
  ['Alt+P stops potpourri', 'alt+p', { ...songs, autoPlay: true, autoPlayMode: 'potbori' }, [{ type: 'stopAutoPlay' }], true],
  ['P stops list auto-play', 'p', { ...songs, autoPlay: true }, [{ type: 'stopAutoPlay' }], true],
  ['Alt+P while list runs nothing', 'alt+p', { ...songs, autoPlay: true }, [], true],
  ['P in lyrics mode nothing', 'p', {}, [], false],
  // Enter
  ['Enter on file goes right', 'Enter', { selectedItem: lyr }, [{ type: 'focusPanel', panel: 'right' }, { type: 'focusLyricsView' }], true],
  ['Enter on folder nothing', 'Enter', { selectedItem: rock }, [], true],
  ['Enter from right goes left', 'Enter', { selectedItem: lyr, focusedPanel: 'right' }, [{ type: 'focusPanel', panel: 'left' }, { type: 'focusListRow', path: '/l/x.txt' }], true],
  // navigation
  ['adjuster ArrowDown next row', 'ArrowDown', { mode: 'infra', isVolumeAdjusterOpen: true, analysisMode: 'song', volumeAnalysisQueue: [song, song2], volumeAdjusterSelectedItem: song }, [{ type: 'selectAdjusterRow', item: song2 }], true],
  ['adjuster ArrowDown takes first', 'ArrowDown', { mode: 'infra', isVolumeAdjusterOpen: true, analysisMode: 'song', volumeAnalysisQueue: [song, song2] }, [{ type: 'selectAdjusterRow', item: song }], true],
  ['adjuster ArrowDown at end', 'ArrowDown', { mode: 'infra', isVolumeAdjusterOpen: true, analysisMode: 'song', volumeAnalysisQueue: [song, song2], volumeAdjusterSelectedItem: song2 }, [], true],
  ['adjuster ArrowUp at top', 'ArrowUp', { mode: 'infra', isVolumeAdjusterOpen: true, analysisMode: 'song', volumeAnalysisQueue: [song, song2], volumeAdjusterSelectedItem: song }, [], true],
  ['right: ArrowDown 60 px', 'ArrowDown', { focusedPanel: 'right' }, [{ type: 'scrollLyrics', by: 60 }], true],
  ['right: ArrowUp 60 px', 'ArrowUp', { focusedPanel: 'right' }, [{ type: 'scrollLyrics', by: -60 }], true],
  ['right: PageDown 90 %', 'PageDown', { focusedPanel: 'right' }, [{ type: 'scrollLyrics', page: 1 }], true],
  ['right: PageUp 90 %', 'PageUp', { focusedPanel: 'right' }, [{ type: 'scrollLyrics', page: -1 }], true],
  ['right: End bottom', 'End', { focusedPanel: 'right' }, [{ type: 'scrollLyrics', to: 'bottom' }], true],
  ['right: Home top', 'Home', { focusedPanel: 'right' }, [{ type: 'scrollLyrics', to: 'top' }], true],
  ['right: ArrowLeft keeps default', 'ArrowLeft', { focusedPanel: 'right', selectedItem: rock }, [], false],
  ['right, adjuster view: nothing', 'PageDown', { mode: 'infra', focusedPanel: 'right', isVolumeAdjusterOpen: true }, [], false],
  ['right, list auto-play view: nothing', 'ArrowDown', { ...songs, focusedPanel: 'right', autoPlay: true }, [], false],
  ['left: PageDown nothing', 'PageDown', {}, [], true],
  ['list ArrowDown', 'ArrowDown', {}, [{ type: 'listStep', step: 'down' }], true],
  ['list ArrowUp', 'ArrowUp', { selectedItem: song }, [{ type: 'listStep', step: 'up' }], true],
  ['list ArrowRight', 'ArrowRight', { selectedItem: rock }, [{ type: 'listStep', step: 'expandOrEnter' }], true],
  ['list ArrowLeft', 'ArrowLeft', { selectedItem: song }, [{ type: 'listStep', step: 'collapseOrToParent' }], true],
  ['list ArrowLeft no selection', 'ArrowLeft', {}, [], true],
  ['smart folder view ArrowLeft goes to list', 'ArrowLeft', { listViewMode: 'smart', selectedItem: rock }, [{ type: 'listStep', step: 'collapseOrToParent' }], true],
  // unclaimed
  ['Tab left alone', 'Tab', {}, [], false],
  ['Alt+F left to the filter panel', 'alt+f', { panel: 'filter' }, [], false],
];

describe('decideKeyDown', () => {
  it.each(rows)('%s', (_label, key, state, actions, prevent, target = 'other') => {
    const focus = { target, active: target };
    const d = decideKeyDown(ev(key), focus, { ...base, ...state });
    expect(d.actions).toEqual(actions);
    expect(d.preventDefault).toBe(prevent);
    expect(d.stopPropagation).toBe(false);
  });
});

describe('held keys', () => {
  const other = { target: 'other' as const, active: 'other' as const };

  it('adds the lower-cased key, not while a dialog or the editor takes it', () => {
    expect(decideKeyDown(ev('shift+H'), other, base).held.pressed).toEqual(['h']);
    expect(decideKeyDown(ev('h'), other, { ...base, modal: 'help' }).held.pressed).toEqual([]);
    expect(decideKeyDown(ev('h'), other, { ...base, isEditingLyrics: true }).held.pressed).toEqual([]);
    expect(decideKeyDown(ev('h'), other, { ...base, ...held('h') }).held.pressed).toEqual(['h']);
  });

  it('A down marks it held, + marks it used', () => {
    const down = decideKeyDown(ev('a'), other, base).held;
    expect(down).toEqual({ pressed: ['a'], aModifierActive: true, aUsedAsModifier: false });
    const plus = decideKeyDown(ev('+'), other, { ...base, held: down }).held;
    expect(plus.aUsedAsModifier).toBe(true);
  });

  it('tap of A toggles the prompter on release', () => {
    const up = decideKeyUp(ev('a'), other, { ...base, ...aHeld() });
    expect(up.actions).toEqual([{ type: 'togglePrompter' }]);
    expect(up.held).toEqual({ pressed: [], aModifierActive: false, aUsedAsModifier: false });
    const again = decideKeyUp(ev('a'), other, { ...base, ...aHeld(), isPrompterScrolling: true });
    expect(again.actions).toEqual([{ type: 'togglePrompter' }]);
  });

  it('A used with + three times: 3.0 and no toggle', () => {
    let st: KeyState = { ...base, held: decideKeyDown(ev('a'), other, base).held };
    for (let i = 0; i < 3; i++) {
      const d = decideKeyDown(ev('+'), other, st);
      const speed = d.actions.find((a) => a.type === 'setPrompterSpeed') as { speed: number };
      st = { ...st, held: d.held, prompterSpeed: speed.speed };
    }
    expect(st.prompterSpeed).toBe(3);
    expect(decideKeyUp(ev('a'), other, st).actions).toEqual([]);
  });

  it('release of A does not toggle with Alt, a dialog, an input focused or the prompter off', () => {
    expect(decideKeyUp(ev('alt+a'), other, { ...base, ...aHeld() }).actions).toEqual([]);
    expect(decideKeyUp(ev('a'), other, { ...base, held: { pressed: ['a', 'alt'], aModifierActive: true, aUsedAsModifier: false } }).actions).toEqual([]);
    expect(decideKeyUp(ev('a'), other, { ...base, ...aHeld(), modal: 'settings' }).actions).toEqual([]);
    expect(decideKeyUp(ev('a'), { target: 'slider', active: 'slider' }, { ...base, ...aHeld() }).actions).toEqual([]);
    const off = decideKeyUp(ev('a'), other, { ...base, ...aHeld(), prompterEnabled: false });
    expect(off.actions).toEqual([]);
    expect(off.held.aModifierActive).toBe(true);
  });

  it('key-up removes the key', () => {
    expect(decideKeyUp(ev('H'), other, { ...base, ...held('h', 'y') }).held.pressed).toEqual(['y']);
  });

  it('H held then Y: one step up, then 1.00', () => {
    const st = { ...base, ...songs };
    const h = decideKeyDown(ev('h'), other, st);
    expect(h.actions[0]).toEqual({ type: 'setPlaybackRate', rate: 1.05 });
    const y = decideKeyDown(ev('y'), other, { ...st, held: h.held, playbackRate: 1.05 });
    expect(y.actions[0]).toEqual({ type: 'setPlaybackRate', rate: 1 });
  });

  it('clearHeldKeys empties everything', () => {
    expect(clearHeldKeys()).toEqual({ pressed: [], aModifierActive: false, aUsedAsModifier: false });
  });
});
