import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';

import { setHostBridge } from '../../platform/host';
import { FakeHost } from '../../tests/fakeHost';
import { INFRA_PATH_KEY, LINK_MAP_KEY, LYRICS_PATH_KEY, type LinkMap } from '../persistence/storageKeys';
import { applyLinkMap, mergeLinks, storedLibraryRoots } from './linkStore';

const MIRROR = '/home/user/AppData/Roaming/lyrova';
const LINKS_FILE = `${MIRROR}/lyrics_links.json`;
const MAP: LinkMap = { '/S/Gül.mp3': '/L/Gül.txt', '/S/b.mp3': '/L/b.txt' };

let host: FakeHost;
let error: MockInstance<typeof console.error>;

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  setHostBridge(host);
  error = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

describe('applyLinkMap', () => {
  it('sets the state, then local storage as compact JSON, then the mirror file as 4-space JSON', async () => {
    host.addFolder(MIRROR);
    const order: string[] = [];
    const setInfraLyricsMap = vi.fn(() => {
      order.push('state');
      expect(localStorage.getItem(LINK_MAP_KEY)).toBeNull();
    });
    await applyLinkMap(MAP, { setInfraLyricsMap });
    expect(setInfraLyricsMap).toHaveBeenCalledWith(MAP);
    expect(order).toEqual(['state']);
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe('{"/S/Gül.mp3":"/L/Gül.txt","/S/b.mp3":"/L/b.txt"}');
    expect(host.text(LINKS_FILE)).toBe('{\n    "/S/Gül.mp3": "/L/Gül.txt",\n    "/S/b.mp3": "/L/b.txt"\n}');
  });

  it('writes an empty map as "{}"', async () => {
    host.addFolder(MIRROR);
    await applyLinkMap({}, { setInfraLyricsMap: () => {} });
    expect(host.text(LINKS_FILE)).toBe('{}');
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe('{}');
  });

  it('passes the text to the writer it is given', async () => {
    const writeMirrorLinks = vi.fn(async () => {});
    await applyLinkMap(MAP, { setInfraLyricsMap: () => {}, writeMirrorLinks });
    expect(writeMirrorLinks).toHaveBeenCalledWith(JSON.stringify(MAP, null, 4));
  });

  it('stays silent about a failed mirror write unless given a text to log', async () => {
    host.failWhen('plugin:fs|write_text_file', () => 'disk full');
    await applyLinkMap(MAP, { setInfraLyricsMap: () => {} });
    expect(error).not.toHaveBeenCalled();
    await applyLinkMap(MAP, { setInfraLyricsMap: () => {} }, { mirrorFailureText: 'Links sync failed:' });
    expect(error).toHaveBeenCalledWith('Links sync failed:', expect.stringContaining('disk full'));
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe(JSON.stringify(MAP));
  });

  it('still writes the mirror when local storage refuses, and logs that', async () => {
    host.addFolder(MIRROR);
    const storage = { getItem: () => null, setItem: () => { throw new Error('quota'); } };
    await applyLinkMap(MAP, { setInfraLyricsMap: () => {}, storage });
    expect(error).toHaveBeenCalledWith('Failed to store the link map:', expect.any(Error));
    expect(host.text(LINKS_FILE)).toBe(JSON.stringify(MAP, null, 4));
  });
});

describe('mergeLinks', () => {
  const current: LinkMap = { '/S/a.mp3': '/L/a.txt', '/S/b.mp3': '/L/b.txt' };
  const links: LinkMap = { '/S/a.mp3': '/L/new.txt', '/S/c.mp3': '/L/c.txt' };

  it('replaces and adds', () => {
    expect(mergeLinks(current, links, 'replace')).toEqual({ '/S/a.mp3': '/L/new.txt', '/S/b.mp3': '/L/b.txt', '/S/c.mp3': '/L/c.txt' });
  });

  it('only adds', () => {
    expect(mergeLinks(current, links, 'addOnly')).toEqual({ '/S/a.mp3': '/L/a.txt', '/S/b.mp3': '/L/b.txt', '/S/c.mp3': '/L/c.txt' });
  });

  it('leaves the maps it is given alone and keeps a "__proto__" path as a link', () => {
    const odd = JSON.parse('{"__proto__":"/L/p.txt"}') as LinkMap;
    const merged = mergeLinks(current, odd, 'replace');
    expect(Object.keys(merged)).toContain('__proto__');
    expect(current).toEqual({ '/S/a.mp3': '/L/a.txt', '/S/b.mp3': '/L/b.txt' });
  });
});

describe('storedLibraryRoots', () => {
  it('reads both roots, an empty one counting as none', () => {
    expect(storedLibraryRoots()).toEqual({ lyricsPath: null, infraPath: null });
    localStorage.setItem(LYRICS_PATH_KEY, 'C:\\Lyrics');
    localStorage.setItem(INFRA_PATH_KEY, '');
    expect(storedLibraryRoots()).toEqual({ lyricsPath: 'C:\\Lyrics', infraPath: null });
  });
});
