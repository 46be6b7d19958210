import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { FakeHost } from '../tests/fakeHost';
import { isAudioPath, isLyricsPath } from './constants';
import {
  findNodeByPath,
  foldForSearch,
  hostIsWindows,
  libraryPathOf,
  mimeTypeFor,
  parentFolderOf,
  readTextWithFallback,
  samePath,
  turkishLower,
  turkishUpper,
} from './helpers';
import { setHostBridge } from '../platform/host';
import type { LibraryNode } from './libraryTypes';

describe('file kinds', () => {
  it.each([
    ['C:/Lyrics/a.b.txt', true, false],
    ['C:/Lyrics/SONG.TXT', true, false],
    ['D:/Music/Song.MP3', false, true],
    ['D:/Music/x.flac', false, true],
    ['D:/Music/x.ogg', false, true],
    ['D:/Music/x.wma', false, false],
    ['D:/Music.mp3/folder', false, false],
  ])('%s: lyrics %s, audio %s', (path, lyrics, audio) => {
    expect(isLyricsPath(path)).toBe(lyrics);
    expect(isAudioPath(path)).toBe(audio);
  });
});

describe('mimeTypeFor', () => {
  it.each([
    ['D:/Music/Song.FLAC', 'audio/flac'],
    ['D:/Music/song.m4a', 'audio/mp4'],
    ['song.mp3', 'audio/mpeg'],
    ['song.WAV', 'audio/wav'],
    ['song.ogg', 'audio/ogg'],
    ['song.aac', 'audio/aac'],
    ['song.wma', 'audio/mpeg'],
    ['no-dot-at-all', 'audio/mpeg'],
    ['C:/My.Folder/song', 'audio/mpeg'],
    ['x.constructor', 'audio/mpeg'],
  ])('%s → %s', (path, type) => {
    expect(mimeTypeFor(path)).toBe(type);
  });
});

describe('findNodeByPath', () => {
  const song: LibraryNode = { name: 'b', type: 'file', path: '/m/rock/b.mp3' };
  // A folder and one of its children share a path: the folder must win.
  const twin: LibraryNode = { name: 'twin', type: 'file', path: '/m/rock' };
  const rock: LibraryNode = { name: 'rock', type: 'folder', path: '/m/rock', children: [twin, song] };
  // Files are never descended into, even when they carry children.
  const hidden: LibraryNode = { name: 'h', type: 'file', path: '/m/h.mp3', children: [{ name: 'x', type: 'file', path: '/m/x' }] };
  const tree = [hidden, rock, { name: 'c', type: 'file', path: '/m/c.mp3' } as LibraryNode];

  it.each<[string, readonly LibraryNode[], string, LibraryNode | null]>([
    ['empty list', [], '/m/rock', null],
    ['parent before children', tree, '/m/rock', rock],
    ['nested file', tree, '/m/rock/b.mp3', song],
    ['letter case differs', tree, '/m/ROCK/b.mp3', null],
    ['separators differ', tree, '\\m\\rock\\b.mp3', null],
    ['inside a file node', tree, '/m/x', null],
  ])('%s', (_name, nodes, path, expected) => {
    expect(findNodeByPath(nodes, path)).toBe(expected);
  });
});

const setOs = (os_type: string | undefined) => {
  if (os_type === undefined) delete (window as { __LYROVA_OS__?: unknown }).__LYROVA_OS__;
  else (window as { __LYROVA_OS__?: unknown }).__LYROVA_OS__ = { os_type };
};

describe('library paths', () => {
  afterEach(() => setOs(undefined));

  it.each<[string | undefined, boolean, string]>([
    ['windows', true, 'C:/Lyrics/a/b.txt'],
    ['linux', false, 'C:\\Lyrics\\a/b.txt'],
    ['macos', false, 'C:\\Lyrics\\a/b.txt'],
    [undefined, false, 'C:\\Lyrics\\a/b.txt'],  // no values: not Windows
  ])('on %s a backslash is a separator: %s', (os, windows, path) => {
    setOs(os);
    expect(hostIsWindows()).toBe(windows);
    expect(libraryPathOf('C:\\Lyrics\\a/b.txt')).toBe(path);
  });

  it('keeps a backslash of a name when the parent folder is taken elsewhere', () => {
    setOs('linux');
    localStorage.setItem('lyricsPath', '/home/u/Lyrics');
    expect(parentFolderOf('/home/u/Lyrics/a\\b/c.txt')).toBe('/home/u/Lyrics/a\\b');
    expect(parentFolderOf('/home/u/Lyrics/a\\b.txt')).toBeNull();
    localStorage.clear();
  });
});

describe('samePath', () => {
  it.each([
    ['/m/Song.mp3', '/m/song.MP3', true],
    ['C:\\m\\a.txt', 'c:/m/A.txt', true],
    ['/m/a.mp3', '/m/a.mp3 ', false],
    ['/m/a.mp3', '/n/a.mp3', false],
  ])('%j and %j: %j', (a, b, same) => {
    expect(samePath(a, b)).toBe(same);
  });
});

