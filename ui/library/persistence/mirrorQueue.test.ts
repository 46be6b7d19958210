import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { setHostBridge } from '../../platform/host';
import { FakeHost } from '../../tests/fakeHost';
import { buildMirrorSettings, withMirrorFileInfo, withMirrorRoots, type MirrorState } from './mirrorCodec';
import { createMirrorQueue, localMirrorState, mirrorFolderPath, type MirrorQueue } from './mirrorQueue';
import { FILE_INFOS_KEY, INFRA_PATH_KEY, LYRICS_PATH_KEY, SETTINGS_KEY } from './storageKeys';

const FOLDER = '/home/u/AppData/Roaming/lyrova';
const SETTINGS = `${FOLDER}/settings.json`;
const LINKS = `${FOLDER}/lyrics_links.json`;

let host: FakeHost;
let queue: MirrorQueue;
let state: MirrorState;

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost({ home: '/home/u' });
  setHostBridge(host);
  state = { settings: null, lyricsPath: '/lyrics', infraPath: null, prompter: null, fileInfos: { '/a.mp3': { ton: 'LA' }, '/b.txt': { ton: 'DO' } } };
  queue = createMirrorQueue({ stateSource: () => state, now: () => 1700000000000 });
});
afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

const writes = () => host.calls.filter((c) => c.command === 'plugin:fs|write_text_file').length;
const json = (path: string) => JSON.parse(host.text(path) ?? 'null');

