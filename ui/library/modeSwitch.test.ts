import { describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import {
  emptyMemories, FOLDERS_VIEW, isUnderRoot, kindOfItem, planModeChange, planReveal, rememberSelection, selectsPlayingSongFolder,
  type ModeSwitchInput,
} from './modeSwitch';

const file = (path: string): LibraryNode => ({ name: path.split('/').pop()!.replace(/\.[^.]*$/, ''), type: 'file', path });
const folder = (path: string, children: LibraryNode[]): LibraryNode => ({ name: path.split('/').pop()!, type: 'folder', path, children });

const lyricsA = file('/L/Pop/a.txt');
const lyricsTree = [folder('/L/Pop', [lyricsA, file('/L/Pop/b.txt')]), folder('/L/Rock', [file('/L/Rock/c.txt')]), file('/L/top.txt')];
const song = file('/S/Live/s.mp3');
const otherSong = file('/S/Studio/t.mp3');
const infraTree = [folder('/S/Live', [song]), folder('/S/Studio', [otherSong])];
const parentOf = (p: string) => (p.lastIndexOf('/') > 2 ? p.slice(0, p.lastIndexOf('/')) : null);

function input(over: Partial<ModeSwitchInput>): ModeSwitchInput {
  return {
    newMode: 'infra', mode: 'lyrics', callerChoosesSelection: false, selectedPath: null, searchOrFilterInForce: false,
    smartView: true, current: FOLDERS_VIEW, pendingReveal: null, playingItem: null, memories: emptyMemories(),
    trees: { lyrics: lyricsTree, infra: infraTree }, parentOf, ...over,
  };
}

describe('mode switch', () => {
  it('does nothing for the mode already shown', () => {
    expect(planModeChange(input({ newMode: 'lyrics' }))).toBeNull();
  });

  it('goes to the playing song and shows its folder (smart and standard view)', () => {
    const smart = planModeChange(input({ playingItem: song }))!;
    expect(smart.selection).toBe(song.path);
    expect(smart.smart).toEqual({ view: 'files', folderPath: infraTree[0].path });
    expect(smart.revealTarget).toBe(song.path);
    const standard = planModeChange(input({ playingItem: song, smartView: false }))!;
    expect(standard.openFolder).toBe('/S/Live');
    expect(standard.smart).toBeNull();
  });

  it('remembers the item left behind and comes back to it', () => {
    const out = planModeChange(input({ selectedPath: lyricsA.path }))!;
    expect(out.memories.lastLyricsPath).toBe(lyricsA.path);
    const back = planModeChange(input({ newMode: 'lyrics', mode: 'infra', memories: out.memories }))!;
    expect(back.selection).toBe(lyricsA.path);
    expect(back.smart).toEqual({ view: 'files', folderPath: lyricsTree[0].path });
  });

  it.each([
    ['a last item that is gone', file('/L/Gone/x.txt'), lyricsTree[0]],
    ['no last item', null, lyricsTree[0]],
  ])('falls back to the first folder for %s', (_name, last, expected) => {
    const memories = { ...emptyMemories(), lastLyricsPath: last?.path ?? null };
    expect(planModeChange(input({ newMode: 'lyrics', mode: 'infra', memories }))!.selection).toBe(expected.path);
  });

  it('with nothing playing restores the songs view memory and the last song', () => {
    const memories = { ...emptyMemories(), lastInfraPath: otherSong.path, smart: { lyrics: FOLDERS_VIEW, infra: FOLDERS_VIEW } };
    const plan = planModeChange(input({ memories }))!;
    expect(plan.selection).toBe(otherSong.path);
    expect(plan.smart).toEqual({ view: 'files', folderPath: infraTree[1].path });
  });

  it('during a search takes the search memory unless the caller chooses', () => {
    const memories = { ...emptyMemories(), searchSelectionMemory: { lyrics: lyricsA.path, infra: null } };
    const plan = planModeChange(input({ newMode: 'lyrics', mode: 'infra', searchOrFilterInForce: true, memories, selectedPath: song.path }))!;
    expect(plan.selection).toBe(lyricsA.path);
    expect(plan.memories.lastInfraPath).toBeNull();  // nothing remembered during a search
  });

  it('a pending reveal wins', () => {
    const plan = planModeChange(input({ pendingReveal: otherSong.path, playingItem: song }))!;
    expect(plan.selection).toBe(otherSong.path);
    expect(plan.revealTarget).toBe(otherSong.path);
    expect(plan.smart).toEqual({ view: 'files', folderPath: infraTree[1].path });
  });
});

describe('reveal and memories', () => {
  it('shows the item\'s folder before selecting it', () => {
    expect(planReveal(lyricsA, lyricsTree, true, parentOf)).toEqual({ smart: { view: 'files', folderPath: lyricsTree[0].path }, openFolder: null });
    expect(planReveal(file('/L/top.txt'), lyricsTree, true, parentOf).smart).toEqual(FOLDERS_VIEW);
    expect(planReveal(lyricsA, lyricsTree, false, parentOf)).toEqual({ smart: null, openFolder: '/L/Pop' });
  });

  it('remembers selections of the tree, and of a search apart', () => {
    let m = rememberSelection(emptyMemories(), { mode: 'lyrics', selectedPath: lyricsA.path, searchOrFilterInForce: false, currentTree: lyricsTree });
    expect(m.lastLyricsPath).toBe(lyricsA.path);
    m = rememberSelection(m, { mode: 'lyrics', selectedPath: '/elsewhere.txt', searchOrFilterInForce: false, currentTree: lyricsTree });
    expect(m.lastLyricsPath).toBe(lyricsA.path);
    m = rememberSelection(m, { mode: 'infra', selectedPath: song.path, searchOrFilterInForce: true, currentTree: infraTree });
    expect(m.searchSelectionMemory.infra).toBe(song.path);
    expect(m.lastInfraPath).toBeNull();
  });

  it.each([
    ['from a row outside the folder', otherSong, true],
    ['from a file inside the folder', song, false],
    ['from the folder itself', infraTree[0], false],
  ])('selecting the playing song\'s folder %s reveals it: %s', (_n, previous, expected) => {
    expect(selectsPlayingSongFolder(previous, infraTree[0], song, false, parentOf)).toBe(expected);
  });

  it('never while list auto-play runs or nothing plays', () => {
    expect(selectsPlayingSongFolder(otherSong, infraTree[0], song, true, parentOf)).toBe(false);
    expect(selectsPlayingSongFolder(otherSong, infraTree[0], null, false, parentOf)).toBe(false);
  });
});

describe('roots and the library of an item', () => {
  it.each([
    ['/x/Songs/a.mp3', '/x/Songs', true],
    ['/x/Songs', '/x/Songs', true],
    ['/x/Songs 2/a.mp3', '/x/Songs', false],
    ['/x/songs/A.mp3', '/X/Songs/', true],
    ['C:\\x\\Songs\\a.mp3', 'C:/x/Songs', true],
    ['/anything', '', true],
  ])('%s under %s: %s', (path, root, under) => {
    expect(isUnderRoot(path, root)).toBe(under);
  });

  it('a folder belongs to the lyrics library by its root, a file by its extension', () => {
    expect(kindOfItem(folder('/l/Hymns', []), '/l')).toBe('lyrics');
    expect(kindOfItem(folder('/l 2/Hymns', []), '/l')).toBe('infra');
    expect(kindOfItem(folder('/m/Set', []), null)).toBe('lyrics');
    expect(kindOfItem(file('/m/a.TXT'), '/l')).toBe('lyrics');
    expect(kindOfItem(file('/m/a.mp3'), null)).toBe('infra');
  });
});

