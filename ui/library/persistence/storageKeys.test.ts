import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';

import { DEFAULT_SETTINGS } from '../../settings/settingsRecord';
import {
  DESKTOP_STORAGE_KEYS,
  FILE_INFOS_KEY,
  INITIAL_SYNC_KEY,
  LINK_MAP_KEY,
  LYRICS_PATH_KEY,
  SETTINGS_KEY,
  SORT_ORDERS_KEY,
  isInitialSyncDone,
  loadStoredFileInfos,
  loadStoredLinkMap,
  loadStoredRoot,
  loadStoredSettings,
  loadStoredSortOrders,
  markInitialSyncDone,
  storeSortOrders,
} from './storageKeys';

let warn: MockInstance<typeof console.warn>;
let error: MockInstance<typeof console.error>;

beforeEach(() => {
  localStorage.clear();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  error = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

const slot = { name: 'Def', path: '/s/def.wav', volume: 70, loop: true };

it('names the ten keys of the desktop layout', () => {
  expect(DESKTOP_STORAGE_KEYS).toEqual([
    'lyricsPath', 'infraPath', 'lyrova-settings', 'lyrova-file-infos', 'lyrova-infra-lyrics-map',
    'lyrova-sort-orders', 'lyrova-extra-sounds', 'lyrova-lang', 'lyrova-initial-roaming-sync-v1',
    'lyrova-show-help-on-startup',
  ]);
});

describe('shape checks on load', () => {
  type Row = [string, string, string | null, () => unknown, unknown, { warns: number; errors: number }];
  const rows: Row[] = [
    // name, key, stored text, loader, result, logged
    ['file infos: absent', FILE_INFOS_KEY, null, loadStoredFileInfos, null, { warns: 0, errors: 0 }],
    ['file infos: good', FILE_INFOS_KEY, '{"/a.mp3":{"bpm":"90.000","bass":2},"/b.txt":{}}', loadStoredFileInfos,
      { '/a.mp3': { bpm: '90.000', bass: 2 }, '/b.txt': {} }, { warns: 0, errors: 0 }],
    ['file infos: does not parse', FILE_INFOS_KEY, '{"/a.mp3":', loadStoredFileInfos, null, { warns: 0, errors: 1 }],
    ['file infos: a list', FILE_INFOS_KEY, '[{"ton":"LA"}]', loadStoredFileInfos, null, { warns: 1, errors: 0 }],
    ['file infos: one bad record, one bad field', FILE_INFOS_KEY,
      '{"/a.mp3":"LA","/b.mp3":{"ton":"LA","bpm":120,"volumeGain":"1"},"/c.mp3":{"future":[1]}}', loadStoredFileInfos,
      { '/b.mp3': { ton: 'LA' }, '/c.mp3': { future: [1] } }, { warns: 3, errors: 0 }],
    ['file infos: own set of the wrong shape', FILE_INFOS_KEY,
      `{"/a.mp3":{"ton":"DO","extraSounds":[${JSON.stringify(slot)},{"name":"x"}]}}`, loadStoredFileInfos,
      { '/a.mp3': { ton: 'DO', extraSounds: [slot, { name: 'x' }] } }, { warns: 1, errors: 0 }],
    ['file infos: own set exactly as stored', FILE_INFOS_KEY,
      `{"/a.mp3":{"extraSounds":[${JSON.stringify({ ...slot, bpmSync: false, originalBpm: 'x' })}]}}`, loadStoredFileInfos,
      { '/a.mp3': { extraSounds: [{ ...slot, bpmSync: false }] } }, { warns: 1, errors: 0 }],
    ['links: good', LINK_MAP_KEY, '{"/s/a.mp3":"/l/a.txt"}', loadStoredLinkMap, { '/s/a.mp3': '/l/a.txt' }, { warns: 0, errors: 0 }],
    ['links: one entry no text', LINK_MAP_KEY, '{"/s/a.mp3":"/l/a.txt","/s/b.mp3":7}', loadStoredLinkMap,
      { '/s/a.mp3': '/l/a.txt' }, { warns: 1, errors: 0 }],
    ['links: a text', LINK_MAP_KEY, '"x"', loadStoredLinkMap, null, { warns: 1, errors: 0 }],
    ['links: does not parse', LINK_MAP_KEY, '{', loadStoredLinkMap, null, { warns: 0, errors: 1 }],
    ['sort orders: good', SORT_ORDERS_KEY, '{"root":["/b","/a"]}', loadStoredSortOrders, { root: ['/b', '/a'] }, { warns: 0, errors: 0 }],
    ['sort orders: empty', SORT_ORDERS_KEY, '{}', loadStoredSortOrders, {}, { warns: 0, errors: 0 }],
    ['sort orders: bad entry', SORT_ORDERS_KEY, '{"root":["/a",3],"/f":["/f/x"]}', loadStoredSortOrders,
      { '/f': ['/f/x'] }, { warns: 1, errors: 0 }],
    ['sort orders: null', SORT_ORDERS_KEY, 'null', loadStoredSortOrders, null, { warns: 1, errors: 0 }],
    ['sync flag: "true"', INITIAL_SYNC_KEY, 'true', isInitialSyncDone, true, { warns: 0, errors: 0 }],
    ['sync flag: absent', INITIAL_SYNC_KEY, null, isInitialSyncDone, false, { warns: 0, errors: 0 }],
    ['sync flag: "1"', INITIAL_SYNC_KEY, '1', isInitialSyncDone, false, { warns: 1, errors: 0 }],
    ['root: set', LYRICS_PATH_KEY, 'C:\\Sözler', () => loadStoredRoot(LYRICS_PATH_KEY), 'C:\\Sözler', { warns: 0, errors: 0 }],
    ['root: empty', LYRICS_PATH_KEY, '', () => loadStoredRoot(LYRICS_PATH_KEY), null, { warns: 0, errors: 0 }],
  ];
  it.each(rows)('%s', (_name, key, text, load, expected, logged) => {
    if (text !== null) localStorage.setItem(key, text);
    expect(load()).toEqual(expected);
    expect(warn).toHaveBeenCalledTimes(logged.warns);
    expect(error).toHaveBeenCalledTimes(logged.errors);
  });

  it('logs a parse failure with the text of its value', () => {
    localStorage.setItem(LINK_MAP_KEY, '{');
    localStorage.setItem(SORT_ORDERS_KEY, '{');
    localStorage.setItem(FILE_INFOS_KEY, '{');
    loadStoredLinkMap();
    loadStoredSortOrders();
    loadStoredFileInfos();
    expect(error.mock.calls.map((c) => c[0])).toEqual([
      'Failed to parse infra-lyrics map:', 'Failed to parse sort orders:', 'Failed to parse file infos:',
    ]);
  });
});

describe('settings', () => {
  it('are the defaults overlaid field by field, a wrong shape logged', () => {
    expect(loadStoredSettings()).toEqual(DEFAULT_SETTINGS);
    localStorage.setItem(SETTINGS_KEY, '{"prompterSpeed":3,"countdown":"no"}');
    expect(loadStoredSettings()).toEqual({ ...DEFAULT_SETTINGS, prompterSpeed: 3 });
    expect(warn).toHaveBeenCalledTimes(1);
    localStorage.setItem(SETTINGS_KEY, '[1]');
    expect(loadStoredSettings()).toEqual(DEFAULT_SETTINGS);
    expect(warn).toHaveBeenCalledTimes(2);
    localStorage.setItem(SETTINGS_KEY, '{');
    expect(loadStoredSettings('Failed to parse local settings:')).toEqual(DEFAULT_SETTINGS);
    expect(error).toHaveBeenCalledWith('Failed to parse local settings:', expect.anything());
  });
});

describe('writers', () => {
  it('never store an empty sort order', () => {
    expect(storeSortOrders({})).toBe(false);
    expect(localStorage.getItem(SORT_ORDERS_KEY)).toBeNull();
    expect(storeSortOrders({ root: ['/a'] })).toBe(true);
    expect(localStorage.getItem(SORT_ORDERS_KEY)).toBe('{"root":["/a"]}');
  });

  it('mark the sync with "true"', () => {
    markInitialSyncDone();
    expect(localStorage.getItem(INITIAL_SYNC_KEY)).toBe('true');
  });
});
