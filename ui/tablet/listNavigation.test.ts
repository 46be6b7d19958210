import { describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import {
  folderChain, navigationPathOf, planEnterFolder, planNavigateBack, playingRowScrollTop,
  revealLevel, scrollAfterNavigation, smartListItems, TOP_LEVEL,
} from './listNavigation';

const file = (path: string): LibraryNode => ({ name: path.slice(path.lastIndexOf('/') + 1).replace(/\.[^.]+$/, ''), type: 'file', path });
const folder = (path: string, children: LibraryNode[] = []): LibraryNode => ({ name: path.slice(path.lastIndexOf('/') + 1), type: 'folder', path, children });

const deep = folder('/m/Set/Deep', [file('/m/Set/Deep/c.mp3')]);
const set = folder('/m/Set', [deep, file('/m/Set/a.mp3'), file('/m/Set/b.mp3')]);
const empty = folder('/m/Empty');
const tree: LibraryNode[] = [set, empty, file('/m/loose.mp3')];

describe('what a level of the drill-down lists', () => {
  it.each([
    ['the top level keeps only folders', [], ['/m/Set', '/m/Empty']],
    ['an entered folder keeps only its files', [{ name: 'Set', path: '/m/Set' }], ['/m/Set/a.mp3', '/m/Set/b.mp3']],
    ['a deeper folder reached by a reveal', [{ name: 'Set', path: '/m/Set' }, { name: 'Deep', path: '/m/Set/Deep' }], ['/m/Set/Deep/c.mp3']],
    ['a folder the tree no longer holds lists nothing', [{ name: 'Gone', path: '/m/Gone' }], []],
  ])('%s', (_name, path, rows) => {
    expect(smartListItems(tree, path).map((n) => n.path)).toEqual(rows);
  });

  it('the stack is the chain of folders down to the shown folder', () => {
    expect(navigationPathOf(tree, { view: 'files', folder: deep })).toEqual([
      { name: 'Set', path: '/m/Set' }, { name: 'Deep', path: '/m/Set/Deep' }]);
    expect(navigationPathOf(tree, TOP_LEVEL)).toEqual([]);
    // "/m/Se" is no folder of "/m/Set/…".
    expect(folderChain(tree, '/m/Se')).toEqual([]);
  });
});

describe('entering a folder', () => {
  it.each([
    ['selects the first sub-folder, which is not listed', set, null, '/m/Set/Deep'],
    ['selects the first file when there is no sub-folder', deep, null, '/m/Set/Deep/c.mp3'],
    ['selects the playing song when it lies in the folder', set, file('/m/Set/b.mp3'), '/m/Set/b.mp3'],
    ['selects nothing in an empty folder', empty, null, null],
  ])('%s', (_name, target, playing, selection) => {
    const plan = planEnterFolder(target, playing);
    expect(plan.level).toEqual({ view: 'files', folder: target });
    expect(plan.selection?.path ?? null).toBe(selection);
  });
});

describe('going back', () => {
  it.each([
    ['does nothing at the top level', [], null],
    ['leaves the folder and selects it at the top level', [{ name: 'Set', path: '/m/Set' }], { level: 'top', selection: '/m/Set' }],
    ['leaves a revealed deep folder for its outer folder',
      [{ name: 'Set', path: '/m/Set' }, { name: 'Deep', path: '/m/Set/Deep' }], { level: '/m/Set', selection: '/m/Set/Deep' }],
    ['a folder gone from the tree shortens the stack and keeps the selection', [{ name: 'Gone', path: '/m/Gone' }], { level: 'top', selection: undefined }],
  ])('%s', (_name, path, expected) => {
    const plan = planNavigateBack(tree, path);
    if (expected === null) { expect(plan).toBeNull(); return; }
    expect(plan!.level.view === 'folders' ? 'top' : plan!.level.folder!.path).toBe(expected.level);
    expect(plan!.selection?.path).toBe(expected.selection);
  });
});

describe('revealing', () => {
  it.each([
    ['a song in a deep folder', '/m/Set/Deep/c.mp3', '/m/Set/Deep'],
    ['a song at the top level', '/m/loose.mp3', 'top'],
    ['a folder shows the level it lies in', '/m/Set/Deep', '/m/Set'],
  ])('%s', (_name, path, level) => {
    const l = revealLevel(tree, { name: 'x', type: path.endsWith('.mp3') ? 'file' : 'folder', path });
    expect(l.view === 'folders' ? 'top' : l.folder!.path).toBe(level);
  });

});

describe('the scroll after the stack changed', () => {
  const song = file('/m/Set/b.mp3');
  it.each([
    ['songs mode, the playing song\'s folder entered', 'infra', [{ name: 'Set', path: '/m/Set' }], true, 'playing'],
    ['paused', 'infra', [{ name: 'Set', path: '/m/Set' }], false, 'top'],
    ['another folder', 'infra', [{ name: 'Deep', path: '/m/Set/Deep' }], true, 'top'],
    ['lyrics mode', 'lyrics', [{ name: 'Set', path: '/m/Set' }], true, 'top'],
  ] as const)('%s', (_name, mode, path, isPlaying, kind) => {
    expect(scrollAfterNavigation({ mode, navigationPath: path, isPlaying, nowPlayingItem: song }).kind).toBe(kind);
  });

  it('puts the playing row nine rows below the top, never above it', () => {
    expect(playingRowScrollTop(1000, 60)).toBe(460);
    expect(playingRowScrollTop(100, undefined)).toBe(0);
    expect(playingRowScrollTop(700, 0)).toBe(250);
  });
});