describe('parentFolderOf', () => {
  // Drive paths with either separator: a Windows host.
  beforeEach(() => setOs('windows'));
  afterEach(() => {
    localStorage.clear();
    setOs(undefined);
  });

  it.each<[string, string | null, string | null, string, string | null]>([
    ['nested in lyrics root', 'C:\\Lyrics', 'D:\\Music', 'C:\\Lyrics\\Pop\\a.txt', 'C:/Lyrics/Pop'],
    ['directly in lyrics root', 'C:\\Lyrics', 'D:\\Music', 'C:/Lyrics/a.txt', null],
    ['deep in songs root', 'C:\\Lyrics', 'D:\\Music', 'D:/Music/Rock/Live/b.mp3', 'D:/Music/Rock/Live'],
    ['outside both roots', 'C:\\Lyrics', 'D:\\Music', 'E:/Other/c.mp3', 'E:/Other'],
    ['no separator', 'C:\\Lyrics', 'D:\\Music', 'c.mp3', null],
    ['root a prefix of another root', 'D:/Music', 'D:/Music Tracks', 'D:/Music Tracks/a.mp3', null],
    ['directly in the shorter root', 'D:/Music', 'D:/Music Tracks', 'D:/Music/x.txt', null],
    ['lyrics root wins when nested', 'D:/Music/Words', 'D:/Music', 'D:/Music/Words/a.txt', null],
    ['no roots stored', null, null, 'C:/Lyrics/a.txt', 'C:/Lyrics'],
    ['root with a trailing separator', 'E:\\', null, 'E:/a.mp3', null],
    ['folder path in a root', null, '/home/u/Music', '/home/u/Music/Rock', null],
  ])('%s', (_name, lyricsRoot, infraRoot, path, expected) => {
    if (lyricsRoot !== null) localStorage.setItem('lyricsPath', lyricsRoot);
    if (infraRoot !== null) localStorage.setItem('infraPath', infraRoot);
    expect(parentFolderOf(path)).toBe(expected);
  });

  it('reads the roots afresh at every call', () => {
    expect(parentFolderOf('C:/Lyrics/a.txt')).toBe('C:/Lyrics');
    localStorage.setItem('lyricsPath', 'C:/Lyrics');
    expect(parentFolderOf('C:/Lyrics/a.txt')).toBeNull();
  });
});

describe('readTextWithFallback', () => {
  let host: FakeHost;
  beforeEach(() => {
    host = new FakeHost();
    setHostBridge(host);
  });
  afterEach(() => {
    setHostBridge(null);
    vi.restoreAllMocks();
  });

  const warning = (path: string) => `File "${path}" is not valid UTF-8. Falling back to windows-1254.`;

  it.each<[string, number[], string, boolean]>([
    ['empty file', [], '', false],
    ['UTF-8', [...new TextEncoder().encode('Çağrı [Am]')], 'Çağrı [Am]', false],
    ['UTF-8 with a byte-order mark', [0xef, 0xbb, 0xbf, ...new TextEncoder().encode('şarkı')], 'şarkı', false],
    ['single byte FD', [0xfd], 'ı', true],
    ['Turkish code page text', [0xc7, 0x61, 0xf0, 0x72, 0xfd, 0x20, 0xdd, 0xfe, 0x80], 'Çağrı İş€', true],
    ['UTF-16 LE byte-order mark', [0xff, 0xfe, 0x41, 0x00], 'ÿşA\u0000', true],
    ['UTF-16 BE byte-order mark', [0xfe, 0xff, 0x00, 0x41], 'şÿ\u0000A', true],
  ])('%s', async (_name, bytes, text, warns) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    host.addFile('/l/a.txt', bytes);
    await expect(readTextWithFallback('/l/a.txt')).resolves.toBe(text);
    if (warns) expect(warn).toHaveBeenCalledWith(warning('/l/a.txt'));
    else expect(warn).not.toHaveBeenCalled();
  });

  it('passes a failed read on unchanged', async () => {
    await expect(readTextWithFallback('/l/missing.txt')).rejects.toBe(
      'failed to open file /l/missing.txt: No such file or directory',
    );
  });
});

describe('Turkish casing and folding', () => {
  it.each([
    ['İSTANBUL', 'istanbul'],
    ['ISTANBUL', 'istanbul'],
    ['istanbul', 'istanbul'],
    ['ŞARKI', 'sarki'],
    ['Ünlü Öğretmen', 'unlu ogretmen'],
    ['Çağrı', 'cagri'],
    ['Âşık Îmân Ûmut é', 'âsik îmân ûmut é'],
    ['', ''],
  ])('foldForSearch(%j) = %j', (input, folded) => {
    expect(foldForSearch(input)).toBe(folded);
  });

  it.each([null, undefined])('foldForSearch(%s) is empty', (input) => {
    expect(foldForSearch(input)).toBe('');
  });

  it.each([
    ['istanbul ılık', 'İSTANBUL ILIK', 'istanbul ılık'],
    ['İnce IRMAK', 'İNCE IRMAK', 'ince ırmak'],
    ['çğöşü', 'ÇĞÖŞÜ', 'çğöşü'],
  ])('%s: upper %s, lower %s', (input, upper, lower) => {
    expect(turkishUpper(input)).toBe(upper);
    expect(turkishLower(input)).toBe(lower);
  });

  it('lower-cases every character as the Turkish locale does, alone and beside I and İ', () => {
    const differ: string[] = [];
    const check = (t: string) => { if (turkishLower(t) !== t.toLocaleLowerCase('tr-TR')) differ.push(t); };
    for (let c = 0; c <= 0x10ffff; c += c < 0x10000 ? 1 : 97) {
      if (c >= 0xd800 && c <= 0xdfff) continue;
      const ch = String.fromCodePoint(c);
      check(ch);
      check(`I${ch}`);
      check(`${ch}İ`);
    }
    for (const t of ['I\u0307', 'I\u0301\u0307', 'İ\u0307', 'ΣΑΣ Σ', 'ΌΣΟΣ', 'DİYARBAKIR', 'Iİ\u0130ı', '\u{1E9E}', 'ǅ']) check(t);
    expect(differ).toEqual([]);
  });
});
