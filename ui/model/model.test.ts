import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import type { TransportState } from '../playback/transport';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { createModel, type HandlerMap, type Handlers } from './model';
import { DESKTOP_POLICY, layoutPolicy, type LayoutPolicy } from './policy';
import { recordingTransport } from '../tests/recordingTransport';

const song: LibraryNode = { name: 'a', type: 'file', path: '/m/Set/a.mp3' };
const set: LibraryNode = { name: 'Set', type: 'folder', path: '/m/Set', children: [song] };


function setUp(policy: Partial<LayoutPolicy> = {}, state: Partial<TransportState> = {}, handlers?: Partial<Handlers>) {
  const { transport, calls } = recordingTransport(song, state);
  const model = createModel(layoutPolicy(policy), { stores: { transport }, handlers });
  model.stores.library.set({ mode: 'infra', infraTree: [set], selectedPath: song.path });
  return { model, calls };
}

beforeEach(() => setHostBridge(new FakeHost()));
afterEach(() => { setHostBridge(null); vi.restoreAllMocks(); localStorage.clear(); });

describe('the layout policy', () => {
  it('has the desktop values by default', () => {
    expect(layoutPolicy()).toEqual(DESKTOP_POLICY);
    expect(DESKTOP_POLICY).toMatchObject({
      messages: 'desktop', transposeRange: 6, eqCopy: 'everyChange', adjusterClosesPanel: true,
      rootStorage: 'mirrorAndLocalStorage', writesMirror: true, adjusterPauseMs: 10, adjusterTargetKey: null, transposedLevelScale: 10,
      leftPanelFlag: 'perMode',
    });
  });

  it.each([
    [undefined, 6, 1, []],
    [undefined, 5, 1, ['transpose 1']],
    [undefined, -6, -1, []],
    [12, 6, 1, ['transpose 1']],
    [12, 12, 1, []],
    [12, -11, -1, ['transpose -1']],
  ])('range %j: a step from %j by %j reaches the transport as %j', (range, from, delta, expected) => {
    const { model, calls } = setUp(range ? { transposeRange: range } : {}, { currentTranspose: from });
    model.dispatch({ type: 'transpose', delta: delta as 1 | -1 });
    expect(calls).toEqual(expected);
  });

  it('the panel rule decides what a toggle leaves open', () => {
    const desktop = setUp().model;
    desktop.dispatch({ type: 'togglePanel', panel: 'info' });
    desktop.dispatch({ type: 'togglePanel', panel: 'eq' });
    expect(desktop.stores.overlays.get().panel).toBe('eq');
    const keeps = setUp({ panelAfterToggle: (open, panel) => open ?? panel }).model;
    keeps.dispatch({ type: 'togglePanel', panel: 'info' });
    keeps.dispatch({ type: 'togglePanel', panel: 'eq' });
    expect(keeps.stores.overlays.get().panel).toBe('info');
  });

  it.each([[true, null], [false, 'info']])('an adjuster that closes panels (%j) leaves the panel %j', (closes, panel) => {
    const { model } = setUp({ adjusterClosesPanel: closes });
    model.dispatch({ type: 'togglePanel', panel: 'info' });
    model.dispatch({ type: 'openVolumeAdjuster', folderName: 'Set', queue: [song] });
    expect(model.stores.adjuster.get().isOpen).toBe(true);
    expect(model.stores.overlays.get().panel).toBe(panel);
  });

  it.each([
    ['perMode', [false, true], [false, false]],
    ['shared', [false, false], [true, true]],
  ] as const)('with a %s left-panel flag a toggle in lyrics mode leaves lyrics and songs %j', (flag, afterOne, afterSwitchAndToggle) => {
    const { model } = setUp({ leftPanelFlag: flag });
    const shown = () => (['lyrics', 'infra'] as const).map((mode) => {
      model.stores.library.set({ mode });
      return model.view().isLeftPanelVisible;
    });
    model.stores.library.set({ mode: 'lyrics' });
    model.dispatch({ type: 'toggleLeftPanel' });
    expect(shown()).toEqual(afterOne);
    model.dispatch({ type: 'toggleLeftPanel' });  // in songs mode now
    expect(shown()).toEqual(afterSwitchAndToggle);
  });

  it('the settings start from the layout\'s defaults', () => {
    const { model } = setUp({ defaultSettings: { ...DESKTOP_POLICY.defaultSettings, lyricsFontSize: 18 } });
    expect(model.stores.settings.get().settings.lyricsFontSize).toBe(18);
    expect(setUp().model.stores.settings.get().settings).toEqual(DESKTOP_POLICY.defaultSettings);
  });

  it('the messages come from the layout\'s table', () => {
    expect(setUp().model.view().translations).not.toBe(setUp({ messages: 'tablet' }).model.view().translations);
  });
});

