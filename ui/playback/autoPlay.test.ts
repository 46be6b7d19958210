import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { fakeAudio, FakeMedia } from '../tests/fakeDecks';
import {
  buildAutoPlayQueue, createAutoPlay, createAutoPlayStore, fadeDue, firstSongOf, nextQueueItem, potpourriShowsFolder, type AutoPlayActions,
} from './autoPlay';
import { createTransport, type TransportDeps } from './transport';

const file = (path: string): LibraryNode => ({ name: path.split('/').pop()!, type: 'file', path });
const [s1, s2, s3] = ['/m/Set/1.ogg', '/m/Set/2.ogg', '/m/Set/3.ogg'].map(file);
const loose = file('/m/loose.ogg');
const set: LibraryNode = { name: 'Set', type: 'folder', path: '/m/Set', children: [s1, { name: 'Sub', type: 'folder', path: '/m/Set/Sub', children: [] }, s2, s3] };
const tree = [set, loose];
const flush = async () => { for (let i = 0; i < 20; i++) await Promise.resolve(); };

describe('the queue', () => {
  beforeEach(() => localStorage.setItem('infraPath', '/m'));
  afterEach(() => localStorage.clear());

  it.each<[string, boolean, LibraryNode | null, readonly LibraryNode[], string[], string]>([
    ['the files of the folder in list order', true, s2, tree, ['1.ogg', '2.ogg', '3.ogg'], 'Set'],
    ['a song in the root: the top-level files, no name', true, loose, tree, ['loose.ogg'], ''],
    ['auto-play off', false, s2, tree, [], ''],
    ['no song', true, null, tree, [], ''],
    ['the lyrics tree on screen', true, s2, [], [], ''],
  ])('%s', (_label, on, songNode, shown, names, name) => {
    const { queue, queueInfo } = buildAutoPlayQueue(on, songNode, shown);
    expect(queue.map((n) => n.name)).toEqual(names);
    expect(queueInfo).toEqual({ name, count: names.length });
  });

  it('the next entry steps over skipped songs and ends at the last one', () => {
    const q = [s1, s2, s3];
    expect(nextQueueItem(q, s1)).toBe(s2);
    expect(nextQueueItem(q, s1, new Set([s2.path]))).toBe(s3);
    expect(nextQueueItem(q, s3)).toBeNull();
    expect(nextQueueItem(q, loose)).toBeNull();
    expect(nextQueueItem(q, null)).toBeNull();
  });

  it.each([
    [8.0, true, true], [8.1, true, false], [3, false, false], [Number.NaN, true, false],
  ])('fade check: %s s left, fade %s -> %s', (remaining, autoPlayFade, due) => {
    expect(fadeDue({ autoPlay: true, autoPlayFade, crossfading: false, remaining })).toBe(due);
    expect(fadeDue({ autoPlay: true, autoPlayFade, crossfading: true, remaining })).toBe(false);
  });

  it.each([
    ['smart', 'folders', true], ['smart', 'files', false], ['tree', 'folders', false], ['standard', 'folders', false],
  ] as const)('potpourri on a folder in the %s list (%s view) shows its files: %j', (listViewMode, smartListView, shows) => {
    const folder: LibraryNode = { name: 'F', type: 'folder', path: '/m/F', children: [] };
    expect(potpourriShowsFolder({ selected: folder, listViewMode, smartListView })).toBe(shows ? '/m/F' : null);
    expect(potpourriShowsFolder({ selected: { name: 'a', type: 'file', path: '/m/a.mp3' }, listViewMode, smartListView })).toBeNull();
  });

  it('no fade is due while auto-play is off', () => {
    expect(fadeDue({ autoPlay: false, autoPlayFade: true, crossfading: false, remaining: 5 })).toBe(false);
  });

  it("the first song: a folder's first file, the selected file, or the first folder's first file", () => {
    expect(firstSongOf(set, tree)).toEqual({ song: s1, folder: set });
    expect(firstSongOf(s2, tree)).toEqual({ song: s2, folder: null });
    expect(firstSongOf(null, tree)).toEqual({ song: s1, folder: null });
    expect(firstSongOf(set.children![1], tree).song).toBeNull();
  });
});

