import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';

import { DEFAULT_SETTINGS } from '../../settings/settingsRecord';
import { setHostBridge } from '../../platform/host';
import { FakeHost } from '../../tests/fakeHost';
import { createMirrorQueue, type MirrorQueue } from './mirrorQueue';
import { runInitialSync, runStartupLoad, type StartupLoadResult } from './startupLoad';
import {
  FILE_INFOS_KEY,
  INFRA_PATH_KEY,
  INITIAL_SYNC_KEY,
  LINK_MAP_KEY,
  LYRICS_PATH_KEY,
  SETTINGS_KEY,
  SORT_ORDERS_KEY,
} from './storageKeys';

const FOLDER = '/home/u/AppData/Roaming/lyrova';
const SETTINGS = `${FOLDER}/settings.json`;
const LINKS = `${FOLDER}/lyrics_links.json`;

let host: FakeHost;
let queue: MirrorQueue;
let warn: MockInstance<typeof console.warn>;
let error: MockInstance<typeof console.error>;

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost({ home: '/home/u' });
  setHostBridge(host);
  queue = createMirrorQueue({ now: () => 7 });
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  error = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

const store = (entries: Record<string, string>) => {
  for (const [k, v] of Object.entries(entries)) localStorage.setItem(k, v);
};
const json = (path: string) => JSON.parse(host.text(path) ?? 'null');
const logged = (spy: MockInstance<typeof console.error>) => spy.mock.calls.map((c) => c[0]);