describe('the dispatcher', () => {
  it('a layout replaces only the handlers it names', () => {
    const stop = vi.fn();
    const { model, calls } = setUp({}, {}, { restartSong: stop });
    model.dispatch({ type: 'restartSong' });
    model.dispatch({ type: 'setVolume', volume: 30 });
    expect(stop).toHaveBeenCalledWith({ type: 'restartSong' });
    expect(calls).toEqual(['setVolume 30']);
  });

  it('a handler map must name every command of its type', () => {
    // @ts-expect-error: 'closeModal' has no handler
    const partial: HandlerMap<'openModal' | 'closeModal'> = { openModal: () => {} };
    expect(Object.keys(partial)).toEqual(['openModal']);
  });

  it('every intent of the frame is a command: the language, its menu and the auto-play box', () => {
    const { model, calls } = setUp();
    model.dispatch({ type: 'setLanguage', lang: 'de' });
    model.dispatch({ type: 'setLanguageMenuOpen', open: 'toggle' });
    expect(model.stores.settings.get().lang).toBe('de');
    expect(model.stores.overlays.get().isLanguageMenuOpen).toBe(true);
    model.dispatch({ type: 'setLanguageMenuOpen', open: 'toggle' });
    expect(model.stores.overlays.get().isLanguageMenuOpen).toBe(false);
    model.dispatch({ type: 'seek', percent: 40 });
    expect(calls).toEqual(['seek 40']);
  });

  it('the commands the touch map adds: a later command, the search panel closing, an empty adjuster list told', async () => {
    vi.useFakeTimers();
    const host = new FakeHost();
    setHostBridge(host);
    const { model, calls } = setUp();
    model.dispatch({ type: 'after', ms: 50, command: { type: 'seek', percent: 10 } });
    expect(calls).toEqual([]);
    vi.advanceTimersByTime(50);
    expect(calls).toEqual(['seek 10']);
    vi.useRealTimers();
    model.stores.search.set({ isSearchPanelOpen: true, committedSearch: 'x' });
    model.dispatch({ type: 'closeSearchPanel' });
    expect(model.stores.search.get()).toMatchObject({ isSearchPanelOpen: false, committedSearch: 'x' });
    model.stores.overlays.set({ panel: 'eq' });
    model.dispatch({ type: 'openVolumeAdjuster', folderName: 'Empty', queue: [] });
    await Promise.resolve();
    expect(host.dialogs.map((d) => d.args.message)).toEqual(['Klasörde şarkı yok.']);
    expect(model.stores.adjuster.get().isOpen).toBe(false);
    expect(model.stores.overlays.get().panel).toBe('eq');
  });

  it('the touch policy starts the adjuster with the stored target, else 85', () => {
    localStorage.setItem('lyrova-target-db', '91');
    expect(setUp({ adjusterTargetKey: 'lyrova-target-db' }).model.stores.adjuster.get().targetDb).toBe('91');
    localStorage.setItem('lyrova-target-db', '');
    expect(setUp({ adjusterTargetKey: 'lyrova-target-db' }).model.stores.adjuster.get().targetDb).toBe('85');
    localStorage.setItem('lyrova-target-db', '70');
    expect(setUp().model.stores.adjuster.get().targetDb).toBe('85');
    localStorage.clear();
  });

  it('the search box, the extra-sounds panel and the adjuster\'s view send their intents as commands', async () => {
    const { model, calls } = setUp({}, { nowPlayingItem: null, isPlaying: false });
    model.dispatch({ type: 'typeSearch', text: 'bet' });
    expect(model.stores.search.get()).toMatchObject({ searchInput: 'bet', committedSearch: '' });

    model.dispatch({ type: 'extraSounds', action: { type: 'openEditor', slot: 2 } });
    expect(model.stores.overlays.get().soundEditorSlot).toBe(2);

    model.dispatch({ type: 'openVolumeAdjuster', folderName: 'Set', queue: [song] });
    for (const action of [
      { type: 'setMode', mode: 'song' }, { type: 'setTarget', text: '80' }, { type: 'setEq', key: 'bass', value: 3 },
    ] as const) model.dispatch({ type: 'volumeAdjuster', action });
    expect(model.stores.adjuster.get()).toMatchObject({ analysisMode: 'song', targetDb: '80', eq: { bass: 3 } });
    model.dispatch({ type: 'volumeAdjuster', action: { type: 'setPlaybackRate', rate: 1.1 } });
    model.dispatch({ type: 'volumeAdjuster', action: { type: 'playRow', item: song } });
    expect(calls).toEqual(['setPlaybackRate 1.1', expect.stringMatching(/^load /)]);
  });

  it("each mode remembers the smart view's level it shows, while the smart view is in force", () => {
    const { model } = setUp();
    const smart = () => model.stores.library.get().memories.smart;
    model.dispatch({ type: 'showSmartFolderFiles', path: set.path });
    expect(smart().infra).toEqual({ view: 'files', folderPath: set.path });
    model.setSettingsInForce({ ...model.stores.settings.get().settings, listViewMode: 'standard' });
    model.showSmartLevel({ view: 'folders', folderPath: null });
    expect(smart().infra).toEqual({ view: 'files', folderPath: set.path });
    model.setSettingsInForce({ ...model.stores.settings.get().settings, listViewMode: 'smart' });
    expect(smart().infra).toEqual({ view: 'folders', folderPath: null });
    model.selectPath(song.path, { mode: 'lyrics', smartListView: 'files', smartListFolderPath: '/l/A' });
    expect(smart()).toEqual({ infra: { view: 'folders', folderPath: null }, lyrics: { view: 'files', folderPath: '/l/A' } });
  });

  it("the adjuster's rows are the tree's songs: a tree read again shows at once, a song gone from it keeps its row", () => {
    const { model } = setUp();
    model.stores.library.set({ infraTree: [set] });
    const other: LibraryNode = { name: 'b', type: 'file', path: '/m/Set/b.mp3' };
    model.dispatch({ type: 'openVolumeAdjuster', folderName: 'Set', queue: [song, other] });
    model.dispatch({ type: 'volumeAdjuster', action: { type: 'selectRow', item: other } });
    const retagged: LibraryNode = { ...song, content: 'new' };
    model.stores.library.set({ infraTree: [{ ...set, children: [retagged] }] });
    const shown = model.adjuster.shown();
    expect(shown.queue[0]).toBe(retagged);
    expect(shown.queue[1]).toEqual(other);
    expect(shown.selectedItem).toBe(shown.queue[1]);
    expect(model.adjuster.shown()).toBe(shown);
  });

  it('the auto-play queue follows the playing song without a copy', () => {
    localStorage.setItem('infraPath', '/m');
    const { model } = setUp();
    expect(model.autoPlay.queue()).toMatchObject({ queue: [], queueInfo: { name: '', count: 0 } });
    model.stores.autoPlay.set({ autoPlay: true });
    expect(model.autoPlay.queue()).toEqual({ queue: [song], queueInfo: { name: 'Set', count: 1 }, focusedQueueItemPath: song.path });
    const other: LibraryNode = { name: 'b', type: 'file', path: '/m/Two/b.mp3' };
    const two: LibraryNode = { name: 'Two', type: 'folder', path: '/m/Two', children: [other] };
    model.stores.library.set({ infraTree: [set, two] });
    Object.assign(model.stores.transport.get(), { nowPlayingItem: other });
    expect(model.autoPlay.queue()).toEqual({ queue: [other], queueInfo: { name: 'Two', count: 1 }, focusedQueueItemPath: other.path });
  });
});
