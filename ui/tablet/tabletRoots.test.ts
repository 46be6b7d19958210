import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { createModel } from '../model/model';
import type { Transport } from '../playback/transport';
import { setHostBridge, type DirEntry } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import {
  ANDROID_STORAGE_ROOT, hasFilesWithExtensions, joinEntry, parentPath, pickerEntries, shownPath, storageRootFor,
} from './pickerPaths';
import { TABLET_POLICY } from './tabletPolicy';
import { createTabletRoots, EMPTY_FOLDER_ALERT, type RootDeps } from './tabletRoots';
import { selectedNode } from '../library/pathIndex';

const dir = (name: string, isDirectory: boolean, isSymlink = false): DirEntry => ({ name, isDirectory, isFile: !isDirectory, isSymlink });

describe("the picker's paths", () => {
  it.each([
    ['/storage/emulated/0', 'Music', '/storage/emulated/0/Music'],
    ['/', 'storage', '/storage'],
    ['/x/', 'a.txt', '/x/a.txt'],
  ])('%s joined with %s is %s', (folder, name, joined) => { expect(joinEntry(folder, name)).toBe(joined); });

  it.each([
    [ANDROID_STORAGE_ROOT, ANDROID_STORAGE_ROOT, null],
    ['/', ANDROID_STORAGE_ROOT, null],
    ['/storage/emulated/0/Music/Set', ANDROID_STORAGE_ROOT, '/storage/emulated/0/Music'],
    ['/top', '/home/u', '/'],
  ])('up from %s (root %s) is %s', (current, root, up) => { expect(parentPath(current, root)).toBe(up); });

  it.each([
    [ANDROID_STORAGE_ROOT, 'Internal Storage'],
    ['/storage/emulated/0/Music', 'Internal Storage/Music'],
    ['/storage/emulated/01', '/storage/emulated/01'],
  ])('the path bar shows %s as %s', (current, shown) => {
    expect(shownPath(current, ANDROID_STORAGE_ROOT, 'Internal Storage')).toBe(shown);
  });

  it('lists folders first, then files, hidden names too, each in default string order', () => {
    const rows = pickerEntries('/r', [dir('b.mp3', false), dir('.hidden', true), dir('Zed', true), dir('a.txt', false), dir('Alpha', true)]);
    expect(rows.map((r) => r.name)).toEqual(['.hidden', 'Alpha', 'Zed', 'a.txt', 'b.mp3']);
    expect(rows[1].path).toBe('/r/Alpha');
  });

  it.each([
    ['android with its storage', 'android', true, ANDROID_STORAGE_ROOT],
    ['android without it', 'android', false, '/home/u'],
    ['ios never looks for it', 'ios', true, '/home/u'],
  ])('the storage root on %s', async (_name, os, present, root) => {
    const exists = vi.fn(async () => present);
    expect(await storageRootFor(os, { exists, homeDir: async () => '/home/u' })).toBe(root);
    if (os === 'ios') expect(exists).not.toHaveBeenCalled();
  });
});

describe('hasFilesWithExtensions', () => {
  const listing: Record<string, DirEntry[] | Error> = {
    '/r': [dir('A', true), dir('Locked', true), dir('Linked', true, true)],
    '/r/A': [dir('B', true), dir('notes.md', false)],
    '/r/A/B': [dir('deep.TXT', false)],
    '/r/Locked': new Error('permission denied'),
    '/s': [dir('Locked', true)],
    '/t': [dir('Linked', true, true)],
    '/r/Linked': [dir('x.txt', false)],
    '/t/Linked': [dir('x.txt', false)],
  };
  const read = async (path: string) => { const l = listing[path]; if (!l || l instanceof Error) throw l ?? new Error('missing'); return l; };
  it.each([
    ['a match several levels down', '/r', true],
    ['the only match in an unreadable sub-folder', '/s', false],
    ['the only match behind a folder link', '/t', false],
  ])('%s', async (_name, folder, found) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(await hasFilesWithExtensions(folder, ['.txt'], read)).toBe(found);
  });
});

// ---- the root choice ------------------------------------------------------------------------

const stillTransport = () => {
  const load = vi.fn();
  return { load, transport: new Proxy({} as Transport, {
    get: (_t, name: string) => {
      if (name === 'get') return () => ({ nowPlayingItem: null, isPlaying: false, currentTranspose: 0, playbackRate: 1 });
      if (name === 'subscribe') return () => () => {};
      if (name === 'load') return load;
      return () => {};
    },
  }) };
};

const file = (path: string): LibraryNode => ({ name: 'x', type: 'file', path });
const oldTree: LibraryNode[] = [{ name: 'Old', type: 'folder', path: '/old/Old', children: [file('/old/Old/a.txt')] }];
const newTree: LibraryNode[] = [{ name: 'New', type: 'folder', path: '/new/New', children: [file('/new/New/b.txt')] }];

