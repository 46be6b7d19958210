import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { createModel, type Model } from '../model/model';
import { DESKTOP_POLICY, type LayoutPolicy } from '../model/policy';
import { buildAutoPlayQueue } from '../playback/autoPlay';
import { AutoPlayQueue } from '../playback/AutoPlayViews';
import { createTransport } from '../playback/transport';
import { setHostBridge } from '../platform/host';
import { fakeAudio, FakeMedia } from '../tests/fakeDecks';
import { FakeHost } from '../tests/fakeHost';
import { autoPlayBody } from './TabletAutoPlay';
import { createTabletList } from './tabletLibrary';
import { TABLET_POLICY } from './tabletPolicy';
import { selectedNode } from '../library/pathIndex';

const file = (folder: string, name: string): LibraryNode => ({ name, type: 'file', path: `/m/${folder}${folder ? '/' : ''}${name}.ogg` });
const [b, a] = [file('Set', 'b'), file('Set', 'a')];
const loose = file('', 'loose');
// The tree as read: b before a, and a song in the root itself.
const set: LibraryNode = { name: 'Set', type: 'folder', path: '/m/Set', children: [b, a] };
const tree = [set, loose];
const flush = async () => { for (let i = 0; i < 20; i++) await Promise.resolve(); };

// The shared model on a transport over fake decks; the deck's end reaches auto-play as on the page.
async function setUp(policy: Readonly<LayoutPolicy>) {
  let model: Model | null = null;
  const transport = createTransport({
    audio: fakeAudio().audio, readFile: async () => new Uint8Array([1]), mimeTypeFor: () => 'audio/ogg',
    objectUrl: { create: (() => { let n = 0; return () => `blob:${++n}`; })(), revoke: () => {} },
    fileInfo: () => undefined, setPageFilterGains: () => {}, transposeRange: policy.transposeRange,
    onSongEnded: (item) => model?.autoPlay.onSongEnded(item),
  });
  const decks = [new FakeMedia(), new FakeMedia()];
  transport.attachDeck(0, decks[0]);
  transport.attachDeck(1, decks[1]);
  model = createModel(policy, { stores: { transport } });
  // A sort order that puts a before b in the list the user sees.
  model.stores.library.set({ mode: 'infra', infraTree: tree, sortOrders: { '/m/Set': ['/m/Set/a.ogg', '/m/Set/b.ogg'] } });
  const play = async (duration = 5) => {
    await flush();
    for (const d of decks) { if (d.src && d.duration !== duration) { d.duration = duration; d.emit('durationchange'); } }
  };
  return { model, transport, decks, play };
}

beforeEach(() => {
  setHostBridge(new FakeHost());
  vi.spyOn(console, 'warn').mockImplementation(() => {});  // no audio context in jsdom
});
afterEach(() => { cleanup(); setHostBridge(null); vi.useRealTimers(); vi.restoreAllMocks(); });

describe('the touch queue', () => {
  it.each([
    ['in a folder, the tree as read', true, a, false, ['b', 'a'], 'Set'],
    ['in the root, the touch layout queues nothing', true, loose, false, [], ''],
    ['without auto-play', false, a, false, [], ''],
  ])('%s', (_name, on, song, rootFiles, names, folder) => {
    const q = buildAutoPlayQueue(on, song, tree, rootFiles);
    expect([q.queue.map((n) => n.name), q.queueInfo]).toEqual([names, { name: folder, count: names.length }]);
  });

  it.each([
    [[], 'list', 'chooser'], [[], 'potbori', 'chooser'], [[a], 'list', 'queue'], [[a], 'potbori', 'lyrics'],
  ] as const)('queue %j in mode %j shows the %s', (queue, autoPlayMode, body) => {
    expect(autoPlayBody(queue, autoPlayMode)).toBe(body);
  });

  it('a queue row acts on touch end, its default prevented: another row is chosen, the playing one toggles', () => {
    vi.stubGlobal('CSS', { escape: (t: string) => t });
    const chosen: string[] = [];
    const { container } = render(<AutoPlayQueue queue={[b, a]} selectedItem={a} listIconSize={18} focusedQueueItemPath={null} actOnTouchEnd
      onItemSelect={(item) => chosen.push(item.name)} onPlayPauseToggle={() => chosen.push('toggle')} />);
    const rows = container.querySelectorAll('.autoplay-queue-item');
    expect(fireEvent.touchEnd(rows[0])).toBe(false);
    fireEvent.touchEnd(rows[1]);
    expect(chosen).toEqual(['b', 'toggle']);
  });
});

