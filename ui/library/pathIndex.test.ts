import { describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { headerRowFor } from './libraryLists';
import { createLibraryStore } from './libraryStore';
import { buildPathIndex, nodeAt, selectedNode, smartFolderOf } from './pathIndex';

const file = (path: string, content?: string): LibraryNode => ({ name: path.split('/').pop()!, type: 'file', path, content });
const folder = (path: string, children: LibraryNode[]): LibraryNode => ({ name: path.split('/').pop()!, type: 'folder', path, children });

const a = file('/l/Pop/a.txt', 'old');
const pop = folder('/l/Pop', [a]);
const song = file('/m/Set/s.mp3');
const set = folder('/m/Set', [song]);

describe('the path index', () => {
  const index = buildPathIndex([pop], [set]);

  it.each([
    ['a file of the first tree', '/l/Pop/a.txt', a],
    ['a folder of the second tree', '/m/Set', set],
    ['another case and slash', '\\M\\set\\S.MP3', song],
    ['a path in no tree', '/l/Gone.txt', null],
    ['no path', null, null],
  ])('finds %s', (_name, path, node) => {
    expect(index.nodeAt(path)).toBe(node);
  });

  it('answers a folder\'s header row by its own path, the same row every time', () => {
    const header = index.nodeAt(headerRowFor(pop).path);
    expect(header).toEqual(headerRowFor(pop));
    expect(index.nodeAt(headerRowFor(pop).path)).toBe(header);
    expect(index.nodeAt(headerRowFor(a).path)).toBeNull();
  });

  it('prefers the path as written where two differ only in case', () => {
    const upper = file('/m/A.mp3');
    const lower = file('/m/a.mp3');
    expect(buildPathIndex([upper, lower]).nodeAt('/m/a.mp3')).toBe(lower);
  });
});

describe('a kept path against a changed tree', () => {
  it('finds the new node of a tree read again or a saved text, and none once it is gone', () => {
    const library = createLibraryStore();
    library.set({ lyricsTree: [pop], infraTree: [set], selectedPath: a.path });
    expect(selectedNode(library.get())).toBe(a);
    const saved = { ...a, content: 'new' };
    library.set({ lyricsTree: [{ ...pop, children: [saved] }] });
    expect(selectedNode(library.get())).toBe(saved);
    library.set({ lyricsTree: [] });
    expect(selectedNode(library.get())).toBeNull();
    expect(nodeAt(library.get(), song.path)).toBe(song);
  });

  it('finds the sorted tree\'s node, as the list shows it', () => {
    const library = createLibraryStore();
    const b = file('/l/Pop/b.txt');
    library.set({ lyricsTree: [folder('/l/Pop', [a, b])], sortOrders: { '/l/Pop': ['/l/Pop/b.txt'] } });
    expect(nodeAt(library.get(), '/l/Pop')?.children?.map((n) => n.path)).toEqual(['/l/Pop/b.txt', '/l/Pop/a.txt']);
  });
});

describe('the smart view\'s folder', () => {
  it('is the tree\'s node, and a folder gone keeps a stand-in by its path, the same one every time', () => {
    const library = createLibraryStore();
    library.set({ lyricsTree: [pop], smartListView: 'files', smartListFolderPath: pop.path });
    expect(smartFolderOf(library.get())).toBe(pop);
    library.set({ lyricsTree: [] });
    const gone = smartFolderOf(library.get());
    expect(gone).toEqual({ name: 'Pop', type: 'folder', path: '/l/Pop', children: [] });
    expect(smartFolderOf(library.get())).toBe(gone);
    library.set({ smartListFolderPath: null });
    expect(smartFolderOf(library.get())).toBeNull();
  });
});