describe('updateMirrorSettings', () => {
  it('builds the path from the home folder', async () => {
    expect(await mirrorFolderPath()).toBe(FOLDER);
  });

  it('looks the folder up once while it is found, and each update costs its file\'s calls only', async () => {
    host.failWhen('plugin:path|resolve_directory', () => (host.calls.length === 1 ? 'no home yet' : null));
    await expect(queue.updateMirrorSettings((s) => withMirrorRoots(s, '/l', null))).rejects.toBe('no home yet');
    await queue.updateMirrorSettings((s) => withMirrorRoots(s, '/l', null));
    host.calls.length = 0;
    await queue.updateMirrorSettings((s) => withMirrorRoots(s, '/m', null));
    await queue.writeMirrorLinks('{}');
    expect(host.calls.map((c) => c.command)).toEqual([
      'plugin:fs|exists', 'plugin:fs|read_text_file', 'plugin:fs|write_text_file',
      'plugin:fs|exists', 'plugin:path|join', 'plugin:fs|write_text_file',
    ]);
    host.calls.length = 0;
    await queue.writeMirrorLinks('{}');
    expect(host.calls.map((c) => c.command)).toEqual(['plugin:fs|exists', 'plugin:fs|write_text_file']);
    expect(json(SETTINGS)).toEqual({ general: { lyrics_folder: '/m' } });
  });

  it('starts from an empty object when the file is missing, and writes 4-space JSON', async () => {
    host.addFolder(FOLDER);
    await queue.updateMirrorSettings((s) => withMirrorRoots(s, '/l', null));
    expect(host.text(SETTINGS)).toBe('{\n    "general": {\n        "lyrics_folder": "/l"\n    }\n}');
  });

  it('keeps every member it does not change', async () => {
    host.addFile(SETTINGS, '{"zeta":[1,{"b":2}],"general":{"theme":"x","lyrics_folder":"/old"},"additional_info":{"music":{"/m.mp3":{"ton":"SI"}}}}');
    await queue.updateMirrorSettings((s) => withMirrorFileInfo(s, '/n.mp3', { grup: 'G' }));
    expect(json(SETTINGS)).toEqual({
      zeta: [1, { b: 2 }],
      general: { theme: 'x', lyrics_folder: '/old' },
      additional_info: { music: { '/m.mp3': { ton: 'SI' }, '/n.mp3': { kategori: 'G' } }, lyrics: {} },
    });
  });

  it.each([
    ['settings', () => queue.updateMirrorSettings((s) => withMirrorRoots(s, '/l', null)), SETTINGS],
    ['links', () => queue.writeMirrorLinks('{"a":"b"}'), `${FOLDER}/lyrics_links.json`],
  ])('a first %s write makes the missing mirror folder with its parents', async (_what, write, file) => {
    expect(host.folders.has(FOLDER)).toBe(false);
    await write();
    expect(host.folders.has(FOLDER)).toBe(true);
    expect(host.text(file)).toBeTruthy();
  });

  it('fails without writing when the mirror folder cannot be made', async () => {
    host.failWhen('plugin:fs|mkdir', () => 'permission denied');
    await expect(queue.updateMirrorSettings((s) => withMirrorRoots(s, '/l', null))).rejects.toBeTruthy();
    expect(host.files.size).toBe(0);
  });

  it('fails without writing when the file cannot be read', async () => {
    host.addFile(SETTINGS, '{"general":{"lyrics_folder":"/keep"}}');
    host.failWhen('plugin:fs|read_text_file', () => 'permission denied');
    await expect(queue.updateMirrorSettings((s) => withMirrorRoots(s, '/l', null))).rejects.toBe('permission denied');
    expect(writes()).toBe(0);
    expect(host.text(SETTINGS)).toBe('{"general":{"lyrics_folder":"/keep"}}');
  });

  it('fails without writing when the file cannot even be looked at', async () => {
    host.addFile(SETTINGS, '{}');
    host.failWhen('plugin:fs|exists', () => 'denied');
    await expect(queue.updateMirrorSettings(() => {})).rejects.toBe('denied');
    expect(writes()).toBe(0);
  });

  it('copies a file that does not parse aside, then rebuilds it from the whole state', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const broken = '{"general": {"lyrics_folder": "/l"}, "additional_info": {"music": {"/a.mp3": {"ton": "LA"';
    host.addFile(SETTINGS, broken);
    await queue.updateMirrorSettings((s) => withMirrorFileInfo(s, '/c.mp3', { ton: 'MI' }));
    expect(host.text(`${SETTINGS}.broken-1700000000000`)).toBe(broken);
    expect(json(SETTINGS)).toEqual({
      general: { lyrics_folder: '/lyrics' },
      additional_info: { lyrics: { '/b.txt': { ton: 'DO' } }, music: { '/a.mp3': { ton: 'LA' }, '/c.mp3': { ton: 'MI' } } },
    });
    expect(warn).toHaveBeenCalled();
  });

  it('treats JSON of the wrong shape like a file that does not parse', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    host.addFile(SETTINGS, '[1,2]');
    host.addFile(`${SETTINGS}.broken-1700000000000`, 'an older copy');
    await queue.updateMirrorSettings(() => {});
    expect(host.text(`${SETTINGS}.broken-1700000000000`)).toBe('an older copy');
    expect(host.text(`${SETTINGS}.broken-1700000000000-1`)).toBe('[1,2]');
    expect(json(SETTINGS)).toEqual(buildMirrorSettings(state));
  });

  it('writes nothing when the copy aside fails', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    host.addFile(SETTINGS, '{');
    host.failWhen('plugin:fs|write_text_file', () => 'disk full');
    await expect(queue.updateMirrorSettings(() => {})).rejects.toBe('disk full');
    expect(host.text(SETTINGS)).toBe('{');
  });

  it('writes nothing when the change throws', async () => {
    host.addFile(SETTINGS, '{"a":1}');
    await expect(queue.updateMirrorSettings(() => { throw new Error('bad backup'); })).rejects.toThrow('bad backup');
    expect(writes()).toBe(0);
  });

  it('may answer a new object instead of changing the one read', async () => {
    host.addFile(SETTINGS, '{"a":1}');
    await queue.updateMirrorSettings(() => ({ b: 2 }));
    expect(json(SETTINGS)).toEqual({ b: 2 });
  });
});

