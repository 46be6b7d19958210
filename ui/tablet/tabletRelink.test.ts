import { afterEach, describe, expect, it, vi } from 'vitest';

import { createStore } from '../core/store';
import type { LibraryNode } from '../core/libraryTypes';
import { createMigrationStore, MIGRATION_FLAG_KEY, startMigration } from './migrationOverlay';
import { relinkFromTree } from './tabletRelink';

const song = (path: string): LibraryNode => ({ name: path.slice(path.lastIndexOf('/') + 1).replace(/\.[^.]+$/, ''), type: 'file', path });
const songs: LibraryNode[] = [{ name: 'Set', type: 'folder', path: '/m/Set', children: [
  song('/m/Set/Mavi Ses.mp3'), song('/m/Set/07 - Mavi Ses.wav'), song('/m/Set/Güneş.mp3'), song('/m/Set/Other.mp3')] }];

describe('the re-link from the songs tree', () => {
  it.each([
    ['a track number is no part of the name', { '/old/Mavi Ses.mp3': '/l/mavi.txt' }, { '/m/Set/Mavi Ses.mp3': '/l/mavi.txt', '/m/Set/07 - Mavi Ses.wav': '/l/mavi.txt' }],
    ['Turkish letters fold', { '/old/GUNES.flac': '/l/g.txt' }, { '/m/Set/Güneş.mp3': '/l/g.txt' }],
    ['a link in force is never replaced', { '/m/Set/Mavi Ses.mp3': '/l/own.txt', '/x/mavi ses.mp3': '/l/other.txt' }, { '/m/Set/07 - Mavi Ses.wav': '/l/other.txt' }],
    ['a key without letters never matches', { '/old/---.mp3': '/l/x.txt' }, null],
    ['an empty map adds nothing', {}, null],
  ])('%s', (_name, map, added) => {
    expect(relinkFromTree(songs, map)).toEqual(added);
  });
});

describe('the update overlay', () => {
  afterEach(() => { vi.useRealTimers(); });

  function run(flag: string | null = null) {
    vi.useFakeTimers();
    const library = createStore({ infraTree: [] as LibraryNode[] });
    const data = new Map<string, string>(flag ? [[MIGRATION_FLAG_KEY, flag]] : []);
    const relink = vi.fn();
    const store = createMigrationStore();
    const stop = startMigration(store, {
      songsTree: () => library.get().infraTree, subscribe: library.subscribe, relink,
      storage: { getItem: (k) => data.get(k) ?? null, setItem: (k, v) => { data.set(k, v); } },
    });
    return { library, data, relink, store, stop };
  }

  it('covers the start, re-links the songs tree, counts down from 8 and never shows again', async () => {
    const { library, data, relink, store, stop } = run();
    expect(store.get()).toMatchObject({ isMigrationOverlayVisible: true, migrationStatus: 'loading' });
    library.set({ infraTree: songs });
    await vi.advanceTimersByTimeAsync(2000);
    expect(relink).toHaveBeenCalledWith(songs);
    expect(store.get().migrationStatus).toBe('completed');
    await vi.advanceTimersByTimeAsync(7000);
    expect(store.get()).toMatchObject({ isMigrationOverlayVisible: true, migrationCountdown: 1 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(store.get().isMigrationOverlayVisible).toBe(false);
    expect(data.get(MIGRATION_FLAG_KEY)).toBe('true');
    stop();
  });

  it('a new songs tree during the countdown pauses it; the same content read again does not', async () => {
    const { library, store, stop } = run();
    library.set({ infraTree: songs });
    await vi.advanceTimersByTimeAsync(4000);
    const left = store.get().migrationCountdown;
    library.set({ infraTree: songs.map((n) => ({ ...n })) });
    expect(store.get().migrationStatus).toBe('completed');
    library.set({ infraTree: [...songs, song('/m/new.mp3')] });
    expect(store.get().migrationStatus).toBe('loading');
    await vi.advanceTimersByTimeAsync(2000);
    expect(store.get()).toMatchObject({ migrationStatus: 'completed', migrationCountdown: left });
    stop();
  });

  it('does not show once its flag is set', () => {
    const { store, stop } = run('true');
    expect(store.get().isMigrationOverlayVisible).toBe(false);
    stop();
  });
});
