import { afterEach, describe, expect, it, vi } from 'vitest';

import { translationsFor } from '../i18n/translations';
import { setHostBridge } from '../platform/host';
import type { LibraryNode } from '../core/libraryTypes';
import { FakeHost } from '../tests/fakeHost';
import { readLibraryTree } from '../library/libraryReader';
import { unreadableFileNotice } from '../library/libraryReader';
import { knownLyricsOf, lyricsSourceOf, readLyricsForItem, textToDisplay } from './lyricsLoading';

const en = translationsFor('en', 'desktop');
const file = (path: string, content?: string): LibraryNode => ({ name: 'x', type: 'file', path, content });
const noWait = { sleep: async () => {} };

afterEach(() => { setHostBridge(null); vi.restoreAllMocks(); });

describe('which item is shown', () => {
  const a = file('/a.txt');
  const b = file('/b.txt');
  it.each([
    ['the lock while no filter', { isFilterActive: false, selectedItem: a, lockedLyricsItem: b }, b],
    ['the selection without a lock', { isFilterActive: false, selectedItem: a, lockedLyricsItem: null }, a],
    ['the selection while a filter is applied', { isFilterActive: true, selectedItem: a, lockedLyricsItem: b }, a],
  ])('%s', (_n, input, expected) => expect(lyricsSourceOf(input)).toBe(expected));
});

describe('the text shown before the file is read again', () => {
  it.each([
    ['a lyrics file with the text the library read', file('/L/a.txt', 'own'), 'lyrics', {}, 'own'],
    ['a lyrics file whose text has not come yet', file('/L/a.txt'), 'lyrics', {}, undefined],
    ['a file the library could not read', file('/L/a.txt', unreadableFileNotice('a.txt')), 'lyrics', {}, undefined],
    ['a song, whose linked file is another one', file('/S/s.mp3', 'x'), 'infra', { '/S/s.mp3': '/L/a.txt' }, undefined],
    ['a song without a link', file('/S/s.mp3', 'x'), 'infra', {}, undefined],
    ['a folder', { name: 'L', type: 'folder', path: '/L', content: 'x' } as LibraryNode, 'lyrics', {}, undefined],
    ['nothing', null, 'lyrics', {}, undefined],
  ] as const)('%s', (_n, item, mode, links, expected) => expect(knownLyricsOf(item, mode, links)).toBe(expected));

  it('is none for a file the library listed as too large', async () => {
    const host = new FakeHost().addFile('/L/huge.txt', 'x'.repeat(17));
    host.libraryFileBound = 16;
    setHostBridge(host);
    const [huge] = await readLibraryTree('/L', 'lyrics');
    expect(huge.content).toBe('');
    expect(knownLyricsOf(huge, 'lyrics', {})).toBeUndefined();
  });
});

describe('reading lyrics', () => {
  it('never reads a lyrics file the library listed as too large, itself or through a link, and says so', async () => {
    const host = new FakeHost().addFile('/L/huge.txt', 'x'.repeat(17));
    host.libraryFileBound = 16;
    setHostBridge(host);
    const [huge] = await readLibraryTree('/L', 'lyrics');
    const read = vi.fn(async () => 'never');
    const notice = '[This lyrics file is larger than 4 MB, so it is not opened.]';
    expect(await readLyricsForItem(huge, 'lyrics', {}, en, { read })).toBe(notice);
    expect(await readLyricsForItem(file('/S/s.mp3'), 'infra', { '/S/s.mp3': '/L/huge.txt' }, en, { read })).toBe(notice);
    expect(await readLyricsForItem(huge, 'lyrics', {}, translationsFor('tr', 'desktop'), { read }))
      .toBe("[Bu söz dosyası 4 MB'tan büyük olduğu için açılmadı.]");
    expect(read).not.toHaveBeenCalled();
  });

  it('reads the own file in lyrics mode and the linked file in songs mode', async () => {
    const host = new FakeHost().addFile('/L/a.txt', 'own').addFile('/L/linked.txt', 'linked');
    setHostBridge(host);
    expect(await readLyricsForItem(file('/L/a.txt'), 'lyrics', {}, en, noWait)).toBe('own');
    expect(await readLyricsForItem(file('/S/s.mp3'), 'infra', { '/S/s.mp3': '/L/linked.txt' }, en, noWait)).toBe('linked');
    // A lyrics file shown in songs mode uses the text read with the tree.
    expect(await readLyricsForItem(file('/L/a.txt', 'from tree'), 'infra', {}, en, noWait)).toBe('from tree');
    expect(await readLyricsForItem(file('/S/unlinked.mp3'), 'infra', {}, en, noWait)).toBeNull();
    expect(await readLyricsForItem({ name: 'f', type: 'folder', path: '/L' }, 'lyrics', {}, en, noWait)).toBeNull();
  });

  it('never reads an audio file as lyrics', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const read = vi.fn();
    expect(await readLyricsForItem(file('/S/s.mp3'), 'infra', { '/S/s.mp3': '/S/other.MP3' }, en, { read })).toBeNull();
    expect(read).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledWith('Attempted to read binary audio file as lyrics: "/S/other.MP3". Skipping.');
  });

  it('tries three times 100 ms apart, then shows the not-found text', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const waits: number[] = [];
    const read = vi.fn().mockRejectedValue('gone');
    const out = await readLyricsForItem(file('/L/a.txt'), 'lyrics', {}, en, { read, sleep: async (ms) => { waits.push(ms); } });
    expect(read).toHaveBeenCalledTimes(3);
    expect(waits).toEqual([100, 100]);
    expect(out).toBe('[Linked lyrics file not found.]');
  });

  it('succeeds on a later attempt', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const read = vi.fn().mockRejectedValueOnce('busy').mockResolvedValueOnce('[Am] words');
    expect(await readLyricsForItem(file('/L/a.txt'), 'lyrics', {}, en, { read, sleep: async () => {} })).toBe('[Am] words');
  });

  it.each([[null, null], ['  \n ', null], ['  [C] la \n', '[C] la']])('shows %j as %j', (input, expected) => {
    expect(textToDisplay(input)).toBe(expected);
  });
});