describe('touch auto-play through the shared model', () => {
  it('armed with nothing playing: the queue is empty, the mode chooser sets the mode', async () => {
    const { model } = await setUp(TABLET_POLICY);
    model.dispatch({ type: 'setAutoPlay', on: true });
    expect(model.stores.autoPlay.get().autoPlay).toBe(true);
    expect(model.autoPlay.queue().queue).toEqual([]);
    model.dispatch({ type: 'setAutoPlayMode', mode: 'potbori' });
    expect(model.stores.autoPlay.get().autoPlayMode).toBe('potbori');
  });

  it('P then Alt+P starts again in potpourri; Alt+P again stops and reveals the song', async () => {
    const { model, transport, play } = await setUp(TABLET_POLICY);
    model.stores.library.set({ selectedPath: set.path });
    model.dispatch({ type: 'startAutoPlay', kind: 'list' });
    await play();
    expect(model.stores.autoPlay.get()).toMatchObject({ autoPlay: true, autoPlayMode: 'list' });
    // The queue is the folder as read, not as sorted.
    expect(model.autoPlay.queue().queue.map((n) => n.name)).toEqual(['b', 'a']);
    model.dispatch({ type: 'startAutoPlay', kind: 'potbori' });
    await play();
    expect(model.stores.autoPlay.get()).toMatchObject({ autoPlay: true, autoPlayMode: 'potbori' });
    // Potpourri starts on the selected folder's first song in the list and follows it with the selection.
    expect(transport.get().nowPlayingItem?.name).toBe('a');
    model.dispatch({ type: 'startAutoPlay', kind: 'potbori' });
    expect(model.stores.autoPlay.get().autoPlay).toBe(false);
    expect(selectedNode(model.stores.library.get())?.name).toBe('a');
  });

  it.each([
    ['touch', 'a', 'a', TABLET_POLICY],
    ['desktop', undefined, undefined, DESKTOP_POLICY],
  ] as const)('%s: at the end of the queue auto-play stops; the last song loaded %j, its lyrics %j', async (_n, loaded, locked, policy) => {
    const { model, transport, decks, play } = await setUp(policy);
    model.dispatch({ type: 'selectItem', item: a, options: { preventPlayback: true } });
    model.dispatch({ type: 'startAutoPlay', kind: 'list' });
    await play();
    expect(model.autoPlay.queue().queue.length).toBe(2);
    const selection = selectedNode(model.stores.library.get());
    const last = policy === TABLET_POLICY ? 'a' : 'b';  // the last of the folder as read, or as sorted
    // Played to the end: the next one, then the last one.
    while (transport.get().nowPlayingItem?.name !== last) {
      decks[0].advance(10);
      await play();
    }
    decks[0].advance(10);
    await play();
    expect(model.stores.autoPlay.get().autoPlay).toBe(false);
    expect(transport.get().nowPlayingItem?.name).toBe(loaded);
    expect(model.view().lockedLyricsItem?.name).toBe(locked);
    if (loaded) {
      expect(transport.get().progress).toBe(100);
      expect(selectedNode(model.stores.library.get())).toEqual(selection);
    }
  });

  it.each([
    // mode, the song that plays, the selection, whether the list entered the folder
    ['list', 'a', 'Set', 'folders'],
    ['potbori', 'a', 'a', 'files'],
  ] as const)('armed in %s, a tapped folder starts its songs: %s plays, %s selected, the list shows %s', async (kind, song, selected, level) => {
    const { model, transport, play } = await setUp(TABLET_POLICY);
    model.dispatch({ type: 'setAutoPlay', on: true });
    model.dispatch({ type: 'setAutoPlayMode', mode: kind });
    createTabletList(model).enterFolder(set);
    await play();
    expect([transport.get().nowPlayingItem?.name, selectedNode(model.stores.library.get())?.name, model.stores.library.get().smartListView])
      .toEqual([song, selected, level]);
    expect(model.stores.autoPlay.get()).toMatchObject({ autoPlay: true, autoPlayMode: kind });
    expect(model.autoPlay.queue().queue.length).toBe(2);
  });
});
