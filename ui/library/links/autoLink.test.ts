import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';

import { translationsFor } from '../../i18n/translations';
import { setHostBridge } from '../../platform/host';
import { FakeHost } from '../../tests/fakeHost';
import { INFRA_PATH_KEY, LINK_MAP_KEY, LYRICS_PATH_KEY, type LinkMap } from '../persistence/storageKeys';
import {
  autoLinkWalk, lyricsByLinkKey, relinkNameTable, relinkWalk, runAutoLink, runStartupRelink, walkLibraryFiles,
  type AutoLinkRun,
} from './autoLink';

const MIRROR = '/home/user/AppData/Roaming/lyrova';
const LINKS_FILE = `${MIRROR}/lyrics_links.json`;
const en = translationsFor('en', 'desktop');
const tr = translationsFor('tr', 'desktop');

let host: FakeHost;
let warn: MockInstance<typeof console.warn>;
let error: MockInstance<typeof console.error>;

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  host.addFolder(MIRROR);
  setHostBridge(host);
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  error = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

const writes = () => host.calls.filter((c) => c.command === 'plugin:fs|write_text_file');
const messages = () => host.dialogs.filter((d) => d.command === 'message').map((d) => d.args.message);

function files(...paths: string[]) {
  for (const p of paths) host.addFile(p, '');
}

describe('walkLibraryFiles', () => {
  it('visits every file depth-first in listing order, dot names included, with "/" paths', async () => {
    files('/L/B/b1.txt', '/L/top.txt', '/L/A/deep/d.txt', '/L/.hidden/h.txt', '/L/.x.txt');
    const seen: string[] = [];
    await walkLibraryFiles('/L', (name, path) => seen.push(`${name}@${path}`));
    expect(seen).toEqual([
      'b1.txt@/L/B/b1.txt', 'd.txt@/L/A/deep/d.txt', 'h.txt@/L/.hidden/h.txt', 'top.txt@/L/top.txt', '.x.txt@/L/.x.txt',
    ]);
  });

  it('reads one folder at a time', async () => {
    files('/L/A/a.txt', '/L/B/b.txt', '/L/C/c.txt');
    host.delay('plugin:fs|read_dir', 5);
    let inFlight = 0;
    let most = 0;
    const original = host.invoke.bind(host);
    host.invoke = async (command, args, options) => {
      if (command !== 'plugin:fs|read_dir') return original(command, args, options);
      most = Math.max(most, ++inFlight);
      try { return await original(command, args, options); } finally { inFlight--; }
    };
    await walkLibraryFiles('/L', () => {});
    expect(most).toBe(1);
  });

  it('skips a sub-folder that cannot be listed and goes on with the next entry', async () => {
    files('/L/A/a.txt', '/L/B/b.txt', '/L/z.txt');
    host.failWhen('plugin:fs|read_dir', (a) => (a.path === '/L/A' ? 'denied' : null));
    const seen: string[] = [];
    await walkLibraryFiles('/L', (_n, path) => seen.push(path));
    expect(seen).toEqual(['/L/B/b.txt', '/L/z.txt']);
    expect(warn).toHaveBeenCalledWith('Skipping folder that cannot be listed /L/A:', 'denied');
  });

  it('fails when the root cannot be listed', async () => {
    await expect(walkLibraryFiles('/nowhere', () => {})).rejects.toBeTruthy();
  });

  it('does not follow a link to a folder', async () => {
    files('/L/a.txt');
    const original = host.invoke.bind(host);
    host.invoke = async (command, args, options) => {
      const answer = await original(command, args, options);
      if (command === 'plugin:fs|read_dir' && (args as { path: string }).path === '/L') {
        return [...(answer as object[]), { name: 'loop', isDirectory: true, isFile: false, isSymlink: true }];
      }
      return answer;
    };
    const seen: string[] = [];
    await walkLibraryFiles('/L', (_n, path) => seen.push(path));
    expect(seen).toEqual(['/L/a.txt']);
    expect(host.calls.filter((c) => c.command === 'plugin:fs|read_dir').map((c) => c.args.path)).toEqual(['/L']);
  });
});

