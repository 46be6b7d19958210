import { afterEach, describe, expect, it, vi } from 'vitest';

import type { FileInfo } from '../../core/libraryTypes';
import golden from './__fixtures__/settings.json?raw';
import {
  MIRROR_FILE_INFO_MEMBERS,
  buildMirrorSettings,
  encodeLinkMap,
  encodeMirrorJson,
  fileInfosFromMirror,
  fromMirrorFileInfo,
  isMirrorSettingsShape,
  mergeIntoMirrorLinks,
  mergeIntoMirrorSettings,
  mirrorRootsFrom,
  parseLinkMapText,
  parseMirrorSettings,
  slashLinkMap,
  toMirrorFileInfo,
  withMirrorFileInfo,
  withMirrorPrompter,
  withMirrorRoots,
  type MirrorSettings,
} from './mirrorCodec';

afterEach(() => vi.restoreAllMocks());

const LYRICS = 'C:/Users/Şebnem/Sözler/Ağlama Değmez.TXT';
const SONG = 'C:/Users/Şebnem/Altyapılar/Ağlama Değmez.mp3';
const BELL = 'C:/Sesler/Zil.wav';

// Fields deliberately out of the mirror's member order.
const songInfo: FileInfo = {
  extraSounds: [
    { name: 'Def', path: 'C:\\Sesler\\Def.wav', volume: 80, loop: true, originalBpm: 96, targetBpm: 100, bpmSync: false, transpose: 0 },
    { name: null, path: null, volume: 50, loop: false },
  ],
  playbackRate: 0.95,
  grup: 'HALK',
  transposeVolumeGain: 1.15,
  treble: -2.5,
  mid: 0,
  bass: 1.5,
  adjustedDb: -14,
  originalDb: -11,
  volumeGain: 10 ** ((-14 - -11) / 20),
  bpm: '96.125',
  tempo: 'ORTA',
  ton: 'RE',
};
const lyricsInfo: FileInfo = { grup: 'TÜRKÜ', ritim: 'AKSAK', ton: 'LA' };

const bytes = (text: string) => Array.from(new TextEncoder().encode(text));

describe('"settings.json" against the golden file', () => {
  it('is written byte for byte as the golden text', () => {
    const settings = buildMirrorSettings({
      settings: { listViewMode: 'smart', prompterSpeed: 2.5 },
      lyricsPath: 'C:\\Users\\Şebnem\\Sözler',
      infraPath: 'C:\\Users\\Şebnem\\Altyapılar',
      prompter: { prompterEnabled: true, prompterSpeed: 2.5 },
      fileInfos: { [LYRICS]: lyricsInfo, [SONG]: songInfo, [BELL]: {} },
    });
    settings.theme_note = 'ç ğ ı ö ş ü 中文';
    const text = encodeMirrorJson(settings);
    expect(bytes(text)).toEqual(bytes(golden));
    // UTF-8 without a byte-order mark, letters unescaped.
    expect(bytes(text).slice(0, 3)).not.toEqual([0xef, 0xbb, 0xbf]);
    expect(text).not.toMatch(/\\u[0-9a-f]{4}/i);
  });

  it('reads back and writes again unchanged, unknown members included', () => {
    const parsed = parseMirrorSettings(golden);
    expect(parsed.ok).toBe(true);
    if (!parsed.ok) return;
    expect(encodeMirrorJson(parsed.value)).toBe(golden);
    expect(parsed.value.theme_note).toBe('ç ğ ı ö ş ü 中文');
  });

  it('gives the FileInfo records back with grup taken from kategori', () => {
    const parsed = JSON.parse(golden) as MirrorSettings;
    expect(fileInfosFromMirror(parsed)).toEqual({ [LYRICS]: lyricsInfo, [SONG]: songInfo, [BELL]: {} });
    expect(mirrorRootsFrom(parsed)).toEqual({
      lyricsPath: 'C:\\Users\\Şebnem\\Sözler',
      infraPath: 'C:\\Users\\Şebnem\\Altyapılar',
    });
  });
});

describe('MirrorFileInfo', () => {
  it('holds the fourteen members in their order, absent fields left out', () => {
    expect(Object.keys(toMirrorFileInfo({ ...songInfo, ritim: 'AKSAK' }))).toEqual(MIRROR_FILE_INFO_MEMBERS);
    expect(Object.keys(toMirrorFileInfo(songInfo))).toEqual(MIRROR_FILE_INFO_MEMBERS.filter((m) => m !== 'ritim'));
    expect(toMirrorFileInfo({ ritim: 'SAMAİ', bass: 3 })).toEqual({ ritim: 'SAMAİ', bass: 3 });
    expect(toMirrorFileInfo({})).toEqual({});
  });

  it('of a record with only ton "LA" is an object with the single member ton', () => {
    expect(encodeMirrorJson(toMirrorFileInfo({ ton: 'LA' }))).toBe('{\n    "ton": "LA"\n}');
  });

  it('is read back with kategori as grup, dropping wrong types and foreign members', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    expect(fromMirrorFileInfo({ kategori: 'POP', grup: 'ignored', bpm: 120, mid: 2, extra: 1 })).toEqual({ grup: 'POP', mid: 2 });
    expect(warn).toHaveBeenCalledTimes(1);
    expect(fromMirrorFileInfo('LA')).toBeNull();
  });
});

