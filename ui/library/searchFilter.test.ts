import { describe, expect, it, vi } from 'vitest';

import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { foldForSearch } from '../core/helpers';
import { filterResults, headerInfoLineOf, libraryIndex, libraryIndexReady, prepareLibraryIndex, searchMatches, searchResults, uniqueOptionsOf } from './searchFilter';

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

describe('over names folded once per tree', () => {
  // The plain definitions: fold every name on every search, one stable sort of both trees' hits.
  const collator = new Intl.Collator('tr-TR', { numeric: true, sensitivity: 'base' });
  const walk = (tree: LibraryNode[]): LibraryNode[] => tree.flatMap((n) => (n.type === 'file' ? [n] : walk(n.children ?? [])));
  const plainSearch = (q: string, trees: LibraryNode[][]) => {
    const f = foldForSearch(q.trim());
    const found = trees.flatMap((t) => {
      const seen = new Set<string>();
      return walk(t).filter((n) => { const k = foldForSearch(n.name); if (!k.includes(f) || seen.has(k)) return false; seen.add(k); return true; });
    });
    return found.map((node) => ({ node, p: foldForSearch(node.name).startsWith(f) }))
      .sort((a, b) => (a.p === b.p ? collator.compare(a.node.name, b.node.name) : a.p ? -1 : 1)).map((r) => r.node.path);
  };
  const words = ['Gül', 'gul', 'GÜL', 'Sevgül', 'İstanbul', 'istanbul', 'Istanbul', 'Track 2', 'Track 10', 'track 02', 'Café', 'Cafe', 'çay', 'Çay', 'Şarkı', 'sarki'];
  const build = (root: string, seed: number) => [0, 1, 2].map((f) => folder(`${root}/F${f}`,
    words.map((_, i) => file(`${root}/F${f}/${words[(i * seed + f) % words.length]} ${i % 3}.txt`))));
  const a = build('/L', 5);
  const b = build('/S', 7);

  it.each(['gul', 'ist', 'track', 'caf', 'a', 'sark', '2', 'ç', 'x'])('search %s ranks as the plain definition', (q) => {
    expect(names(searchResults(q, a, b).items)).toEqual(plainSearch(q, [a, b]));
    // One tree without de-duplication.
    const f = foldForSearch(q);
    const one = walk(a).filter((n) => foldForSearch(n.name).includes(f)).map((node) => ({ node, p: foldForSearch(node.name).startsWith(f) }))
      .sort((x, y) => (x.p === y.p ? collator.compare(x.node.name, y.node.name) : x.p ? -1 : 1)).map((r) => r.node.path);
    expect(names(searchMatches(a, q))).toEqual(one);
  });

  it('filters as the plain definition: first of a lower-cased name per library, then natural order', () => {
    const infos: Record<string, FileInfo> = {};
    [...walk(a), ...walk(b)].forEach((n, i) => { if (i % 3 !== 1) infos[n.path] = { grup: i % 2 ? 'POP' : 'pop' }; });
    const plain = [a, b].flatMap((t) => {
      const seen = new Set<string>();
      return walk(t).filter((n) => { const k = n.name.toLocaleLowerCase('tr-TR'); if (seen.has(k) || !infos[n.path]) return false; seen.add(k); return true; });
    }).sort((x, y) => collator.compare(x.name, y.name)).map((n) => n.path);
    expect(names(filterResults({ grup: 'Pop' }, a, b, infos).items)).toEqual(plain);
  });

  it('makes the index once per tree', () => {
    expect(libraryIndex(a)).toBe(libraryIndex(a));
    expect(libraryIndex(a).folded.slice(0, 2)).toEqual(walk(a).slice(0, 2).map((n) => foldForSearch(n.name)));
  });
});

describe('making the index after the tree is drawn', () => {
  it('folds in slices between tasks, and a search meanwhile finishes it at once', async () => {
    const files = Array.from({ length: 2500 }, (_, i) => file(`/L/Big/Gül ${i}.txt`));
    const tree = [folder('/L/Big', files)];
    prepareLibraryIndex(tree);
    // A search before the slices are done gives the whole answer.
    expect(searchResults('gul 249', tree, []).items.map((n) => n.name)).toEqual(['Gül 249', ...Array.from({ length: 10 }, (_, i) => `Gül 249${i}`)].filter((n) => Number(n.slice(4)) < 2500));
    const other = [folder('/L/Other', files.slice(0, 1500))];
    prepareLibraryIndex(other);
    expect(libraryIndexReady(other)).toBe(false);
    await vi.waitFor(() => expect(libraryIndexReady(other)).toBe(true));
    const index = libraryIndex(other);
    expect(index.folded).toHaveLength(1500);
    expect(index.folded[1499]).toBe('gul 1499');
  });

  it('stops making the index of a tree that was replaced, and a search of it still finishes it', async () => {
    // Both as small, so the old one's steps, queued first, would be done by the time the new one is.
    const files = Array.from({ length: 10 }, (_, i) => file(`/L/Old/Şarkı ${i}.txt`));
    const old = [folder('/L/Old', files)];
    let current = true;
    prepareLibraryIndex(old, () => current);
    current = false;
    const next = [folder('/L/New', files.map((f) => ({ ...f, path: f.path.replace('Old', 'New') })))];
    prepareLibraryIndex(next);
    await vi.waitFor(() => expect(libraryIndexReady(next)).toBe(true));
    expect(libraryIndexReady(old)).toBe(false);
    expect(searchResults('sarki 9', old, []).items.map((n) => n.name)).toEqual(['Şarkı 9']);
    expect(libraryIndexReady(old)).toBe(true);
  });
});
