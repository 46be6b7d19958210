import { describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { A1, B, file, folder, lyricsTree, Rock } from './libraryListsFixtures';
import { applySortOrders, type SortOrders } from './sortOrders';

const paths = (nodes: LibraryNode[]) => nodes.map((n) => n.path);

describe('applySortOrders', () => {
  it('gives the tree itself without entries', () => {
    expect(applySortOrders(lyricsTree, {})).toBe(lyricsTree);
  });

  it.each<[string, SortOrders, string[], string[]]>([
    ['root entry', { root: ['/L/top.txt', '/L/B'] }, ['/L/top.txt', '/L/B', '/L/A'], ['/L/A/A1', '/L/A/a.txt', '/L/A/b.txt']],
    ['unknown paths ignored', { root: ['/nowhere', '/L/B'] }, ['/L/B', '/L/A', '/L/top.txt'], ['/L/A/A1', '/L/A/a.txt', '/L/A/b.txt']],
    ['folder entry, files before folders', { '/L/A': ['/L/A/b.txt', '/L/A/A1/x.txt', '/L/A/A1'] },
      ['/L/A', '/L/B', '/L/top.txt'], ['/L/A/b.txt', '/L/A/A1', '/L/A/a.txt']],
    ['repeated paths count once', { '/L/A': ['/L/A/a.txt', '/L/A/a.txt'] }, ['/L/A', '/L/B', '/L/top.txt'], ['/L/A/a.txt', '/L/A/A1', '/L/A/b.txt']],
    ['an empty list changes nothing', { root: [] }, ['/L/A', '/L/B', '/L/top.txt'], ['/L/A/A1', '/L/A/a.txt', '/L/A/b.txt']],
  ])('%s', (_name, orders, topLevel, inA) => {
    const sorted = applySortOrders(lyricsTree, orders);
    expect(paths(sorted)).toEqual(topLevel);
    expect(paths(sorted.find((n) => n.path === '/L/A')!.children!)).toEqual(inA);
  });

  it('keeps untouched levels as they are', () => {
    const sorted = applySortOrders(lyricsTree, { '/L/A': ['/L/A/b.txt'] });
    expect(sorted).not.toBe(lyricsTree);
    expect(sorted[1]).toBe(B);
    expect(sorted[0].children![1]).toBe(A1);
    expect(applySortOrders(lyricsTree, { '/L/elsewhere': ['/x'] })).toBe(lyricsTree);
  });

  it('orders the top level of whichever tree holds the listed paths', () => {
    const jazz = folder('/M/Jazz', [file('/M/Jazz/j.mp3')]);
    const tree = [jazz, Rock];
    const orders = { root: ['/M/Rock', '/L/B'] };
    expect(paths(applySortOrders(tree, orders))).toEqual(['/M/Rock', '/M/Jazz']);
    expect(paths(applySortOrders(lyricsTree, orders))).toEqual(['/L/B', '/L/A', '/L/top.txt']);
  });
});