describe('autoLinkWalk', () => {
  it('links every song whose key has a lyrics file and counts them', async () => {
    files(
      '/L/01 - Gül Pembe.txt', '/L/Işık.TXT', '/L/notes.md', '/L/sub/Kara Sevda.txt',
      '/S/Gül Pembe.mp3', '/S/A/gul pembe copy 2.FLAC', '/S/Isik.wav', '/S/B/kara sevda - Kopya.ogg',
      '/S/Other.mp3', '/S/Gül Pembe.txt', '/S/notes.md',
    );
    const result = await autoLinkWalk({ lyricsRoot: '/L', songsRoot: '/S' }, {});
    expect(result.count).toBe(4);
    expect(result.links).toEqual({
      '/S/Gül Pembe.mp3': '/L/01 - Gül Pembe.txt',
      '/S/A/gul pembe copy 2.FLAC': '/L/01 - Gül Pembe.txt',
      '/S/Isik.wav': '/L/Işık.TXT',
      '/S/B/kara sevda - Kopya.ogg': '/L/sub/Kara Sevda.txt',
    });
    expect(result.map).toEqual(result.links);
  });

  it('takes the lyrics file met first in the walk for a key found twice', async () => {
    // Listing order, not name order: B is listed before A here.
    files('/L/B/Song.txt', '/L/A/song.txt', '/S/Song.mp3', '/S/X/SONG.wav');
    const table = await lyricsByLinkKey('/L');
    expect(table.get('song')).toBe('/L/B/Song.txt');
    const result = await autoLinkWalk({ lyricsRoot: '/L', songsRoot: '/S' }, {});
    expect(result.links).toEqual({ '/S/Song.mp3': '/L/B/Song.txt', '/S/X/SONG.wav': '/L/B/Song.txt' });
  });

  it('replaces a link to another lyrics file and counts it, and leaves an exact link alone', async () => {
    files('/L/Song.txt', '/L/Other.txt', '/S/Song.mp3', '/S/Other.mp3');
    const current: LinkMap = { '/S/Song.mp3': '/L/elsewhere/Song.txt', '/S/Other.mp3': '/L/Other.txt', '/S/gone.mp3': '/L/x.txt' };
    const result = await autoLinkWalk({ lyricsRoot: '/L', songsRoot: '/S' }, current);
    expect(result.count).toBe(1);
    expect(result.links).toEqual({ '/S/Song.mp3': '/L/Song.txt' });
    expect(result.map).toEqual({ '/S/Song.mp3': '/L/Song.txt', '/S/Other.mp3': '/L/Other.txt', '/S/gone.mp3': '/L/x.txt' });
    expect(current['/S/Song.mp3']).toBe('/L/elsewhere/Song.txt');
  });

  it('never matches names whose key is empty', async () => {
    files('/L/123.txt', '/L/Песня.txt', '/L/(!).txt', '/S/456.mp3', '/S/Песня.mp3', '/S/---.wav');
    const result = await autoLinkWalk({ lyricsRoot: '/L', songsRoot: '/S' }, {});
    expect(result.count).toBe(0);
    expect(result.links).toEqual({});
  });

  it('reads the lyrics library before the songs library', async () => {
    files('/L/a.txt', '/S/a.mp3');
    await autoLinkWalk({ lyricsRoot: '/L', songsRoot: '/S' }, {});
    expect(host.calls.filter((c) => c.command === 'plugin:fs|read_dir').map((c) => c.args.path)).toEqual(['/L', '/S']);
  });
});