describe('changes of "settings.json"', () => {
  it('put a ".txt" path in any letter case into lyrics and every other path into music', () => {
    const s: MirrorSettings = {};
    withMirrorFileInfo(s, '/l/a.TXT', { ton: 'DO' });
    withMirrorFileInfo(s, '/l/b.txt', { ton: 'RE' });
    withMirrorFileInfo(s, '/m/c.mp3', { grup: 'X' });
    expect(s).toEqual({
      additional_info: {
        lyrics: { '/l/a.TXT': { ton: 'DO' }, '/l/b.txt': { ton: 'RE' } },
        music: { '/m/c.mp3': { kategori: 'X' } },
      },
    });
  });

  it('replace an entry whole and keep its place and every other member', () => {
    const s = JSON.parse('{"x":1,"additional_info":{"music":{"/a.mp3":{"bpm":"90.000","ton":"LA"},"/b.mp3":{}},"other":true}}');
    withMirrorFileInfo(s, '/a.mp3', { ton: 'SI' });
    expect(encodeMirrorJson(s)).toBe(encodeMirrorJson({
      x: 1,
      additional_info: { music: { '/a.mp3': { ton: 'SI' }, '/b.mp3': {} }, other: true, lyrics: {} },
    }));
  });

  it('set roots and prompter values, creating general when missing', () => {
    const s: MirrorSettings = { general: { theme: 'dark' } };
    withMirrorRoots(s, '/lyrics', null);
    withMirrorPrompter(s, { prompterEnabled: false, prompterSpeed: 4 });
    expect(s.general).toEqual({ theme: 'dark', lyrics_folder: '/lyrics', prompter_enabled: false, prompter_speed: 4 });
    expect(withMirrorRoots({}, null, '/songs')).toEqual({ general: { music_folder: '/songs' } });
  });

  it('a path in both sections reads as its music entry', () => {
    const s = { additional_info: { lyrics: { '/x': { ton: 'DO' } }, music: { '/x': { ton: 'RE' } } } };
    expect(fileInfosFromMirror(s)).toEqual({ '/x': { ton: 'RE' } });
  });

  it('recognise the shapes every update writes into', () => {
    expect(isMirrorSettingsShape({})).toBe(true);
    expect(isMirrorSettingsShape({ general: {}, additional_info: { lyrics: {} } })).toBe(true);
    expect(isMirrorSettingsShape([])).toBe(false);
    expect(isMirrorSettingsShape({ general: 'x' })).toBe(false);
    expect(isMirrorSettingsShape({ additional_info: { music: [] } })).toBe(false);
    expect(parseMirrorSettings('{').ok).toBe(false);
    expect(parseMirrorSettings('null').ok).toBe(false);
  });
});

describe('merging at the one-time sync', () => {
  it('keeps what the file holds and adds only what it lacks', () => {
    const existing: MirrorSettings = {
      listViewMode: 'standard',
      custom: 1,
      general: { lyrics_folder: '/mirror/lyrics', music_folder: '' },
      additional_info: { lyrics: {}, music: { '/a.mp3': { ton: 'LA' } } },
    };
    const incoming = buildMirrorSettings({
      settings: { listViewMode: 'smart', countdown: false },
      lyricsPath: '/local/lyrics',
      infraPath: '/local/songs',
      prompter: null,
      fileInfos: { '/a.mp3': { ton: 'DO' }, '/b.mp3': { ton: 'MI' }, '/c.txt': { grup: 'G' } },
    });
    expect(mergeIntoMirrorSettings(existing, incoming)).toBe(true);
    expect(existing).toEqual({
      listViewMode: 'standard',
      custom: 1,
      countdown: false,
      general: { lyrics_folder: '/mirror/lyrics', music_folder: '/local/songs' },
      additional_info: { lyrics: { '/c.txt': { kategori: 'G' } }, music: { '/a.mp3': { ton: 'LA' }, '/b.mp3': { ton: 'MI' } } },
    });
    expect(mergeIntoMirrorSettings(existing, incoming)).toBe(false);
  });

  it('adds only links for songs the file does not link, comparing in "/" form', () => {
    const existing = { 'C:/s/a.mp3': 'C:/l/a.txt' };
    expect(mergeIntoMirrorLinks(existing, { 'C:\\s\\a.mp3': 'C:\\l\\other.txt', 'C:\\s\\b.mp3': 'C:\\l\\b.txt' })).toBe(true);
    expect(existing).toEqual({ 'C:/s/a.mp3': 'C:/l/a.txt', 'C:\\s\\b.mp3': 'C:\\l\\b.txt' });
  });
});

describe('"lyrics_links.json"', () => {
  it('is the link map as 4-space JSON with letters unescaped', () => {
    expect(encodeLinkMap({})).toBe('{}');
    expect(encodeLinkMap({ '/s/Çay.mp3': '/l/Çay.txt', '/s/b.mp3': '/l/b.txt' })).toBe(
      '{\n    "/s/Çay.mp3": "/l/Çay.txt",\n    "/s/b.mp3": "/l/b.txt"\n}',
    );
  });

  it('reads compact and indented text, and only an object of texts', () => {
    expect(parseLinkMapText('{"/a":"/b"}')).toEqual({ '/a': '/b' });
    expect(parseLinkMapText('{\n    "/a": "/b"\n}')).toEqual({ '/a': '/b' });
    expect(parseLinkMapText('{"/a":1}')).toBeNull();
    expect(parseLinkMapText('["/a"]')).toBeNull();
    expect(parseLinkMapText('{')).toBeNull();
  });

  it('paths turn their back-slashes into "/"', () => {
    expect(slashLinkMap({ 'C:\\s\\a.mp3': 'C:\\l\\a.txt' })).toEqual({ 'C:/s/a.mp3': 'C:/l/a.txt' });
  });
});
