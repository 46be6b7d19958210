import { afterEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { runReactions } from '../core/reactions';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { createModel } from './model';
import { layoutPolicy } from './policy';
import { modelReactions } from './reactions';

afterEach(() => { setHostBridge(null); vi.restoreAllMocks(); localStorage.clear(); });

const flush = () => new Promise<void>((r) => setTimeout(r, 0));

// A lyrics library whose file holds `onDisk` while its node holds what the library read.
async function selecting(read: string | undefined, onDisk: string) {
  const host = new FakeHost().addFile('/L/a.txt', onDisk);
  // The file's read stays unanswered until the test lets it through.
  let answer: () => void = () => {};
  const held = new Promise<void>((r) => { answer = r; });
  const invoke = host.invoke.bind(host);
  const reads: Promise<unknown>[] = [];
  vi.spyOn(host, 'invoke').mockImplementation((command, ...rest) => {
    if (command !== 'plugin:fs|read_file') return invoke(command, ...rest);
    const read = held.then(() => invoke(command, ...rest));
    reads.push(read);
    return read;
  });
  setHostBridge(host);
  const node: LibraryNode = { name: 'a', type: 'file', path: '/L/a.txt', content: read };
  const model = createModel(layoutPolicy(), {});
  const { library, search, lyrics, settings, overlays, fileInfos } = model.stores;
  library.set({ mode: 'lyrics', lyricsTree: [{ name: 'L', type: 'folder', path: '/L', children: [node] }] });
  const stop = runReactions(modelReactions(model, model.dom), [library, search, lyrics, settings, overlays, fileInfos]);
  library.set({ selectedPath: node.path });
  await flush();
  const beforeTheRead = lyrics.get().lyricsToDisplay;
  expect(reads).toHaveLength(1);
  answer();
  await reads[0];
  await flush();
  const afterIt = lyrics.get().lyricsToDisplay;
  stop();
  return [beforeTheRead, afterIt];
}

describe('the shown lyrics of a selected file', () => {
  it.each([
    ['the text the library read, at once, and the same after the read', 'words', 'words', ['words', 'words']],
    ['the text the library read, then what the file holds now', 'old words', 'new words', ['old words', 'new words']],
    ['nothing before the read when the library has no text yet', undefined, 'words', [null, 'words']],
  ])('%s', async (_n, read, onDisk, expected) => {
    expect(await selecting(read, onDisk)).toEqual(expected);
  });
});