describe('runAutoLink', () => {
  function run(over: Partial<AutoLinkRun> = {}) {
    let map: LinkMap = {};
    const busy: boolean[] = [];
    const status: (string | null)[] = [];
    const setInfraLyricsMap = vi.fn((m: LinkMap) => { map = m; });
    const deps: AutoLinkRun = {
      translations: en,
      getLinkMap: () => map,
      setInfraLyricsMap,
      setIsAutoLinking: (v) => busy.push(v),
      setAutoLinkStatus: (s) => status.push(s),
      ...over,
    };
    return { deps, busy, status, setInfraLyricsMap, map: () => map };
  }

  function roots() {
    localStorage.setItem(LYRICS_PATH_KEY, '/L');
    localStorage.setItem(INFRA_PATH_KEY, '/S');
  }

  it('stores the new links everywhere and shows how many', async () => {
    roots();
    files('/L/A.txt', '/L/B.txt', '/S/a.mp3', '/S/b.mp3', '/S/c.mp3');
    const r = run();
    expect(await runAutoLink(r.deps)).toEqual({ kind: 'linked', count: 2 });
    const expected = { '/S/a.mp3': '/L/A.txt', '/S/b.mp3': '/L/B.txt' };
    expect(r.setInfraLyricsMap).toHaveBeenCalledWith(expected);
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe(JSON.stringify(expected));
    expect(host.text(LINKS_FILE)).toBe(JSON.stringify(expected, null, 4));
    expect(messages()).toEqual(['Auto-matching completed: 2 new links established.']);
    expect(r.busy).toEqual([true, false]);
    expect(r.status).toEqual(['Matching songs and lyrics...', null]);
  });

  it('writes the count into the Turkish text', async () => {
    roots();
    files('/L/A.txt', '/S/a.mp3');
    await runAutoLink(run({ translations: tr }).deps);
    expect(messages()).toEqual(['Otomatik eşleştirme tamamlandı: 1 yeni bağ kuruldu.']);
  });

  it('uses the roots it is given over the stored ones', async () => {
    files('/L2/A.txt', '/S2/a.mp3');
    const r = run({ roots: { lyricsPath: '/L2', infraPath: '/S2' } });
    expect(await runAutoLink(r.deps)).toEqual({ kind: 'linked', count: 1 });
    expect(r.map()).toEqual({ '/S2/a.mp3': '/L2/A.txt' });
  });

  it('keeps a link made while it walked', async () => {
    roots();
    files('/L/A.txt', '/S/a.mp3');
    let map: LinkMap = {};
    host.delay('plugin:fs|read_dir', 5);
    const r = run({ getLinkMap: () => map, setInfraLyricsMap: (m) => { map = m; } });
    const running = runAutoLink(r.deps);
    map = { '/S/other.mp3': '/L/by-hand.txt' };
    await running;
    expect(map).toEqual({ '/S/other.mp3': '/L/by-hand.txt', '/S/a.mp3': '/L/A.txt' });
  });

  it('says so and writes nothing when every song already has its link', async () => {
    roots();
    files('/L/A.txt', '/S/a.mp3');
    const r = run({ getLinkMap: () => ({ '/S/a.mp3': '/L/A.txt' }) });
    expect(await runAutoLink(r.deps)).toEqual({ kind: 'no-match' });
    expect(messages()).toEqual(['No new matches found.']);
    expect(r.setInfraLyricsMap).not.toHaveBeenCalled();
    expect(localStorage.getItem(LINK_MAP_KEY)).toBeNull();
    expect(writes()).toHaveLength(0);
    expect(r.busy).toEqual([true, false]);
  });

  it.each([
    ['no root', null, null],
    ['no songs root', '/L', null],
    ['no lyrics root', null, '/S'],
    ['an empty songs root', '/L', ''],
  ])('with %s shows its message and changes nothing', async (_what, lyrics, songs) => {
    if (lyrics !== null) localStorage.setItem(LYRICS_PATH_KEY, lyrics);
    if (songs !== null) localStorage.setItem(INFRA_PATH_KEY, songs);
    const r = run();
    expect(await runAutoLink(r.deps)).toEqual({ kind: 'missing-root' });
    expect(messages()).toEqual(['Please select a lyrics folder first.']);
    expect(r.busy).toEqual([]);
    expect(host.calls.filter((c) => c.command === 'plugin:fs|read_dir')).toHaveLength(0);
  });

  it('falls back to its own texts where the table has none', async () => {
    const r = run({ translations: {} });
    await runAutoLink(r.deps);
    roots();
    host.addFolder('/L').addFolder('/S');
    await runAutoLink(r.deps);
    expect(messages()).toEqual(['Lütfen önce Sözler ve Şarkılar klasörlerini seçin.', 'Eşleşen dosya bulunamadı.']);
    expect(r.status).toEqual(['...', null]);
  });

  it('logs any other failure, shows no message and clears the busy state', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, '/missing');
    localStorage.setItem(INFRA_PATH_KEY, '/S');
    const r = run();
    const outcome = await runAutoLink(r.deps);
    expect(outcome.kind).toBe('failed');
    expect(error).toHaveBeenCalledWith('Auto link failed:', expect.anything());
    expect(messages()).toEqual([]);
    expect(r.busy).toEqual([true, false]);
    expect(r.status).toEqual(['Matching songs and lyrics...', null]);
  });

  it('keeps the state and local storage when the mirror write fails, silently', async () => {
    roots();
    files('/L/A.txt', '/S/a.mp3');
    host.failWhen('plugin:fs|write_text_file', () => 'disk full');
    const r = run();
    expect(await runAutoLink(r.deps)).toEqual({ kind: 'linked', count: 1 });
    expect(r.map()).toEqual({ '/S/a.mp3': '/L/A.txt' });
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe('{"/S/a.mp3":"/L/A.txt"}');
    expect(error).not.toHaveBeenCalled();
    expect(messages()).toEqual(['Auto-matching completed: 1 new links established.']);
  });
});