describe('the one-time sync', () => {
  it('on a fresh installation writes only the flag and creates no folder', async () => {
    const result = await runStartupLoad({ queue });
    expect(localStorage.getItem(INITIAL_SYNC_KEY)).toBe('true');
    expect(localStorage.length).toBe(1);
    expect(host.folders.has(FOLDER)).toBe(false);
    expect(result).toEqual<StartupLoadResult>({
      infraLyricsMap: {}, fileInfos: {}, settings: { ...DEFAULT_SETTINGS }, sortOrders: {},
      lyricsPath: null, infraPath: null,
    });
  });

  it('copies nothing when local storage holds only the roots', async () => {
    store({ [LYRICS_PATH_KEY]: '/l', [INFRA_PATH_KEY]: '/m' });
    await runInitialSync({ queue });
    expect(host.folders.has(FOLDER)).toBe(false);
    expect(localStorage.getItem(INITIAL_SYNC_KEY)).toBe('true');
  });

  it('creates the folder and sorts file infos by extension, grup as kategori, links unchanged', async () => {
    const links = '{"C:\\\\s\\\\a.mp3":"C:\\\\l\\\\a.txt"}';
    store({
      [SETTINGS_KEY]: '{"listFontSize":20,"prompterEnabled":false}',
      [LINK_MAP_KEY]: links,
      [FILE_INFOS_KEY]: '{"/s/a.mp3":{"grup":"POP","bpm":"90.000"},"/l/B.TXT":{"ton":"LA"}}',
      [LYRICS_PATH_KEY]: 'C:\\l',
    });
    await runInitialSync({ queue });
    expect(host.text(LINKS)).toBe(links);
    expect(host.text(SETTINGS)).toBe(JSON.stringify({
      listFontSize: 20,
      prompterEnabled: false,
      general: { lyrics_folder: 'C:\\l' },
      additional_info: { lyrics: { '/l/B.TXT': { ton: 'LA' } }, music: { '/s/a.mp3': { bpm: '90.000', kategori: 'POP' } } },
    }, null, 4));
  });

  it('merges into files that already exist, their values winning', async () => {
    host.addFile(SETTINGS, JSON.stringify({
      listFontSize: 30,
      theme: 'kept',
      general: { lyrics_folder: '/mirror/l', prompter_speed: 3 },
      additional_info: { music: { '/s/a.mp3': { ton: 'SI' } } },
    }));
    host.addFile(LINKS, '{"/s/a.mp3":"/l/mirror.txt"}');
    store({
      [SETTINGS_KEY]: '{"listFontSize":20}',
      [LINK_MAP_KEY]: '{"/s/a.mp3":"/l/local.txt","/s/b.mp3":"/l/b.txt"}',
      [FILE_INFOS_KEY]: '{"/s/a.mp3":{"ton":"DO"},"/s/c.mp3":{"ton":"MI"}}',
      [LYRICS_PATH_KEY]: '/local/l',
      [INFRA_PATH_KEY]: '/local/m',
    });
    await runInitialSync({ queue });
    expect(json(SETTINGS)).toEqual({
      listFontSize: 30,
      theme: 'kept',
      general: { lyrics_folder: '/mirror/l', prompter_speed: 3, music_folder: '/local/m' },
      additional_info: { music: { '/s/a.mp3': { ton: 'SI' }, '/s/c.mp3': { ton: 'MI' } }, lyrics: {} },
    });
    expect(json(LINKS)).toEqual({ '/s/a.mp3': '/l/mirror.txt', '/s/b.mp3': '/l/b.txt' });
  });

  it('leaves files untouched when they already hold everything', async () => {
    host.addFile(SETTINGS, '{"general":{"lyrics_folder":"/l"}}');
    host.addFile(LINKS, '{"/s/a.mp3":"/l/a.txt"}');
    store({ [LINK_MAP_KEY]: '{"/s/a.mp3":"/l/other.txt"}', [LYRICS_PATH_KEY]: '/x' });
    await runInitialSync({ queue });
    expect(host.calls.filter((c) => c.command === 'plugin:fs|write_text_file')).toHaveLength(0);
  });

  it('keeps a file that does not parse aside before writing the stored state', async () => {
    host.addFile(SETTINGS, '{"general":');
    store({ [SETTINGS_KEY]: '{"countdown":false}' });
    await runInitialSync({ queue, now: () => 7 });
    expect(host.text(`${SETTINGS}.broken-7`)).toBe('{"general":');
    expect(json(SETTINGS)).toEqual({ countdown: false, general: {} });
  });

  it('writes nothing over a file it cannot read, logs and still sets the flag', async () => {
    host.addFile(SETTINGS, '{"precious":true}');
    host.failWhen('plugin:fs|read_text_file', () => 'locked');
    store({ [SETTINGS_KEY]: '{}' });
    await runInitialSync({ queue });
    expect(host.text(SETTINGS)).toBe('{"precious":true}');
    expect(error).toHaveBeenCalledWith('Initial migration failed:', 'locked');
    expect(localStorage.getItem(INITIAL_SYNC_KEY)).toBe('true');
  });

  it('stops at file infos that do not parse, after the links were written', async () => {
    store({ [LINK_MAP_KEY]: '{"/s":"/l"}', [FILE_INFOS_KEY]: '{"/a.mp3":' });
    await runInitialSync({ queue });
    expect(host.text(LINKS)).toBe('{"/s":"/l"}');
    expect(host.files.has(SETTINGS)).toBe(false);
    expect(logged(error)).toEqual(['Initial migration failed:']);
    expect(localStorage.getItem(INITIAL_SYNC_KEY)).toBe('true');
  });

  it('does not run again once the flag is set', async () => {
    store({ [INITIAL_SYNC_KEY]: 'true', [SETTINGS_KEY]: '{}' });
    await runInitialSync({ queue });
    expect(host.folders.has(FOLDER)).toBe(false);
  });
});

