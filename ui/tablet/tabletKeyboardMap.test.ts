import { describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { clearHeldKeys, type FocusKind, type KeyAction, type KeyInput } from '../model/keys';
import { ADJUSTER_ROW_SCROLL_DELAY_MS, decideTabletKeyDown, decideTabletKeyUp, tabletKeyMap, type TabletKeyState } from './tabletKeyboardMap';

const file = (path: string): LibraryNode => ({ name: path.split('/').pop() ?? '', type: 'file', path });
const song = file('/m/Rock/a.mp3');
const song2 = file('/m/Rock/b.mp3');
const lyr = file('/l/x.txt');
const rock: LibraryNode = { name: 'Rock', type: 'folder', path: '/m/Rock', children: [song, song2] };
const empty: LibraryNode = { name: 'E', type: 'folder', path: '/m/E', children: [] };

const base: TabletKeyState = {
  mode: 'lyrics', prompterEnabled: true, prompterSpeed: 1.5, listViewMode: 'smart', modal: null, isEditingLyrics: false,
  selectedItem: null, sortedFullTree: [rock, empty], openFolders: {}, smartListView: 'folders', focusedPanel: 'left',
  committedSearch: '', isSearchPanelOpen: false, isFilterActive: false, panel: null, nowPlayingItem: null, isPlaying: false,
  userVolume: 50, currentTranspose: 0, playbackRate: 1, autoPlay: false, autoPlayMode: 'list', isCrossfading: false,
  isVolumeAdjusterOpen: false, analysisMode: 'list', volumeAnalysisQueue: [], volumeAdjusterSelectedItem: null,
  isPrompterScrolling: false, held: clearHeldKeys(), isFolderSelectorOpen: false,
};
const songs: Partial<TabletKeyState> = { mode: 'infra', nowPlayingItem: song, isPlaying: true };
const held = (...pressed: string[]): Partial<TabletKeyState> => ({ held: { pressed, aModifierActive: false, aUsedAsModifier: false } });
const aHeld = (used = false): Partial<TabletKeyState> => ({ held: { pressed: ['a'], aModifierActive: true, aUsedAsModifier: used } });
const adjusterOpen: Partial<TabletKeyState> = { mode: 'infra', isVolumeAdjusterOpen: true, volumeAnalysisQueue: [song, song2] };

// "alt+x" style; "+" alone is the plus key.
function ev(text: string): KeyInput {
  const parts = text === '+' ? ['+'] : text.split(/\+(?=.)/);
  const key = parts.pop() as string;
  const mods = new Set(parts);
  const code = key === ' ' ? 'Space' : /^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : /^\d$/.test(key) ? `Digit${key}` : key;
  return { key, code, altKey: mods.has('alt'), ctrlKey: mods.has('ctrl'), metaKey: mods.has('meta'), shiftKey: false, repeat: false };
}

const scrollRow = (path: string): KeyAction =>
  ({ type: 'after', ms: ADJUSTER_ROW_SCROLL_DELAY_MS, command: { type: 'scrollAdjusterRowIntoView', path } });

type Row = [label: string, key: string, state: Partial<TabletKeyState>, actions: KeyAction[], prevent: boolean, focus?: FocusKind];

const rows: Row[] = [
  // the panels' own confirm buttons, open windows
  ['Enter on a panel save button is the button\'s', 'Enter', { panel: 'info' }, [], false, 'infoPanelSave'],
  ['settings open: M ignored', 'm', { modal: 'settings' }, [], false],
  ['settings open: Escape closes it without saving', 'Escape', { modal: 'settings', isSearchPanelOpen: true }, [{ type: 'closeModal' }], true],
  ['help open: Escape closes it', 'Escape', { modal: 'help' }, [{ type: 'closeModal' }], true],
  // Alt with arrows
  ['Alt+ArrowDown scrolls the lyrics 100 px', 'alt+ArrowDown', {}, [{ type: 'scrollLyrics', by: 100 }], true],
  ['Alt+ArrowUp scrolls back', 'alt+ArrowUp', {}, [{ type: 'scrollLyrics', by: -100 }], true],
  ['held AltGraph counts as Alt', 'ArrowDown', held('altgraph'), [{ type: 'scrollLyrics', by: 100 }], true],
  ['Alt+ArrowRight nothing', 'alt+ArrowRight', { selectedItem: rock }, [], true],
  ['Alt+ArrowDown on a slider is the slider\'s', 'alt+ArrowDown', {}, [], false, 'slider'],
  // the Escape chain in its order
  ['Escape: search before the sounds panel', 'Escape', { isSearchPanelOpen: true, panel: 'extraSounds' }, [{ type: 'endSearch' }], true],
  ['Escape: committed search', 'Escape', { committedSearch: 'x', autoPlay: true }, [{ type: 'endSearch' }], true],
  ['Escape: open filter panel', 'Escape', { panel: 'filter' }, [{ type: 'toggleFilter' }], true],
  ['Escape: applied filter before the adjuster', 'Escape', { isFilterActive: true, isVolumeAdjusterOpen: true }, [{ type: 'toggleFilter' }], true],
  ['Escape: sounds panel', 'Escape', { panel: 'extraSounds', isVolumeAdjusterOpen: true }, [{ type: 'closePanel' }], true],
  ['Escape: info panel', 'Escape', { panel: 'info' }, [{ type: 'closePanel' }], true],
  ['Escape: equaliser panel', 'Escape', { panel: 'eq', autoPlay: true }, [{ type: 'closePanel' }], true],
  ['Escape: adjuster reveals its song', 'Escape', { ...adjusterOpen, ...songs, volumeAdjusterSelectedItem: song2, isEditingLyrics: true },
    [{ type: 'closeVolumeAdjuster' }, { type: 'goToSongFolder', item: song2 }], true],
  ['Escape: adjuster without a row reveals the playing song', 'Escape', { ...adjusterOpen, ...songs },
    [{ type: 'closeVolumeAdjuster' }, { type: 'goToSongFolder', item: song }], true],
  ['Escape: editor closes unsaved', 'Escape', { isEditingLyrics: true, isFolderSelectorOpen: true }, [{ type: 'cancelEditLyrics' }], true],
  ['Escape: picker', 'Escape', { isFolderSelectorOpen: true, autoPlay: true }, [{ type: 'closeFolderPicker' }], true],
  ['Escape: auto-play last, revealing the song', 'Escape', { ...songs, autoPlay: true },
    [{ type: 'stopAutoPlay' }, { type: 'goToSongFolder', item: song }], true],
  ['Escape in a text field still acts', 'Escape', { isSearchPanelOpen: true }, [{ type: 'endSearch' }], true, 'searchBox'],
  ['Escape with nothing open', 'Escape', {}, [], true],
  // Ctrl and Alt
  ['Alt+A puts the prompter at the top', 'alt+a', {}, [{ type: 'resetPrompter' }], true],
  ['Alt+A with the prompter off', 'alt+a', { prompterEnabled: false }, [], true],
  ['Alt+T opens the editor', 'alt+t', { mode: 'infra' }, [{ type: 'editLyrics' }], true],
  ['Alt+P starts the potpourri', 'alt+p', { mode: 'infra', selectedItem: rock }, [{ type: 'startAutoPlay', kind: 'potbori' }], true],
  ['Alt+P during list auto-play switches to potpourri', 'alt+p', { ...songs, autoPlay: true }, [{ type: 'startAutoPlay', kind: 'potbori' }], true],
  ['Alt+P stops the potpourri', 'alt+p', { ...songs, autoPlay: true, autoPlayMode: 'potbori' },
    [{ type: 'stopAutoPlay' }, { type: 'goToSongFolder', item: song }], true],
  ['Alt+P in lyrics mode nothing', 'alt+p', {}, [], false],
  ['Alt++ transposes up in songs mode', 'alt++', { mode: 'infra' }, [{ type: 'transpose', delta: 1 }], true],
  ['Alt+= transposes up', 'alt+=', { mode: 'infra' }, [{ type: 'transpose', delta: 1 }], true],
  ['Alt+_ transposes down with results in lyrics mode', 'alt+_', { committedSearch: 'x' }, [{ type: 'transpose', delta: -1 }], true],
  ['Alt+- in lyrics mode nothing', 'alt+-', {}, [], false],
  ['Alt+T in a field is the field\'s', 'alt+t', {}, [], false, 'text'],
  ['Ctrl+M left to the web view', 'ctrl+m', {}, [], false],
  // the prompter keys
  ['A is held, nothing else', 'a', {}, [], true],
  ['A held: + raises the speed without an indicator', '+', aHeld(), [{ type: 'setPrompterSpeed', speed: 2 }], true],
  ['A held: - lowers it, not under 1', '-', { ...aHeld(), prompterSpeed: 1 }, [{ type: 'setPrompterSpeed', speed: 1 }], true],
  ['prompter off: A nothing, + is the volume', '+', { ...aHeld(), prompterEnabled: false }, [{ type: 'setVolume', volume: 55 }], true],
  // H and Y together
  ['H+Y: any key resets the speed', '1', { ...songs, ...held('h', 'y'), playbackRate: 1.3 },
    [{ type: 'setPlaybackRate', rate: 1 }, { type: 'showSpeedIndicator' }], true],
  ['Y with H held resets the speed without a song', 'y', { mode: 'infra', ...held('h') },
    [{ type: 'setPlaybackRate', rate: 1 }, { type: 'showSpeedIndicator' }], true],
  ['H+Y in the search field: nothing', 'y', { ...songs, ...held('h'), isSearchPanelOpen: true }, [], false, 'searchBox'],
  ['H+Y in lyrics mode without results: nothing', 'y', held('h'), [], false],
  // the Space cascade
  ['Space: adjuster song mode plays its row', ' ', { ...adjusterOpen, analysisMode: 'song', volumeAdjusterSelectedItem: song2 },
    [{ type: 'playPause', item: song2 }], true],
  ['Space: adjuster song mode without a row', ' ', { ...adjusterOpen, analysisMode: 'song' }, [], true],
  ['Space: lyrics result is selected', ' ', { selectedItem: lyr, committedSearch: 'x' }, [{ type: 'selectItem', item: lyr }], true],
  ['Space: another song of the results starts', ' ', { ...songs, selectedItem: song2, isFilterActive: true },
    [{ type: 'selectItem', item: song2, options: { preventPlayback: true } }, { type: 'playPause', item: song2 }], true],
  ['Space: the playing result pauses', ' ', { ...songs, selectedItem: song, committedSearch: 'a' }, [{ type: 'playPause' }], true],
  ['Space: another song starts', ' ', { ...songs, selectedItem: song2 }, [{ type: 'playPause', item: song2 }], true],
  ['Space: folder selected, song loaded', ' ', { ...songs, selectedItem: rock }, [{ type: 'playPause' }], true],
  ['Space: the loaded song itself pauses', ' ', { ...songs, selectedItem: song }, [{ type: 'playPause' }], true],
  ['Space: lyrics mode with a song loaded and info open', ' ', { nowPlayingItem: song, panel: 'info' }, [{ type: 'playPause' }], true],
  ['Space: lyrics mode with a song loaded', ' ', { nowPlayingItem: song, selectedItem: lyr }, [], true],
  ['Space: adjuster list mode holds the song', ' ', { ...adjusterOpen, ...songs, selectedItem: rock }, [], true],
  ['Space: nothing loaded in songs mode', ' ', { mode: 'infra', selectedItem: rock }, [{ type: 'playPause' }], true],
  ['Space: nothing loaded in lyrics mode', ' ', {}, [], true],
  ['Space in a field is the field\'s', ' ', songs, [], false, 'text'],
  ['Space on a check box is the box\'s', ' ', songs, [], false, 'checkbox'],
  // keys outside the panel gate
  ['3 toggles the search panel', '3', { panel: 'info' }, [{ type: 'toggleSearch' }], false],
  ['4 toggles the filter', '4', { isSearchPanelOpen: true }, [{ type: 'toggleFilter' }], false],
  ['I opens info, closing the adjuster and the search panel', 'i', { ...adjusterOpen, isSearchPanelOpen: true },
    [{ type: 'togglePanel', panel: 'info' }, { type: 'closeVolumeAdjuster' }, { type: 'closeSearchPanel' }], false],
  ['I closes info', 'i', { panel: 'info', isSearchPanelOpen: true }, [{ type: 'togglePanel', panel: 'info' }], false],
  ['S opens the sounds panel', 's', { panel: 'eq' }, [{ type: 'togglePanel', panel: 'extraSounds' }], false],
  ['E opens the equaliser in songs mode', 'e', { ...adjusterOpen }, [{ type: 'togglePanel', panel: 'eq' }, { type: 'closeVolumeAdjuster' }], true],
  ['E in lyrics mode nothing', 'e', {}, [], true],
  ['letters in a field are the field\'s', 'i', {}, [], false, 'text'],
  // the panel gate
  ...(([['search panel', { isSearchPanelOpen: true }], ['filter panel', { panel: 'filter' }], ['info panel', { panel: 'info' }],
    ['picker', { isFolderSelectorOpen: true }]] as const).flatMap(([what, open]): Row[] =>
    ['1', '2', '7', 't', 'f', 'h', 'r', 'm', 'Enter', 'ArrowDown', '+'].map((k): Row => [`${what} open: ${k} nothing`, k, { ...songs, ...open }, [], false]))),
  // under the gate
  ['1 lyrics mode, also with results', '1', { mode: 'infra', committedSearch: 'x' }, [{ type: 'changeMode', mode: 'lyrics' }], false],
  ['2 songs mode', '2', {}, [{ type: 'changeMode', mode: 'infra' }], false],
  ['5 plays slot 1 with the panel closed', '5', {}, [{ type: 'toggleExtraSound', slot: 0 }], false],
  ['7 plays slot 3', '7', { mode: 'infra' }, [{ type: 'toggleExtraSound', slot: 2 }], false],
  ['9 plays slot 5 with the panel open', '9', { panel: 'extraSounds' }, [{ type: 'toggleExtraSound', slot: 4 }], false],
  ['T links lyrics', 't', { mode: 'infra', selectedItem: song }, [{ type: 'linkLyrics' }], false],
  ['P starts list auto-play', 'p', { mode: 'infra' }, [{ type: 'startAutoPlay', kind: 'list' }], true],
  ['P during potpourri switches to list', 'p', { ...songs, autoPlay: true, autoPlayMode: 'potbori' }, [{ type: 'startAutoPlay', kind: 'list' }], true],
  ['P stops list auto-play', 'p', { ...songs, autoPlay: true }, [{ type: 'stopAutoPlay' }, { type: 'goToSongFolder', item: song }], true],
  ['P in lyrics mode nothing', 'p', {}, [], false],
  ['V opens the adjuster on a folder', 'v', { mode: 'infra', selectedItem: rock },
    [{ type: 'openVolumeAdjuster', folderName: 'Rock', queue: [song, song2] }], true],
  ['V on a song: that song under its folder, the sounds panel closes', 'v', { mode: 'infra', selectedItem: song2, panel: 'extraSounds' },
    [{ type: 'closePanel' }, { type: 'openVolumeAdjuster', folderName: 'Rock', queue: [song2] }], true],
  ['V closes the adjuster and reveals', 'v', { ...adjusterOpen, volumeAdjusterSelectedItem: song },
    [{ type: 'closeVolumeAdjuster' }, { type: 'goToSongFolder', item: song }], true],
  ['V without a selection', 'v', { mode: 'infra' }, [], true],
  ['V on a folder without songs asks with an empty list', 'v', { mode: 'infra', selectedItem: empty },
    [{ type: 'openVolumeAdjuster', folderName: 'E', queue: [] }], true],
  ['V in lyrics mode nothing', 'v', { selectedItem: rock }, [], false],
  ['F reveals the song, also paused', 'f', { ...songs, isPlaying: false }, [{ type: 'goToSongFolder', item: song }], false],
  ['F without a song nothing', 'f', { mode: 'infra' }, [], false],
  ['H speeds up without a song', 'h', { mode: 'infra' }, [{ type: 'setPlaybackRate', rate: 1.05 }, { type: 'showSpeedIndicator' }], false],
  ['Y slows down with results in lyrics mode', 'y', { committedSearch: 'x' },
    [{ type: 'setPlaybackRate', rate: 0.95 }, { type: 'showSpeedIndicator' }], false],
  ['H at 2 stays', 'h', { mode: 'infra', playbackRate: 2 }, [{ type: 'setPlaybackRate', rate: 2 }, { type: 'showSpeedIndicator' }], false],
  ['H in lyrics mode nothing', 'h', {}, [], false],
  ['R restarts', 'r', songs, [{ type: 'restartSong' }], false],
  ['R on a paused song restarts and plays', 'r', { ...songs, isPlaying: false }, [{ type: 'restartSong' }, { type: 'playPause' }], false],
  ['R without a song nothing', 'r', { mode: 'infra' }, [], false],
  ['Enter from the list to the lyrics view', 'Enter', {}, [{ type: 'focusLyricsView' }], true, 'list'],
  ['Enter from the lyrics view to the list', 'Enter', {}, [{ type: 'focusList' }], true, 'lyricsView'],
  ['ArrowDown in the lyrics view scrolls 40 px', 'ArrowDown', adjusterOpen, [{ type: 'scrollLyrics', by: 40 }], true, 'lyricsView'],
  ['ArrowUp in the lyrics view', 'ArrowUp', {}, [{ type: 'scrollLyrics', by: -40 }], true, 'lyricsView'],
  ['ArrowDown: the adjuster\'s next row', 'ArrowDown', { ...adjusterOpen, volumeAdjusterSelectedItem: song },
    [{ type: 'selectAdjusterRow', item: song2 }, scrollRow(song2.path)], true],
  ['ArrowDown: the adjuster\'s first row', 'ArrowDown', adjusterOpen, [{ type: 'selectAdjusterRow', item: song }, scrollRow(song.path)], true],
  ['ArrowDown: not past the last row', 'ArrowDown', { ...adjusterOpen, volumeAdjusterSelectedItem: song2 }, [], true],
  ['ArrowUp: the previous row', 'ArrowUp', { ...adjusterOpen, volumeAdjusterSelectedItem: song2 },
    [{ type: 'selectAdjusterRow', item: song }, scrollRow(song.path)], true],
  ['ArrowUp: not before the first', 'ArrowUp', { ...adjusterOpen, volumeAdjusterSelectedItem: song }, [], true],
  ['ArrowDown: the next shown row', 'ArrowDown', {}, [{ type: 'listStep', step: 'down' }], true],
  ['ArrowUp: the previous shown row', 'ArrowUp', { selectedItem: song2 }, [{ type: 'listStep', step: 'up' }], true],
  ['ArrowRight enters a folder', 'ArrowRight', { selectedItem: rock }, [{ type: 'listStep', step: 'expandOrEnter' }], true],
  ['ArrowRight on a file nothing', 'ArrowRight', { selectedItem: song }, [], true],
  ['ArrowLeft goes back', 'ArrowLeft', { selectedItem: song }, [{ type: 'listStep', step: 'collapseOrToParent' }], true],
  ['M toggles the left panel', 'm', {}, [{ type: 'toggleLeftPanel' }], true],
  ['+ raises the volume without a song', '+', {}, [{ type: 'setVolume', volume: 55 }], true],
  ['= raises it, not over 100', '=', { userVolume: 98 }, [{ type: 'setVolume', volume: 100 }], true],
  ['- lowers it', '-', {}, [{ type: 'setVolume', volume: 45 }], true],
  ['_ lowers it, not under 0', '_', { userVolume: 3 }, [{ type: 'setVolume', volume: 0 }], true],
  // not bound on the touch layout
  ...['PageDown', 'Home', 'End', '?', 'Tab'].map((k): Row => [`${k} is not bound`, k, songs, [], false]),
];

describe('the touch key map', () => {
  it.each(rows)('%s', (_label, key, state, actions, prevent, target = 'other') => {
    const d = decideTabletKeyDown(ev(key), { target, active: target }, { ...base, ...state });
    expect(d.actions).toEqual(actions);
    expect(d.preventDefault).toBe(prevent);
  });

  it('stops Escape and the up and down arrows for every later listener, nothing else', () => {
    const other = { target: 'other' as const, active: 'other' as const };
    const stops = (k: string, s: Partial<TabletKeyState> = {}) => decideTabletKeyDown(ev(k), other, { ...base, ...s }).stopPropagation;
    expect([stops('Escape'), stops('ArrowDown'), stops('ArrowUp', adjusterOpen)]).toEqual([true, true, true]);
    expect([stops('m'), stops('ArrowLeft'), stops(' '), stops('Escape', { modal: 'settings' })]).toEqual([false, false, false, false]);
  });
});

describe('held keys of the touch map', () => {
  const other = { target: 'other' as const, active: 'other' as const };

  it('counts a key also while the settings window is open', () => {
    expect(decideTabletKeyDown(ev('h'), other, { ...base, modal: 'settings' }).held.pressed).toEqual(['h']);
    expect(decideTabletKeyUp(ev('H'), other, { ...base, ...held('h', 'y') }).held.pressed).toEqual(['y']);
  });

  it('a tap of A starts the prompter; A used with + does not', () => {
    const down = decideTabletKeyDown(ev('a'), other, base).held;
    expect(down).toEqual({ pressed: ['a'], aModifierActive: true, aUsedAsModifier: false });
    expect(decideTabletKeyUp(ev('a'), other, { ...base, held: down }).actions).toEqual([{ type: 'togglePrompter' }]);
    const plus = decideTabletKeyDown(ev('+'), other, { ...base, held: down }).held;
    expect(plus.aUsedAsModifier).toBe(true);
    expect(decideTabletKeyUp(ev('a'), other, { ...base, held: plus }).actions).toEqual([]);
  });

  it.each([
    ['the prompter disabled', { prompterEnabled: false }, 'other'],
    ['the settings window open', { modal: 'settings' }, 'other'],
    ['Alt held', held('a', 'alt'), 'other'],
    ['a field focused', {}, 'text'],
  ] as const)('releasing A does not start the prompter with %s', (_what, state, active) => {
    const s = { ...base, ...aHeld(), ...state, held: { ...aHeld().held!, pressed: (state as Partial<TabletKeyState>).held?.pressed ?? ['a'] } };
    expect(decideTabletKeyUp(ev('a'), { target: 'other', active }, s).actions).toEqual([]);
  });

  it('typing H and Y in the search field keeps the speed on every later key there', () => {
    const field = { target: 'searchBox' as const, active: 'searchBox' as const };
    let s: TabletKeyState = { ...base, ...songs, isSearchPanelOpen: true };
    for (const k of ['h', 'y', 'x']) {
      const d = decideTabletKeyDown(ev(k), field, s);
      expect(d.actions).toEqual([]);
      expect(d.preventDefault).toBe(false);
      s = { ...s, held: d.held };
    }
  });

  it('the map reads the picker from the layout', () => {
    let open = true;
    const map = tabletKeyMap(() => open);
    const other2 = { target: 'other' as const, active: 'other' as const };
    expect(map.down(ev('7'), other2, base).actions).toEqual([]);
    open = false;
    expect(map.down(ev('7'), other2, base).actions).toEqual([{ type: 'toggleExtraSound', slot: 2 }]);
  });
});