describe('relinkNameTable', () => {
  it('keys each linked song by its file name, the later link winning', () => {
    const table = relinkNameTable({
      '/S/A/Song.mp3': '/L/first.txt',
      'C:\\S\\B\\01 - song.wav': '/L/second.txt',
      '/S/Other.mp3': '/L/other.txt',
    });
    expect([...table]).toEqual([['song', '/L/second.txt'], ['other', '/L/other.txt']]);
  });

  it('takes nothing from a song path without an extension or with an empty key', () => {
    expect(relinkNameTable({ '/S/Song': '/L/a.txt', '/S/a.b/Song': '/L/b.txt', '/S/123.mp3': '/L/c.txt', '/S/Песня.mp3': '/L/d.txt' }).size).toBe(0);
  });
});

describe('relinkWalk', () => {
  it('gives a new copy of a linked song the same lyrics', async () => {
    files('/S/A/Song.mp3', '/S/B/Song - Kopya.mp3', '/S/C/01 - song.flac', '/S/D/Other.mp3');
    const current = { '/S/A/Song.mp3': '/L/Song.txt' };
    const result = await relinkWalk('/S', current);
    expect(result.count).toBe(2);
    expect(result.links).toEqual({ '/S/B/Song - Kopya.mp3': '/L/Song.txt', '/S/C/01 - song.flac': '/L/Song.txt' });
    expect(result.map).toEqual({ ...current, ...result.links });
  });

  it('never replaces a link, even between two linked songs of one key', async () => {
    files('/S/A/Song.mp3', '/S/B/Song.mp3', '/S/C/Song.mp3');
    const current = { '/S/A/Song.mp3': '/L/one.txt', '/S/B/Song.mp3': '/L/two.txt' };
    const result = await relinkWalk('/S', current);
    expect(result.links).toEqual({ '/S/C/Song.mp3': '/L/two.txt' });
    expect(result.map['/S/A/Song.mp3']).toBe('/L/one.txt');
    expect(result.map['/S/B/Song.mp3']).toBe('/L/two.txt');
  });

  it('never matches a song whose key is empty', async () => {
    files('/S/123.mp3', '/S/456.mp3', '/S/Песня.mp3', '/S/Другая.mp3');
    const result = await relinkWalk('/S', { '/S/123.mp3': '/L/a.txt', '/S/Песня.mp3': '/L/b.txt' });
    expect(result.count).toBe(0);
  });

  it('reads nothing with an empty map', async () => {
    files('/S/a.mp3');
    expect((await relinkWalk('/S', {})).count).toBe(0);
    expect(host.calls).toHaveLength(0);
  });
});