describe('the start-up load', () => {
  interface Case {
    name: string;
    mirror?: { settings?: string; links?: string };
    local: Record<string, string>;
    expect: Partial<StartupLoadResult>;
    // Local-storage texts afterwards.
    after?: Record<string, string | null>;
    errors?: string[];
  }
  const done = { [INITIAL_SYNC_KEY]: 'true' };
  const cases: Case[] = [
    {
      name: 'links: "lyrics_links.json" holding "{}" wins over stored links',
      mirror: { links: '{}' },
      local: { [LINK_MAP_KEY]: '{"/s/a.mp3":"/l/a.txt"}' },
      expect: { infraLyricsMap: {} },
      after: { [LINK_MAP_KEY]: '{}' },
    },
    {
      name: 'links: the mirror\'s back-slashes become "/" and are stored',
      mirror: { links: '{\n    "C:\\\\s\\\\a.mp3": "C:\\\\l\\\\a.txt"\n}' },
      local: {},
      expect: { infraLyricsMap: { 'C:/s/a.mp3': 'C:/l/a.txt' } },
      after: { [LINK_MAP_KEY]: '{"C:/s/a.mp3":"C:/l/a.txt"}' },
    },
    {
      name: 'links: no mirror file, stored back-slashes turned in memory only',
      local: { [LINK_MAP_KEY]: '{"C:\\\\s\\\\a.mp3":"C:\\\\l\\\\a.txt"}' },
      expect: { infraLyricsMap: { 'C:/s/a.mp3': 'C:/l/a.txt' } },
      after: { [LINK_MAP_KEY]: '{"C:\\\\s\\\\a.mp3":"C:\\\\l\\\\a.txt"}' },
    },
    {
      name: 'links: a mirror file that does not parse gives way to local storage',
      mirror: { links: '{"/s' },
      local: { [LINK_MAP_KEY]: '{"/s/a.mp3":"/l/a.txt"}' },
      expect: { infraLyricsMap: { '/s/a.mp3': '/l/a.txt' } },
    },
    {
      name: 'links: a mirror file that is not an object of texts gives way too',
      mirror: { links: '{"/s/a.mp3":["/l/a.txt"]}' },
      local: { [LINK_MAP_KEY]: '{"/s/b.mp3":"/l/b.txt"}' },
      expect: { infraLyricsMap: { '/s/b.mp3': '/l/b.txt' } },
    },
    {
      name: 'links: stored text that does not parse leaves the map empty',
      local: { [LINK_MAP_KEY]: '{' },
      expect: { infraLyricsMap: {} },
      errors: ['Failed to parse infra-lyrics map:'],
    },
    {
      name: 'roots: each from the mirror where it names one, else as stored',
      mirror: { settings: '{"general":{"lyrics_folder":"D:\\\\Sözler","music_folder":""}}' },
      local: { [LYRICS_PATH_KEY]: '/old/l', [INFRA_PATH_KEY]: '/old/m' },
      expect: { lyricsPath: 'D:\\Sözler', infraPath: '/old/m' },
      after: { [LYRICS_PATH_KEY]: 'D:\\Sözler', [INFRA_PATH_KEY]: '/old/m' },
    },
    {
      name: 'roots: a mirror that does not parse keeps the stored ones',
      mirror: { settings: '{"general":{"lyrics_folder":"/x"' },
      local: { [LYRICS_PATH_KEY]: '/old/l' },
      expect: { lyricsPath: '/old/l', infraPath: null },
    },
    {
      name: 'file infos: a mirror without entries leaves local storage as it is',
      mirror: { settings: '{"general":{},"additional_info":{"lyrics":{},"music":{}}}' },
      local: { [FILE_INFOS_KEY]: '{"/a.mp3":{"ton":"LA"}}' },
      expect: { fileInfos: { '/a.mp3': { ton: 'LA' } } },
      after: { [FILE_INFOS_KEY]: '{"/a.mp3":{"ton":"LA"}}' },
    },
    {
      name: 'file infos: the mirror wins path by path and stored-only records are kept',
      mirror: { settings: '{"additional_info":{"music":{"/x.mp3":{"kategori":"G","bpm":"80.000"},"/s/0.mp3":{"ton":"MI"}}}}' },
      local: {
        [FILE_INFOS_KEY]: JSON.stringify(Object.fromEntries(Array.from({ length: 3 }, (_, i) => [`/s/${i}.mp3`, { ton: 'DO' }]))),
      },
      expect: {
        fileInfos: { '/s/0.mp3': { ton: 'MI' }, '/s/1.mp3': { ton: 'DO' }, '/s/2.mp3': { ton: 'DO' }, '/x.mp3': { bpm: '80.000', grup: 'G' } },
      },
      after: { [FILE_INFOS_KEY]: '{"/s/0.mp3":{"ton":"MI"},"/s/1.mp3":{"ton":"DO"},"/s/2.mp3":{"ton":"DO"},"/x.mp3":{"bpm":"80.000","grup":"G"}}' },
    },
    {
      name: 'file infos: from local storage when the mirror does not parse',
      mirror: { settings: 'not json' },
      local: { [FILE_INFOS_KEY]: '{"/a.mp3":{"ton":"LA"}}' },
      expect: { fileInfos: { '/a.mp3': { ton: 'LA' } } },
    },
    {
      name: 'settings: from local storage even when the mirror holds others',
      mirror: { settings: '{"listFontSize":30,"general":{"prompter_speed":9}}' },
      local: { [SETTINGS_KEY]: '{"listFontSize":21}' },
      expect: { settings: { ...DEFAULT_SETTINGS, listFontSize: 21 } },
    },
    {
      name: 'settings: a stored text that does not parse, mirror read',
      mirror: { settings: '{}' },
      local: { [SETTINGS_KEY]: '{' },
      expect: { settings: { ...DEFAULT_SETTINGS } },
      errors: ['Failed to parse local settings:'],
    },
    {
      name: 'settings: a stored text that does not parse, no mirror',
      local: { [SETTINGS_KEY]: '{', [FILE_INFOS_KEY]: '[' },
      expect: { settings: { ...DEFAULT_SETTINGS }, fileInfos: {} },
      errors: ['Failed to parse settings:', 'Failed to parse file infos:'],
    },
    {
      name: 'sort orders: "{}" loads empty and nothing is written back',
      local: { [SORT_ORDERS_KEY]: '{}' },
      expect: { sortOrders: {} },
      after: { [SORT_ORDERS_KEY]: '{}' },
    },
    {
      name: 'sort orders from local storage only',
      mirror: { settings: '{"sortOrders":{"root":["/z"]}}' },
      local: { [SORT_ORDERS_KEY]: '{"root":["/b","/a"]}' },
      expect: { sortOrders: { root: ['/b', '/a'] } },
    },
  ];

  it.each(cases)('$name', async (c) => {
    store({ ...done, ...c.local });
    if (c.mirror?.settings !== undefined) host.addFile(SETTINGS, c.mirror.settings);
    if (c.mirror?.links !== undefined) host.addFile(LINKS, c.mirror.links);
    const result = await runStartupLoad({ queue });
    expect(result).toMatchObject(c.expect);
    for (const [key, value] of Object.entries(c.after ?? {})) expect(localStorage.getItem(key)).toBe(value);
    expect(logged(error)).toEqual(c.errors ?? []);
    // The load reads the mirror; it never writes it.
    expect(host.calls.filter((call) => call.command === 'plugin:fs|write_text_file')).toHaveLength(0);
  });

  it('falls back to local storage when the mirror files cannot be read', async () => {
    store({ ...done, [LINK_MAP_KEY]: '{"/s":"/l"}', [FILE_INFOS_KEY]: '{"/a.mp3":{}}', [LYRICS_PATH_KEY]: '/l' });
    host.addFile(SETTINGS, '{"general":{"lyrics_folder":"/mirror"},"additional_info":{"music":{"/m.mp3":{}}}}');
    host.addFile(LINKS, '{}');
    host.failWhen('plugin:fs|read_text_file', () => 'locked');
    const result = await runStartupLoad({ queue });
    expect(result).toMatchObject({ infraLyricsMap: { '/s': '/l' }, fileInfos: { '/a.mp3': {} }, lyricsPath: '/l' });
  });

  it('first runs the sync, then loads what it wrote', async () => {
    store({ [FILE_INFOS_KEY]: '{"/a.mp3":{"grup":"G"}}', [LINK_MAP_KEY]: '{"/s":"/l"}', [INFRA_PATH_KEY]: '/m' });
    const result = await runStartupLoad({ queue });
    expect(host.folders.has(FOLDER)).toBe(true);
    expect(result).toMatchObject({ infraLyricsMap: { '/s': '/l' }, fileInfos: { '/a.mp3': { grup: 'G' } }, infraPath: '/m' });
    expect(warn).not.toHaveBeenCalled();
  });

  it('waits for mirror writes queued before it', async () => {
    store(done);
    host.addFolder(FOLDER);
    host.delay('plugin:fs|write_text_file', 20);
    void queue.writeMirrorLinks('{"/s/a.mp3":"/l/a.txt"}');
    const result = await runStartupLoad({ queue });
    expect(result.infraLyricsMap).toEqual({ '/s/a.mp3': '/l/a.txt' });
  });
});
