import { afterEach, beforeEach, describe, expect, it } from 'vitest';

import { runReactions } from '../core/reactions';
import type { LibraryNode } from '../core/libraryTypes';
import { createModel } from '../model/model';
import { modelReactions } from '../model/reactions';
import type { Transport } from '../playback/transport';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { TABLET_POLICY } from './tabletPolicy';
import { createTabletList, currentNavigationPath, LAST_ITEM_KEYS, readLastItemPath, tabletListReactions, tabletRows } from './tabletLibrary';

const stillTransport = () => new Proxy({} as Transport, {
  get: (_t, name: string) => {
    if (name === 'get') return () => ({ nowPlayingItem: null, isPlaying: false, currentTranspose: 0, playbackRate: 1 });
    if (name === 'subscribe') return () => () => {};
    return () => {};
  },
});

const file = (path: string): LibraryNode => ({ name: path.slice(path.lastIndexOf('/') + 1).replace(/\.[^.]+$/, ''), type: 'file', path });
const folder = (path: string, children: LibraryNode[]): LibraryNode => ({ name: path.slice(path.lastIndexOf('/') + 1), type: 'folder', path, children });
const big = folder('/l/Big', Array.from({ length: 50 }, (_, i) => file(`/l/Big/s${i}.txt`)));
const lyricsTree = [folder('/l/Hymns', [file('/l/Hymns/a.txt'), file('/l/Hymns/b.txt')]), big];

// Counts writes per key; can be told to fail.
function countingStorage() {
  const data = new Map<string, string>();
  const writes: string[] = [];
  return {
    writes, data, failing: false,
    getItem(k: string) { return data.get(k) ?? null; },
    setItem(k: string, v: string) { if (this.failing) throw new Error('quota'); writes.push(k); data.set(k, v); },
  };
}

const flush = () => new Promise<void>((r) => setTimeout(r, 0));

let stops: (() => void)[] = [];
beforeEach(() => { localStorage.clear(); stops = []; setHostBridge(new FakeHost()); });
afterEach(() => { for (const s of stops) s(); setHostBridge(null); });

function setup(storage = countingStorage()) {
  const model = createModel(TABLET_POLICY, { stores: { transport: stillTransport() } });
  const { library, search, lyrics, settings, overlays, fileInfos } = model.stores;
  stops.push(runReactions([...modelReactions(model, model.dom), ...tabletListReactions(model, { scrollContainer: () => null }, storage)],
    [library, search, lyrics, settings, overlays, fileInfos]));
  return { model, library, storage, list: createTabletList(model) };
}

describe('the drill-down on the shared model', () => {
  it('enters a folder, lists its files with a back row, and goes back to the folder selected at the top', async () => {
    const { model, library, list } = setup();
    library.set({ lyricsTree });
    expect(tabletRows(model).items.map((n) => n.name)).toEqual(['Hymns', 'Big']);
    list.enterFolder(lyricsTree[0]);
    const rows = tabletRows(model);
    expect(rows.items.map((n) => n.name)).toEqual(['a', 'b']);
    expect(rows.currentFolder).toEqual({ name: 'Hymns', path: '/l/Hymns' });
    expect(library.get().selectedPath).toBe('/l/Hymns/a.txt');
    list.navigateBack();
    expect(currentNavigationPath(model)).toEqual([]);
    expect(library.get().selectedPath).toBe('/l/Hymns');
  });
});

describe('a tap while the tags are being edited', () => {
  it.each([
    ['another song only moves the selection', '/m/b.mp3', []],
    ['the playing song toggles it', '/m/a.mp3', ['playPause']],
  ])('%s', (_name, path, sent) => {
    const playing = file('/m/a.mp3');
    const transport = new Proxy({} as Transport, {
      get: (_t, name: string) => {
        if (name === 'get') return () => ({ nowPlayingItem: playing, isPlaying: true, currentTranspose: 0, playbackRate: 1 });
        if (name === 'subscribe') return () => () => {};
        return () => {};
      },
    });
    const model = createModel(TABLET_POLICY, { stores: { transport } });
    const commands: string[] = [];
    const dispatch = model.dispatch;
    model.dispatch = (c) => { commands.push(c.type); dispatch(c); };
    model.stores.library.set({ mode: 'infra', selectedPath: file('/m/c.mp3').path });
    model.stores.overlays.set({ panel: 'info' });
    createTabletList(model).selectFile(file(path));
    expect(model.stores.library.get().selectedPath).toBe(path);
    expect(commands).toEqual(sent);
    expect(model.stores.overlays.get().panel).toBe('info');
  });
});

