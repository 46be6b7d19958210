import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { createLibraryStore } from '../library/libraryStore';
import { createFileInfoStore } from '../library/persistence/fileInfos';
import { createSearchStore } from '../library/searchStore';
import { createLyricsStore } from '../lyrics/lyricsStore';
import { clearHeldKeys, type KeyFocus } from '../model/keys';
import { createModel } from '../model/model';
import { createOverlayStore } from '../model/overlays';
import type { Transport, TransportState } from '../playback/transport';
import { setHostBridge } from '../platform/host';
import { createSettingsStore } from '../settings/settingsStore';
import { FakeHost } from '../tests/fakeHost';
import { decideKeyDown } from './keyboardMap';
import { selectedNode } from '../library/pathIndex';

const file = (path: string): LibraryNode => ({ name: path.split('/').pop()!.replace(/\.\w+$/, ''), type: 'file', path });
const songA = file('/m/Set/Alpha.mp3');
const songB = file('/m/Set/Beta.mp3');
const set: LibraryNode = { name: 'Set', type: 'folder', path: '/m/Set', children: [songA, songB] };

// A transport that records what it is asked to do.
function fakeTransport(state: Partial<TransportState> = {}) {
  let current: TransportState = {
    nowPlayingItem: null, isPlaying: false, currentTime: 0, duration: 0, progress: 0, userVolume: 50, playbackRate: 1,
    eqSettings: { bass: 0, mid: 0, treble: 0, transposeVolumeGain: 1.15 }, currentTranspose: 0, activeDeck: 0,
    isCrossfading: false, ...state,
  };
  const calls: string[] = [];
  const record = (name: string) => (...args: unknown[]) => { calls.push([name, ...args.map((a) => (a as LibraryNode)?.path ?? a)].join(' ')); };
  const transport: Transport = {
    get: () => current, subscribe: () => () => {}, attachDeck: () => {},
    load: (item, o) => record('load')(item, ...(o?.fromStart ? ['fromStart'] : [])), play: record('play'),
    pause: record('pause'), seek: record('seek'), restart: record('restart'), setVolume: record('setVolume'),
    setPlaybackRate: record('setPlaybackRate'), transpose: record('transpose'), refreshFileInfo: () => {}, dispose: () => {},
    setEq: record('setEq'), previewEq: record('previewEq'), crossfade: async (...args) => record('crossfade')(...args), transposeCrossfade: async (item) => record('transposeCrossfade')(item),
    completeCrossfade: record('completeCrossfade'), autoPlayCleanUp: record('autoPlayCleanUp'), leaveTransposition: record('leaveTransposition'),
    unlockIdleDecks: record('unlockIdleDecks'),
  };
  return { transport, calls, set: (s: Partial<TransportState>) => { current = { ...current, ...s }; } };
}

function setUp(playing?: LibraryNode) {
  const fake = fakeTransport(playing ? { nowPlayingItem: playing, isPlaying: true } : {});
  const stores = {
    library: createLibraryStore(), search: createSearchStore(), lyrics: createLyricsStore(), settings: createSettingsStore(),
    overlays: createOverlayStore(), fileInfos: createFileInfoStore(), transport: fake.transport,
  };
  stores.library.set({ mode: 'infra', infraTree: [set], selectedPath: songA.path });
  const input = document.createElement('input');
  const model = createModel(undefined, { stores, dom: {
    scrollContainer: () => null, searchInput: () => input, mainPanel: () => null, songView: () => null,
  } });
  const body: KeyFocus = { target: 'body', active: 'body' };
  const press = (pressed: string, focus: KeyFocus = body) => {
    let key = pressed;
    const code = key === ' ' ? 'Space' : /^[a-z]$/i.test(key) ? `Key${key.toUpperCase()}` : key;
    const alt = key.startsWith('Alt+');
    if (alt) key = key.slice(4);
    const decision = decideKeyDown({ key, code: alt ? `Key${key.toUpperCase()}` : code, altKey: alt,
      ctrlKey: false, metaKey: false, shiftKey: false, repeat: false }, focus, model.keyState(clearHeldKeys()));
    decision.actions.forEach(model.dispatch);
    return decision.actions;
  };
  return { model, stores, fake, press };
}

let host: FakeHost;
beforeEach(() => { host = new FakeHost(); setHostBridge(host); });
afterEach(() => { setHostBridge(null); vi.restoreAllMocks(); });

