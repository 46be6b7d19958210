import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { setHostBridge } from '../../platform/host';
import type { FileInfo } from '../../core/libraryTypes';
import { FakeHost } from '../../tests/fakeHost';
import { connectMirrorRebuild, createFileInfoStore, saveFileInfo, saveFileInfos, type FileInfoStore } from './fileInfos';
import { createMirrorQueue, type MirrorQueue } from './mirrorQueue';
import { FILE_INFOS_KEY, LYRICS_PATH_KEY } from './storageKeys';

const FOLDER = '/home/u/AppData/Roaming/lyrova';
const SETTINGS = `${FOLDER}/settings.json`;

let host: FakeHost;
let queue: MirrorQueue;
let store: FileInfoStore;

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost({ home: '/home/u' });
  setHostBridge(host);
  queue = createMirrorQueue({ now: () => 42 });
  store = createFileInfoStore();
});
afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

const stored = () => JSON.parse(localStorage.getItem(FILE_INFOS_KEY) ?? 'null');
const mirror = () => JSON.parse(host.text(SETTINGS) ?? 'null');

describe('saveFileInfo', () => {
  it('keeps both of two saves made in the same turn: state, local storage and mirror', async () => {
    host.addFile(SETTINGS, '{"general":{"music_folder":"/songs"}}');
    // The host answers the first update last.
    let reads = 0;
    host.delay('plugin:fs|read_text_file', () => (reads++ === 0 ? 30 : 0));
    const first = saveFileInfo(store, '/songs/a.mp3', { bpm: '120.000' }, { queue });
    const second = saveFileInfo(store, '/lyrics/b.TXT', { ton: 'LA', grup: 'POP' }, { queue });
    const both = { '/songs/a.mp3': { bpm: '120.000' }, '/lyrics/b.TXT': { ton: 'LA', grup: 'POP' } };
    expect(store.get()).toEqual(both);
    expect(stored()).toEqual(both);
    await Promise.all([first, second]);
    expect(mirror()).toEqual({
      general: { music_folder: '/songs' },
      additional_info: {
        lyrics: { '/lyrics/b.TXT': { ton: 'LA', kategori: 'POP' } },
        music: { '/songs/a.mp3': { bpm: '120.000' } },
      },
    });
  });

  it('replaces the whole record, so a field the record lacks is gone everywhere', async () => {
    host.addFolder(FOLDER);
    await saveFileInfo(store, '/a.mp3', { bpm: '99.000', ton: 'DO' }, { queue });
    await saveFileInfo(store, '/a.mp3', { ton: 'RE' }, { queue });
    expect(store.get()).toEqual({ '/a.mp3': { ton: 'RE' } });
    expect(stored()).toEqual({ '/a.mp3': { ton: 'RE' } });
    expect(mirror().additional_info.music).toEqual({ '/a.mp3': { ton: 'RE' } });
  });

  it('never fails to its caller: a failed mirror update is logged and the rest stays written', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    host.failWhen('plugin:fs|write_text_file', () => 'disk full');
    await expect(saveFileInfo(store, '/a.mp3', { ton: 'LA' }, { queue })).resolves.toBeUndefined();
    expect(error).toHaveBeenCalledWith('FileInfo sync failed:', expect.anything());
    expect(store.get()).toEqual({ '/a.mp3': { ton: 'LA' } });
    expect(stored()).toEqual({ '/a.mp3': { ton: 'LA' } });
  });

  it('tells subscribers and keeps the record as it was at the call', async () => {
    host.addFolder(FOLDER);
    const seen: number[] = [];
    const stop = store.subscribe(() => seen.push(Object.keys(store.get()).length));
    const record: FileInfo = { ton: 'LA' };
    const saving = saveFileInfo(store, '/a.mp3', record, { queue });
    record.ton = 'SI';
    await saving;
    stop();
    await saveFileInfo(store, '/b.mp3', {}, { queue });
    expect(seen).toEqual([1]);
    expect(store.get()['/a.mp3']).toEqual({ ton: 'LA' });
    expect(mirror().additional_info.music['/a.mp3']).toEqual({ ton: 'LA' });
  });
});

describe('saveFileInfos', () => {
  it('writes many records with one state change, one storage write and one mirror update', async () => {
    host.addFolder(FOLDER);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const listener = vi.fn();
    store.subscribe(listener);
    await saveFileInfos(store, { '/a.mp3': { volumeGain: 0.5 }, '/b.mp3': { volumeGain: 2 } }, { queue });
    expect(listener).toHaveBeenCalledTimes(1);
    expect(setItem).toHaveBeenCalledTimes(1);
    expect(host.calls.filter((c) => c.command === 'plugin:fs|write_text_file')).toHaveLength(1);
    expect(Object.keys(mirror().additional_info.music)).toEqual(['/a.mp3', '/b.mp3']);
  });

  it('logs a failure with the caller\'s text', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    host.failWhen('plugin:fs|write_text_file', () => 'disk full');
    await saveFileInfos(store, { '/a.mp3': {} }, { queue, syncFailureText: 'Volume adjustments sync failed:' });
    expect(error).toHaveBeenCalledWith('Volume adjustments sync failed:', expect.anything());
  });
});

describe('a corrupt "settings.json"', () => {
  it('loses nothing: it is kept aside and rebuilt from every record in memory', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    localStorage.setItem(LYRICS_PATH_KEY, '/lyrics');
    store.set({ '/old.mp3': { ton: 'MI' }, '/old.txt': { grup: 'X' } });
    connectMirrorRebuild(store, queue);
    host.addFile(SETTINGS, '{"additional_info": {"music": {"/old.mp3": {"ton": "MI"}');
    await saveFileInfo(store, '/new.mp3', { bpm: '100.000' }, { queue });
    expect(host.text(`${SETTINGS}.broken-42`)).toBe('{"additional_info": {"music": {"/old.mp3": {"ton": "MI"}');
    expect(mirror()).toEqual({
      general: { lyrics_folder: '/lyrics', prompter_enabled: true, prompter_speed: 1.5 },
      additional_info: {
        lyrics: { '/old.txt': { kategori: 'X' } },
        music: { '/old.mp3': { ton: 'MI' }, '/new.mp3': { bpm: '100.000' } },
      },
    });
  });
});