describe('revealing a folder', () => {
  it.each([
    ['under the lyrics root stays in lyrics mode on the touch layout', TABLET_POLICY, '/l/Hymns', 'lyrics'],
    ['beside the lyrics root goes to songs mode', TABLET_POLICY, '/l 2/Set', 'infra'],
    ['goes to songs mode on the desktop, as before', undefined, '/l/Hymns', 'infra'],
  ])('%s', (_name, policy, path, mode) => {
    localStorage.setItem('lyricsPath', '/l');
    const model = createModel(policy, { stores: { transport: stillTransport() } });
    model.dispatch({ type: 'goToSongFolder', item: { name: 'x', type: 'folder', path, children: [] } });
    expect(model.stores.library.get().mode).toBe(mode);
  });
});

describe('the last item of each mode across starts', () => {
  it('is written only when its path changes, as the node without its children', async () => {
    const { library, storage } = setup();
    library.set({ lyricsTree });
    await flush();
    const before = storage.writes.length;
    const writesOf = () => storage.writes.slice(before).filter((k) => k === LAST_ITEM_KEYS.lyrics).length;
    library.set({ selectedPath: big.path });
    await flush();
    expect(writesOf()).toBe(1);
    expect(JSON.parse(storage.data.get(LAST_ITEM_KEYS.lyrics)!)).toEqual({ name: 'Big', type: 'folder', path: '/l/Big' });
    // The same path again (a tree read afresh hands a new node): nothing is written.
    library.set({ lyricsTree: lyricsTree.map((n) => ({ ...n })) });
    library.set({ selectedPath: big.path });
    await flush();
    expect(writesOf()).toBe(1);
    library.set({ selectedPath: lyricsTree[0].path });
    await flush();
    expect(writesOf()).toBe(2);
  });

  it('comes back as the node of the tree read at start, found by its path, and is offered by the mode switch', async () => {
    const storage = countingStorage();
    const songs = [folder('/m/Set', [file('/m/Set/a.mp3'), file('/m/Set/b.mp3')])];
    storage.data.set(LAST_ITEM_KEYS.infra, JSON.stringify({ name: 'b', type: 'file', path: '/m/Set/b.mp3' }));
    const { model, library } = setup(storage);
    library.set({ lyricsTree, infraTree: songs });
    await flush();
    expect(library.get().memories.lastInfraPath).toBe(songs[0].children![1].path);
    model.dispatch({ type: 'changeMode', mode: 'infra' });
    await flush();
    expect(library.get().selectedPath).toBe('/m/Set/b.mp3');
  });

  it('is selected when its mode was chosen before its tree was read', async () => {
    const storage = countingStorage();
    const songs = [folder('/m/Set', [file('/m/Set/a.mp3'), file('/m/Set/b.mp3')])];
    storage.data.set(LAST_ITEM_KEYS.infra, JSON.stringify({ name: 'b', type: 'file', path: '/m/Set/b.mp3' }));
    const { model, library } = setup(storage);
    library.set({ lyricsTree });
    await flush();
    model.dispatch({ type: 'changeMode', mode: 'infra' });
    await flush();
    library.set({ infraTree: songs });
    await flush();
    expect(library.get().selectedPath).toBe('/m/Set/b.mp3');
  });

  it.each([
    ['not JSON', '{'], ['no path', '{"name":"x"}'], ['a number', '5'], ['null', 'null'],
  ])('a stored value that is %s counts as none', (_name, raw) => {
    const storage = countingStorage();
    storage.data.set(LAST_ITEM_KEYS.infra, raw);
    expect(readLastItemPath('infra', storage)).toBeNull();
  });

  it('a storage that refuses the write is logged, and the page goes on', async () => {
    const storage = countingStorage();
    storage.failing = true;
    const { library } = setup(storage);
    library.set({ lyricsTree });
    library.set({ selectedPath: big.path });
    await flush();
    expect(library.get().memories.lastLyricsPath).toBe('/l/Big');
  });
});