describe('the desktop keys through the model', () => {
  it('the editor opens over the open panel and changes nothing else; once it is cancelled the keys work again', async () => {
    const { model, press, stores } = setUp();
    stores.overlays.set({ panel: 'info' });
    const others = () => ({ ...stores.library.get(), ...stores.search.get(), ...stores.overlays.get() });
    const before = others();
    model.dispatch({ type: 'editLyrics' });
    await vi.waitFor(() => expect(stores.lyrics.get().isEditingLyrics).toBe(true));
    expect(stores.lyrics.get()).toMatchObject({ isEditorReadOnly: true, editorReadOnlyReason: 'unlinked' });
    expect(others()).toEqual(before);
    model.dispatch({ type: 'cancelEditLyrics' });
    press('m');
    expect(stores.library.get().leftPanelVisible.infra).toBe(false);
  });

  it('E replaces the open panel with the equaliser; V closes it and opens the adjuster', () => {
    const { model, press, stores } = setUp();
    stores.overlays.set({ panel: 'info' });
    press('e');
    expect(stores.overlays.get().panel).toBe('eq');
    press('v');
    expect(stores.overlays.get().panel).toBeNull();
    expect(model.adjuster.shown()).toMatchObject({ isOpen: true, queue: [songA], selectedItem: songA, isPristine: true });
    press('v');
    expect(model.stores.adjuster.get().isOpen).toBe(false);
  });

  it('S puts the extra-sounds panel in place of another and closes it again; the sound editor stays over it', () => {
    const { model, press, stores } = setUp();
    stores.overlays.set({ panel: 'info' });
    press('s');
    expect(stores.overlays.get().panel).toBe('extraSounds');
    model.dispatch({ type: 'openSoundEditor', slot: 2 });
    press('Escape');
    expect(stores.overlays.get()).toMatchObject({ panel: null, soundEditorSlot: 2 });
    model.dispatch({ type: 'closeSoundEditor' });
    press('s');
    press('s');
    expect(stores.overlays.get().panel).toBeNull();
  });

  it('one right-hand panel: the filter panel replaces the info panel, Escape closes it', () => {
    const { press, stores } = setUp();
    press('i');
    expect(stores.overlays.get().panel).toBe('info');
    press('4');
    expect(stores.overlays.get().panel).toBe('filter');
    press('Escape');
    expect(stores.overlays.get().panel).toBeNull();
  });

  it('Alt+P on a closed folder of the tree opens it and selects its first song inside it', () => {
    const { press, stores } = setUp();
    stores.settings.set((s) => ({ settings: { ...s.settings, listViewMode: 'tree' } }));
    stores.library.set({ selectedPath: set.path, openFolders: {} });
    press('Alt+P');
    expect(stores.library.get().openFolders[set.path]).toBe(true);
    expect(stores.library.get().selectedPath).toBe(songA.path);
  });

  it('one modal: settings open blocks the keys but Escape', () => {
    const { model, press, stores } = setUp();
    model.dispatch({ type: 'openModal', modal: 'settings' });
    press('m');
    expect(stores.library.get().leftPanelVisible.infra).toBe(true);
    press('Escape');
    expect(stores.overlays.get().modal).toBeNull();
  });

  it('an applied filter selects its first result itself, and only when the filter changes', () => {
    const { model, stores, fake } = setUp(songA);
    stores.fileInfos.set({ [songB.path]: { ton: 'Am' } });
    const criteria = { ton: 'Am' };
    model.dispatch({ type: 'applyFilter', criteria });
    expect(selectedNode(stores.library.get())).toBe(songB);
    model.dispatch({ type: 'setSelection', item: songA });
    model.dispatch({ type: 'applyFilter', criteria });
    expect(selectedNode(stores.library.get())).toBe(songA);
    expect(fake.calls).toEqual([]);
  });

  it('Enter in the search box selects the first match once and never starts or stops playback', () => {
    const { press, stores, fake } = setUp(songA);
    press('3');
    expect(stores.search.get().isSearchPanelOpen).toBe(true);
    stores.search.set({ searchInput: 'beta' });
    press('Enter', { target: 'searchBox', active: 'searchBox' });
    expect(stores.search.get()).toMatchObject({ committedSearch: 'beta', isSearchPanelOpen: false });
    expect(selectedNode(stores.library.get())).toBe(songB);
    expect(fake.calls).toEqual([]);
  });

  it('Space plays the selected song; a press on the playing one pauses it', () => {
    const { press, fake } = setUp();
    press(' ');
    expect(fake.calls).toEqual(['load /m/Set/Alpha.mp3']);
    fake.set({ nowPlayingItem: songA, isPlaying: true });
    press(' ');
    expect(fake.calls.at(-1)).toBe('pause');
  });

  it('H, Y and R reach the transport through the speed rule', () => {
    const { press, fake } = setUp(songA);
    fake.set({ playbackRate: 1.95 });
    press('h');
    press('y');
    press('r');
    expect(fake.calls).toEqual(['setPlaybackRate 2', 'setPlaybackRate 1.9', 'restart']);
  });

  it('P starts list auto-play on the selected song; Alt+P is ignored meanwhile; Escape stops it and reveals the song', () => {
    const { model, press, fake, stores } = setUp();
    press('p');
    expect(model.stores.autoPlay.get()).toMatchObject({ autoPlay: true, autoPlayMode: 'list' });
    expect(fake.calls).toEqual(['leaveTransposition', 'load /m/Set/Alpha.mp3']);
    fake.set({ nowPlayingItem: songA, isPlaying: true });
    press('Alt+p');
    expect(model.stores.autoPlay.get().autoPlayMode).toBe('list');
    stores.library.set({ selectedPath: set.path });
    press('Escape');
    expect(model.stores.autoPlay.get().autoPlay).toBe(false);
    expect(fake.calls.at(-1)).toBe('autoPlayCleanUp');
    expect(selectedNode(stores.library.get())).toBe(songA);
  });

  it('Alt+P on a folder starts potpourri from its first song with the selection on it; Alt+P again stops it', () => {
    const { model, press, fake, stores } = setUp();
    stores.library.set({ selectedPath: set.path });
    press('Alt+p');
    expect(model.stores.autoPlay.get()).toMatchObject({ autoPlay: true, autoPlayMode: 'potbori' });
    expect(fake.calls).toContain('load /m/Set/Alpha.mp3');
    expect(selectedNode(stores.library.get())).toBe(songA);
    press('p');
    expect(model.stores.autoPlay.get().autoPlay).toBe(true);
    press('Alt+p');
    expect(model.stores.autoPlay.get().autoPlay).toBe(false);
  });

  it('with the manual crossfade setting another song crossfades in, transposed or not', () => {
    const { model, fake, stores } = setUp(songA);
    stores.settings.set((s) => ({ settings: { ...s.settings, manualCrossfade: true } }));
    model.dispatch({ type: 'playPause', item: songB });
    fake.set({ currentTranspose: 2 });
    model.dispatch({ type: 'playPause', item: songB });
    expect(fake.calls).toEqual(['crossfade /m/Set/Beta.mp3 manual', 'transposeCrossfade /m/Set/Beta.mp3']);
  });
});