describe('runStartupRelink', () => {
  it('stores the map with the added links', async () => {
    localStorage.setItem(INFRA_PATH_KEY, '/S');
    files('/S/A/Song.mp3', '/S/B/Song.mp3');
    let map: LinkMap = { '/S/A/Song.mp3': '/L/Song.txt' };
    const added = await runStartupRelink({ getLinkMap: () => map, setInfraLyricsMap: (m) => { map = m; } });
    expect(added).toBe(1);
    const expected = { '/S/A/Song.mp3': '/L/Song.txt', '/S/B/Song.mp3': '/L/Song.txt' };
    expect(map).toEqual(expected);
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe(JSON.stringify(expected));
    expect(host.text(LINKS_FILE)).toBe(JSON.stringify(expected, null, 4));
  });

  it('does nothing without a songs root', async () => {
    const set = vi.fn();
    expect(await runStartupRelink({ getLinkMap: () => ({ '/S/a.mp3': '/L/a.txt' }), setInfraLyricsMap: set })).toBe(0);
    expect(await runStartupRelink({ songsRoot: '', getLinkMap: () => ({ '/S/a.mp3': '/L/a.txt' }), setInfraLyricsMap: set })).toBe(0);
    expect(set).not.toHaveBeenCalled();
    expect(host.calls).toHaveLength(0);
  });

  it('writes nothing when it finds nothing to add', async () => {
    files('/S/Song.mp3', '/S/Other.mp3');
    const set = vi.fn();
    expect(await runStartupRelink({ songsRoot: '/S', getLinkMap: () => ({ '/S/Song.mp3': '/L/Song.txt' }), setInfraLyricsMap: set })).toBe(0);
    expect(set).not.toHaveBeenCalled();
    expect(localStorage.getItem(LINK_MAP_KEY)).toBeNull();
    expect(writes()).toHaveLength(0);
  });

  it('leaves a link made while it walked as it is', async () => {
    files('/S/A/Song.mp3', '/S/B/Song.mp3', '/S/C/Song.mp3');
    host.delay('plugin:fs|read_dir', 5);
    let map: LinkMap = { '/S/A/Song.mp3': '/L/Song.txt' };
    const running = runStartupRelink({ songsRoot: '/S', getLinkMap: () => map, setInfraLyricsMap: (m) => { map = m; } });
    map = { ...map, '/S/B/Song.mp3': '/L/by-hand.txt', '/S/X/x.mp3': '/L/x.txt' };
    expect(await running).toBe(1);
    expect(map).toEqual({
      '/S/A/Song.mp3': '/L/Song.txt', '/S/B/Song.mp3': '/L/by-hand.txt', '/S/X/x.mp3': '/L/x.txt', '/S/C/Song.mp3': '/L/Song.txt',
    });
  });

  it('logs an unreadable songs root and changes nothing', async () => {
    const set = vi.fn();
    expect(await runStartupRelink({ songsRoot: '/gone', getLinkMap: () => ({ '/S/a.mp3': '/L/a.txt' }), setInfraLyricsMap: set })).toBe(0);
    expect(set).not.toHaveBeenCalled();
    expect(error).toHaveBeenCalledWith('Start-up relink failed:', expect.anything());
  });

  it('is silent when the mirror write fails', async () => {
    files('/S/A/Song.mp3', '/S/B/Song.mp3');
    host.failWhen('plugin:fs|write_text_file', () => 'disk full');
    let map: LinkMap = { '/S/A/Song.mp3': '/L/Song.txt' };
    expect(await runStartupRelink({ songsRoot: '/S', getLinkMap: () => map, setInfraLyricsMap: (m) => { map = m; } })).toBe(1);
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe(JSON.stringify(map));
    expect(error).not.toHaveBeenCalled();
  });
});
