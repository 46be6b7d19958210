import { describe, expect, it } from 'vitest';

import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { filterResults, headerInfoLineOf, searchMatches, searchResults, uniqueOptionsOf } from './searchFilter';

const file = (path: string): LibraryNode => ({ name: path.split('/').pop()!.replace(/\.[^.]*$/, ''), type: 'file', path });
const folder = (path: string, children: LibraryNode[]): LibraryNode => ({ name: path.split('/').pop()!, type: 'folder', path, children });

const lyrics = [
  folder('/L/A', [file('/L/A/Sevgül.txt'), file('/L/A/Intro.txt'), file('/L/A/Gül Bahçesi.txt')]),
  folder('/L/B', [file('/L/B/Intro.txt'), file('/L/B/Track 10.txt'), file('/L/B/Track 2.txt')]),
];
const songs = [folder('/S/A', [file('/S/A/Gül Bahçesi.mp3'), file('/S/A/İstanbul.mp3')])];
const names = (list: LibraryNode[]) => list.map((n) => n.path);

describe('search', () => {
  it('finds names by folded text, prefix matches first, both libraries, de-duplicated per library', () => {
    const r = searchResults(' gul ', lyrics, songs);
    expect(names(r.items)).toEqual(['/L/A/Gül Bahçesi.txt', '/S/A/Gül Bahçesi.mp3', '/L/A/Sevgül.txt']);
    expect(r.title).toEqual({ heading: '3. Arama', detail: 'gul ..' });
  });

  it.each([['intro', ['/L/B/Intro.txt'.replace('/B/', '/A/')]], ['ISTANBUL', ['/S/A/İstanbul.mp3']], ['track', ['/L/B/Track 2.txt', '/L/B/Track 10.txt']]])(
    '%s', (q, expected) => expect(names(searchResults(q, lyrics, songs).items)).toEqual(expected));

  it('a blank search finds nothing; the matches of one tree rank the same way', () => {
    expect(searchResults('   ', lyrics, songs).items).toEqual([]);
    expect(names(searchMatches(lyrics, 'gül'))).toEqual(['/L/A/Gül Bahçesi.txt', '/L/A/Sevgül.txt']);
  });
});

describe('filter', () => {
  const infos: Record<string, FileInfo> = {
    '/L/A/Sevgül.txt': { ton: 'LA', grup: 'POP' },
    '/L/A/Intro.txt': { ton: 'la', grup: 'pop', ritim: 'SLOW' },
    '/L/B/Intro.txt': { ton: 'LA', grup: 'POP' },
    '/S/A/Gül Bahçesi.mp3': { ton: 'LA', grup: 'ROCK' },
    '/S/A/İstanbul.mp3': { ton: 'LA', grup: 'POP', tempo: '120' },
  };
  it('matches set criteria ignoring case; no record never matches; first of a name per library', () => {
    const r = filterResults({ ton: 'LA', grup: 'POP', ritim: '' }, lyrics, songs, infos);
    expect(names(r.items)).toEqual(['/L/A/Intro.txt', '/S/A/İstanbul.mp3', '/L/A/Sevgül.txt']);
    expect(r.title).toEqual({ heading: '4. Filtreleme', detail: 'LA, POP' });
  });
  it('an empty filter lists every file with a record', () => {
    expect(filterResults({}, lyrics, songs, infos).items).toHaveLength(4);
    expect(filterResults({}, lyrics, songs, infos).title?.detail).toBe('');
  });
  it('offers the distinct values in Turkish order', () => {
    expect(uniqueOptionsOf({ a: { grup: 'ÇAY' }, b: { grup: 'BAL' }, c: { grup: 'ÇAY' }, d: { grup: 'DAĞ', ritim: '' } }))
      .toEqual({ ritim: [], tempo: [], grup: ['BAL', 'ÇAY', 'DAĞ'] });
  });
});

describe('header tag line', () => {
  it.each([
    [{ ton: 'MI' }, 'DO', 'MI +4 / -8'],
    [{ ton: 'DO' }, 'DO', 'DO'],
    [{ ton: 'MI', ritim: 'SLOW', tempo: '120', grup: 'POP' }, '', 'MI - SLOW - 120 - POP'],
    [{ tempo: '120.5', grup: 'POP' }, 'DO', 'POP'],
    [{ tempo: '98.6 bpm' }, 'DO', null],
    [{ tempo: '0' }, 'DO', null],
    [{ tempo: 'fast' }, 'DO', null],
    [{ ton: '', ritim: '  ' }, 'DO', null],
  ] as [FileInfo, string, string | null][])('%j with key %s gives %j', (info, keyboardKey, expected) => {
    expect(headerInfoLineOf(info, keyboardKey)).toBe(expected);
  });
  it('no record gives none', () => expect(headerInfoLineOf(undefined, 'DO')).toBeNull());
});