describe('the lyrics editor through the dispatcher', () => {
  const lyr: LibraryNode = { name: 'a', type: 'file', path: '/l/a.txt', content: ' old ' };
  const lyricsFolder: LibraryNode = { name: 'l', type: 'folder', path: '/l', children: [lyr] };

  it('E opens the shown file, keys are the editor\'s meanwhile, SAVE writes and updates the tree and selection', async () => {
    const { model, press, stores } = setUp();
    host.addFile('/l/a.txt', '\n old \r\n');
    stores.library.set({ mode: 'lyrics', lyricsTree: [lyricsFolder], selectedPath: lyr.path });
    press('e');
    await vi.waitFor(() => expect(stores.lyrics.get().isEditingLyrics).toBe(true));
    expect(stores.lyrics.get()).toMatchObject({ editorInitialContent: 'old', isEditorReadOnly: false, editedFile: '/l/a.txt' });
    press('m');
    expect(stores.library.get().leftPanelVisible.lyrics).toBe(true);
    // The selection moves on; the save still goes to the file the editor was opened for.
    stores.library.set({ selectedPath: lyricsFolder.path });
    model.dispatch({ type: 'saveLyrics', plainText: 'new\ntext' });
    await vi.waitFor(() => expect(stores.lyrics.get().isEditingLyrics).toBe(false));
    // The file ended with a line end, and keeps one.
    expect(host.text('/l/a.txt')).toBe('new\ntext\n');
    expect(stores.library.get().lyricsTree[0].children![0].content).toBe('new\ntext\n');
    // The selection stays on the folder, and is the saved tree's own folder node.
    expect(stores.library.get().selectedPath).toBe(lyricsFolder.path);
    expect(selectedNode(stores.library.get())).toBe(stores.library.get().lyricsTree[0]);
  });

  it('a song without lyrics opens read-only; cancel closes without writing', async () => {
    const { model, stores } = setUp();
    model.dispatch({ type: 'editLyrics' });
    await vi.waitFor(() => expect(stores.lyrics.get().isEditingLyrics).toBe(true));
    expect(stores.lyrics.get()).toMatchObject({ isEditorReadOnly: true, editorReadOnlyReason: 'unlinked' });
    model.dispatch({ type: 'saveLyrics', plainText: 'x' });
    model.dispatch({ type: 'cancelEditLyrics' });
    expect(stores.lyrics.get().isEditingLyrics).toBe(false);
    expect([...host.files.keys()]).toEqual([]);
  });
});