describe('auto-play over a folder', () => {
  beforeEach(() => { vi.useFakeTimers(); localStorage.setItem('infraPath', '/m'); });
  afterEach(() => { vi.useRealTimers(); vi.restoreAllMocks(); localStorage.clear(); });

  async function setUp(opts: { fade: boolean; selected?: LibraryNode | null; deps?: Partial<TransportDeps> }) {
    const store = createAutoPlayStore();
    const log: string[] = [];
    let selected: LibraryNode | null = opts.selected ?? set;
    let ap: ReturnType<typeof createAutoPlay> | null = null;
    const transport = createTransport({
      audio: fakeAudio().audio,
      readFile: async () => new Uint8Array(3),
      objectUrl: { create: (() => { let n = 0; return () => `blob:${++n}`; })(), revoke: () => {} },
      mimeTypeFor: () => 'audio/ogg',
      fileInfo: () => undefined,
      setPageFilterGains: () => {},
      onProgress: (r) => ap?.onProgress(r),
      onSongEnded: (i) => ap?.onSongEnded(i),
      onSongFailed: (i) => ap?.onSongFailed(i),
      onCrossfade: (e, i, k) => ap?.onCrossfade(e, i, k),
      ...opts.deps,
    });
    const decks = [new FakeMedia(), new FakeMedia()];
    decks.forEach((d, i) => transport.attachDeck(i as 0 | 1, d));
    const actions: AutoPlayActions = {
      songsMode: () => true, selected: () => selected, sortedFullTree: () => tree, autoPlayFade: () => opts.fade,
      selectItem: (item, o) => { log.push(`select ${item?.name ?? 'none'}${o?.keepFolderSelection ? ' keep' : ''}`); if (!o?.keepFolderSelection) selected = item; },
      setSelection: (item) => { selected = item; },
      lockLyrics: () => {}, reveal: (item) => log.push(`reveal ${item.name}`), openFolder: (f) => log.push(`open ${f.name}`),
      closeVolumeAdjuster: () => log.push('close adjuster'),
    };
    ap = createAutoPlay(store, transport, actions);
    // Each song runs 20 s on whichever deck holds it.
    const playing = () => decks.find((d) => !d.paused && d.src) ?? null;
    const play = async (seconds: number) => {
      for (let t = 0; t < seconds; t += 0.25) {
        await flush();
        for (const d of decks) {
          if (!d.src || d.paused) continue;
          if (d.duration !== 20) { d.duration = 20; d.emit('durationchange'); }
          d.advance(0.25);
        }
        vi.advanceTimersByTime(250);
      }
      await flush();
    };
    return { ap, store, transport, decks, log, playing, play, selected: () => selected };
  }

  it('list mode without fade: each song starts on deck 1 when the last ended; after the third auto-play ends', async () => {
    const { ap, store, transport, decks, log, play, selected } = await setUp({ fade: false });
    ap.toggle(true, { directPlay: true, targetMode: 'list' });
    await flush();
    expect(ap.queue().queueInfo).toEqual({ name: 'Set', count: 3 });
    expect(transport.get().nowPlayingItem).toBe(s1);
    const order: string[] = [s1.name];
    transport.subscribe(() => { const n = transport.get().nowPlayingItem?.name; if (n && order.at(-1) !== n) order.push(n); });
    await play(21);
    expect(transport.get()).toMatchObject({ nowPlayingItem: s2, activeDeck: 0 });
    expect(decks[0].paused).toBe(false);
    await play(42);
    expect(order).toEqual(['1.ogg', '2.ogg', '3.ogg']);
    expect(store.get().autoPlay).toBe(false);
    expect(transport.get()).toMatchObject({ nowPlayingItem: null, isPlaying: false });
    // The list keeps its selection: every step used keepFolderSelection.
    expect(selected()).toBe(set);
    expect(log).toContain('select 2.ogg keep');
    expect(log).toContain('close adjuster');
  });

  it('potpourri with fade: the next song fades in 8.1 s before the end, the selection follows, the last song ends selected', async () => {
    const { ap, transport, decks, log, play, selected } = await setUp({ fade: true });
    ap.toggle(true, { directPlay: true, targetMode: 'potbori' });
    await flush();
    expect(log[0]).toBe('open Set');
    await play(11.75);
    expect(transport.get().isCrossfading).toBe(false);
    await play(0.5);
    expect(transport.get().isCrossfading).toBe(true);
    expect(decks[1].src).not.toBe('');
    // 2 s into the fade the second song starts and, in potpourri, becomes the selection.
    await play(2.25);
    expect(decks[1].paused).toBe(false);
    expect(selected()).toBe(s2);
    await play(10);
    expect(transport.get()).toMatchObject({ nowPlayingItem: s2, activeDeck: 1, isCrossfading: false });
    await play(60);
    expect(transport.get().nowPlayingItem).toBeNull();
    expect(selected()).toBe(s3);
    expect(log.at(-1)).toBe('reveal 3.ogg');
  });

  it('an unreadable song in the queue is skipped with a log line and auto-play goes on', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { ap, transport, play } = await setUp({ fade: false, deps: {
      readFile: async (p) => { if (p === s2.path) throw new Error('gone'); return new Uint8Array(3); },
    } });
    ap.toggle(true, { directPlay: true, targetMode: 'list' });
    await play(21);
    expect(transport.get().nowPlayingItem).toBe(s3);
    expect(error).toHaveBeenCalledWith('Error loading audio file "2.ogg":', expect.any(Error));
    expect(warn).toHaveBeenCalledWith('Auto-play skips "2.ogg".');
  });

  // P on the selected song that is already loaded: paused or ended it starts again from 0 s,
  // playing it goes on where it is; then the queue goes on after it and ends auto-play.
  it.each<[string, 'paused' | 'ended' | 'playing', boolean, number]>([
    ['paused at 2 s, without fade', 'paused', false, 0],
    ['paused at 2 s, with fade', 'paused', true, 0],
    ['ended, without fade', 'ended', false, 0],
    ['ended, with fade', 'ended', true, 0],
    ['playing at 2 s', 'playing', false, 2],
  ])('P on the loaded song %s', async (_label, before, fade, startsAt) => {
    const { ap, store, transport, decks, play } = await setUp({ fade, selected: s2 });
    transport.load(s2);
    await play(before === 'ended' ? 21 : 2);
    if (before === 'paused') transport.pause();
    await flush();
    expect(transport.get()).toMatchObject({ nowPlayingItem: s2, isPlaying: before === 'playing' });
    ap.toggle(true, { directPlay: true, targetMode: 'list' });
    await flush();
    expect(transport.get()).toMatchObject({ nowPlayingItem: s2, isPlaying: true, activeDeck: 0 });
    expect(decks[0].paused).toBe(false);
    expect(decks[0].currentTime).toBe(startsAt);
    expect(ap.queue().queueInfo).toEqual({ name: 'Set', count: 3 });
    // The next song follows (faded in or after the end) and the last one ends auto-play.
    await play(20 - startsAt + 13);
    expect(transport.get().nowPlayingItem).toBe(s3);
    expect(store.get().autoPlay).toBe(true);
    await play(25);
    expect(store.get().autoPlay).toBe(false);
    expect(transport.get()).toMatchObject({ nowPlayingItem: null, isPlaying: false });
  });

  it('ticking the check box while a song plays keeps it playing where it is', async () => {
    const { ap, store, transport, decks, play } = await setUp({ fade: false });
    transport.load(s2);
    await play(5);
    ap.toggle(true);
    await flush();
    expect(transport.get().nowPlayingItem).toBe(s2);
    expect(decks[0].currentTime).toBe(5);
    expect(ap.queue().queueInfo.count).toBe(3);
    ap.toggle(false);
    expect(store.get().autoPlay).toBe(false);
    expect(ap.queue().queueInfo).toEqual({ name: '', count: 0 });
    expect(decks[0].paused).toBe(false);
  });
});