describe('the queue', () => {
  it('goes on after a failure', async () => {
    host.addFile(SETTINGS, '{}');
    let failOnce = true;
    host.failWhen('plugin:fs|read_text_file', () => (failOnce ? ((failOnce = false), 'busy') : null));
    const first = queue.updateMirrorSettings((s) => withMirrorFileInfo(s, '/a.mp3', { ton: 'LA' }));
    const second = queue.updateMirrorSettings((s) => withMirrorFileInfo(s, '/b.mp3', { ton: 'SI' }));
    await expect(first).rejects.toBe('busy');
    await expect(second).resolves.toBeUndefined();
    expect(json(SETTINGS)).toEqual({ additional_info: { lyrics: {}, music: { '/b.mp3': { ton: 'SI' } } } });
  });

  it('keeps every update when the host answers the first one last', async () => {
    host.addFile(SETTINGS, '{}');
    let reads = 0;
    host.delay('plugin:fs|read_text_file', () => (reads++ === 0 ? 40 : 0));
    host.delay('plugin:fs|write_text_file', () => (reads === 1 ? 30 : 0));
    await Promise.all([
      queue.updateMirrorSettings((s) => withMirrorFileInfo(s, '/a.mp3', { ton: 'LA' })),
      queue.updateMirrorSettings((s) => withMirrorFileInfo(s, '/b.mp3', { ton: 'SI' })),
      queue.updateMirrorSettings((s) => withMirrorRoots(s, '/l', '/m')),
    ]);
    expect(json(SETTINGS)).toEqual({
      additional_info: { lyrics: {}, music: { '/a.mp3': { ton: 'LA' }, '/b.mp3': { ton: 'SI' } } },
      general: { lyrics_folder: '/l', music_folder: '/m' },
    });
  });

  it('runs link writes and settings updates in the order they were made', async () => {
    host.addFolder(FOLDER);
    let linkWrites = 0;
    host.delay('plugin:fs|write_text_file', (a) => (a && linkWrites++ === 0 ? 50 : 0));
    const order: string[] = [];
    await Promise.all([
      queue.writeMirrorLinks('{"/s/a.mp3":"/l/a.txt"}').then(() => order.push('links 1')),
      queue.updateMirrorSettings(() => ({ n: 1 })).then(() => order.push('settings')),
      queue.writeMirrorLinks('{\n    "/s/b.mp3": "/l/b.txt"\n}').then(() => order.push('links 2')),
    ]);
    expect(order).toEqual(['links 1', 'settings', 'links 2']);
    expect(host.text(LINKS)).toBe('{\n    "/s/b.mp3": "/l/b.txt"\n}');
  });

  it('reads a file only after the writes queued before it', async () => {
    host.addFolder(FOLDER);
    host.delay('plugin:fs|write_text_file', 20);
    void queue.writeMirrorLinks('{"a":"b"}');
    expect(await queue.readMirrorFile('lyrics_links.json')).toEqual({ kind: 'text', text: '{"a":"b"}' });
    expect(await queue.readMirrorFile('settings.json')).toEqual({ kind: 'missing' });
  });

  it('reports a link write that fails as a failure', async () => {
    host.failWhen('plugin:fs|write_text_file', () => 'disk full');
    await expect(queue.writeMirrorLinks('{}')).rejects.toBeTruthy();
    await queue.idle();
  });
});

describe('the state a broken file is rebuilt from', () => {
  it('comes from local storage, or from the given file infos', () => {
    localStorage.setItem(LYRICS_PATH_KEY, 'C:\\Sözler');
    localStorage.setItem(INFRA_PATH_KEY, '');
    localStorage.setItem(SETTINGS_KEY, '{"prompterEnabled":false,"listFontSize":20}');
    localStorage.setItem(FILE_INFOS_KEY, '{"/a.mp3":{"ton":"LA"}}');
    expect(localMirrorState()).toEqual({
      settings: { prompterEnabled: false, listFontSize: 20 },
      lyricsPath: 'C:\\Sözler',
      infraPath: null,
      prompter: { prompterEnabled: false, prompterSpeed: 1.5 },
      fileInfos: { '/a.mp3': { ton: 'LA' } },
    });
    expect(localMirrorState({ '/b.mp3': {} }).fileInfos).toEqual({ '/b.mp3': {} });
  });
});
