import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi, type MockInstance } from 'vitest';

import { translationsFor } from '../../i18n/translations';
import { setHostBridge } from '../../platform/host';
import type { LibraryNode } from '../../core/libraryTypes';
import { FakeHost } from '../../tests/fakeHost';
import { LINK_MAP_KEY, type LinkMap } from '../persistence/storageKeys';
import { handleLinkLyrics, linkLyricsDialogTitle, songPathsNamed, type LinkLyricsRun } from './manualLink';

const MIRROR = '/home/user/AppData/Roaming/lyrova';
const LINKS_FILE = `${MIRROR}/lyrics_links.json`;
const en = translationsFor('en', 'desktop');

const file = (path: string): LibraryNode => {
  const name = path.slice(path.lastIndexOf('/') + 1);
  return { name: name.slice(0, name.lastIndexOf('.')), type: 'file', path };
};
const folder = (path: string, children: LibraryNode[]): LibraryNode => ({ name: path.slice(path.lastIndexOf('/') + 1), type: 'folder', path, children });

const song = file('/S/A/Işık.mp3');
const songsTree: LibraryNode[] = [
  folder('/S/A', [song, file('/S/A/Other.mp3')]),
  folder('/S/B', [folder('/S/B/Deep', [file('/S/B/Deep/işık.flac')]), file('/S/B/IŞIK.wav')]),
  folder('/S/Işık', [file('/S/Işık/x.mp3')]),
  file('/S/Işık.ogg'),
  file('/S/ışık.mp3'),
];

let host: FakeHost;
let error: MockInstance<typeof console.error>;
let map: LinkMap;

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  host.addFolder(MIRROR);
  setHostBridge(host);
  error = vi.spyOn(console, 'error').mockImplementation(() => {});
  map = { '/S/Old.mp3': '/L/old.txt', '/S/A/Işık.mp3': '/L/before.txt' };
});
afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

function run(over: Partial<LinkLyricsRun> = {}): LinkLyricsRun {
  return {
    selectedItem: song, translations: en, songsTree, getLinkMap: () => map, setInfraLyricsMap: vi.fn((m: LinkMap) => { map = m; }),
    ...over,
  };
}

describe('linkLyricsDialogTitle', () => {
  it('puts the quoted name after the text in every language', () => {
    expect(linkLyricsDialogTitle('Işık', en)).toBe('Select lyrics for "Işık"');
    expect(linkLyricsDialogTitle('Işık', translationsFor('tr', 'desktop'))).toBe('için söz seç "Işık"');
    // German too, now that its desktop table words the title.
    expect(linkLyricsDialogTitle('Song', translationsFor('de', 'desktop'))).toBe('Songtext wählen für "Song"');
  });
});

describe('songPathsNamed', () => {
  it('finds files of that name at any depth with any extension, by the plain lower case', () => {
    expect(songPathsNamed(songsTree, 'Işık')).toEqual(['/S/A/Işık.mp3', '/S/B/Deep/işık.flac', '/S/Işık.ogg']);
    expect(songPathsNamed(songsTree, 'ışık')).toEqual(['/S/ışık.mp3']);
  });
});

describe('handleLinkLyrics', () => {
  it('opens the file dialog for one text file, titled for the song', async () => {
    await handleLinkLyrics(run());
    expect(host.dialogs).toEqual([{
      command: 'open',
      args: { options: { multiple: false, title: 'Select lyrics for "Işık"', filters: [{ name: 'Text', extensions: ['txt'] }] } },
    }]);
  });

  it('links every song of that name to the chosen file and stores the map everywhere', async () => {
    (window as { __LYROVA_OS__?: unknown }).__LYROVA_OS__ = { os_type: 'windows' };  // the chosen path has "\\" separators
    onTestFinished(() => { delete (window as { __LYROVA_OS__?: unknown }).__LYROVA_OS__; });
    host.answerDialogs('C:\\Lyrics\\Pop\\Işık.txt');
    const r = run();
    const stored = await handleLinkLyrics(r);
    const expected = {
      '/S/Old.mp3': '/L/old.txt',
      '/S/A/Işık.mp3': 'C:/Lyrics/Pop/Işık.txt',
      '/S/B/Deep/işık.flac': 'C:/Lyrics/Pop/Işık.txt',
      '/S/Işık.ogg': 'C:/Lyrics/Pop/Işık.txt',
    };
    expect(stored).toEqual(expected);
    expect(r.setInfraLyricsMap).toHaveBeenCalledWith(expected);
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe(JSON.stringify(expected));
    expect(host.text(LINKS_FILE)).toBe(JSON.stringify(expected, null, 4));
  });

  it('changes nothing when the dialog is cancelled', async () => {
    host.answerDialogs(null);
    const r = run();
    expect(await handleLinkLyrics(r)).toBeNull();
    expect(r.setInfraLyricsMap).not.toHaveBeenCalled();
    expect(localStorage.getItem(LINK_MAP_KEY)).toBeNull();
    expect(host.files.has(LINKS_FILE)).toBe(false);
  });

  it('does nothing without a selected item with a path', async () => {
    expect(await handleLinkLyrics(run({ selectedItem: null }))).toBeNull();
    expect(await handleLinkLyrics(run({ selectedItem: { name: 'x', path: '' } }))).toBeNull();
    expect(host.dialogs).toEqual([]);
  });

  it('builds on the map in force when it stores', async () => {
    host.answerDialogs('/L/Işık.txt');
    host.delay('plugin:dialog|open', 5);
    const r = run();
    const linking = handleLinkLyrics(r);
    map = { '/S/Made/meanwhile.mp3': '/L/m.txt' };
    await linking;
    expect(map['/S/Made/meanwhile.mp3']).toBe('/L/m.txt');
    expect(map['/S/A/Işık.mp3']).toBe('/L/Işık.txt');
  });

  it('logs a failed mirror write and keeps state and local storage', async () => {
    host.answerDialogs('/L/Işık.txt');
    host.failWhen('plugin:fs|write_text_file', () => 'disk full');
    await handleLinkLyrics(run());
    expect(map['/S/A/Işık.mp3']).toBe('/L/Işık.txt');
    expect(JSON.parse(localStorage.getItem(LINK_MAP_KEY)!)).toEqual(map);
    expect(error).toHaveBeenCalledWith('Links sync failed:', 'disk full');
  });
});