function setup(over: Partial<RootDeps> = {}) {
  const { transport, load } = stillTransport();
  const model = createModel(TABLET_POLICY, { stores: { transport } });
  model.stores.library.set({ lyricsTree: oldTree, selectedPath: oldTree[0].path });
  const alerts: string[] = [];
  const storage = new Map<string, string>();
  const deps: RootDeps = {
    readTree: async () => newTree, hasFiles: async () => true, alert: (b) => alerts.push(b),
    storage: { setItem: (k: string, v: string) => { storage.set(k, v); } }, storageRoot: async () => '/home/u', ...over,
  };
  return { model, roots: createTabletRoots(model, undefined, deps), alerts, storage, load };
}

beforeEach(() => { setHostBridge(new FakeHost()); localStorage.clear(); });
afterEach(() => { setHostBridge(null); vi.restoreAllMocks(); });

describe('choosing a root in the picker', () => {
  it('a readable folder becomes the tree and the stored root; its first folder is selected, the song stops', async () => {
    const { model, roots, storage, load } = setup();
    await roots.chooseRoot('/new');
    const lib = model.stores.library.get();
    expect(lib.lyricsTree).toBe(newTree);
    expect(storage.get('lyricsPath')).toBe('/new');
    expect(lib.selectedPath).toBe('/new/New');
    expect(lib.smartListView).toBe('folders');
    expect(lib.isLoadingFolder).toBe(false);
    expect(load).toHaveBeenCalledWith(null);
  });

  it.each([
    ['a folder without a file of the kind', { hasFiles: async () => false }, 'You can only add folders with txt files to lyrics mode.'],
    ['a folder read empty', { readTree: async () => [] }, EMPTY_FOLDER_ALERT],
    ['a folder that cannot be read', { readTree: async () => { throw new Error('EACCES'); } }, /^Klasör okuma hatası:\nEACCES\n\n/],
  ])('%s is refused and changes nothing', async (_name, over, alert) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { model, roots, alerts, storage, load } = setup(over as Partial<RootDeps>);
    await roots.chooseRoot('/new');
    const lib = model.stores.library.get();
    expect(lib.lyricsTree).toBe(oldTree);
    expect(selectedNode(lib)).toBe(oldTree[0]);
    expect(lib.isLoadingFolder).toBe(false);
    expect(storage.size).toBe(0);
    expect(load).not.toHaveBeenCalled();
    expect(alerts).toHaveLength(1);
    if (typeof alert === 'string') expect(alerts[0]).toBe(alert);
    else expect(alerts[0]).toMatch(alert);
  });

  it('a read overtaken by a newer read of the same mode is dropped', async () => {
    let finish!: (tree: LibraryNode[]) => void;
    const { model, roots, storage } = setup({ readTree: () => new Promise((r) => { finish = r; }) });
    const choice = roots.chooseRoot('/new');
    await vi.waitFor(() => expect(finish).toBeTypeOf('function'));
    // A focus re-read of the same mode starts after it.
    model.readGate.begin('lyrics');
    finish(newTree);
    await choice;
    expect(model.stores.library.get().lyricsTree).toBe(oldTree);
    expect(storage.size).toBe(0);
  });
});

describe('the manual link', () => {
  it('links every song of the target\'s name, ignoring case, to the chosen file, and stores the map', async () => {
    const songs: LibraryNode[] = [{ name: 'Set', type: 'folder', path: '/m/Set', children: [
      { name: 'Mavi Ses', type: 'file', path: '/m/Set/Mavi Ses.mp3' }, { name: 'Other', type: 'file', path: '/m/Set/Other.mp3' }] },
    { name: 'mavi ses', type: 'file', path: '/m/mavi ses.wav' }];
    const { model, roots } = setup();
    model.stores.library.set({ mode: 'infra', infraTree: songs, selectedPath: songs[0].children![0].path, linkMap: { '/m/Set/Other.mp3': '/l/o.txt' } });
    roots.linkLyrics();
    await vi.waitFor(() => expect(roots.picker.get().isFolderSelectorOpen).toBe(true));
    expect(roots.picker.get().folderSelectorMode).toBe('lyrics');
    await roots.selectFromPicker('/l/', 'Mavi.txt');
    expect(model.stores.library.get().linkMap).toEqual({
      '/m/Set/Other.mp3': '/l/o.txt', '/m/Set/Mavi Ses.mp3': '/l/Mavi.txt', '/m/mavi ses.wav': '/l/Mavi.txt' });
    expect(JSON.parse(localStorage.getItem('lyrova-infra-lyrics-map')!)['/m/mavi ses.wav']).toBe('/l/Mavi.txt');
  });

  it('without a selected song the button arms; the next tap on a song opens the picker for it', async () => {
    const { model, roots } = setup();
    model.stores.library.set({ mode: 'infra', selectedPath: null });
    roots.linkLyrics();
    expect(roots.picker.get().isLinkModeArmed).toBe(true);
    const song = file('/m/a.mp3');
    expect(roots.takeTap(song)).toBe(true);
    expect(roots.picker.get()).toMatchObject({ isLinkModeArmed: false, linkTargetItem: song });
    expect(roots.takeTap(song)).toBe(false);
  });
});
