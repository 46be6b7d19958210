import { afterEach, beforeEach, describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { createModel } from './model';
import { layoutPolicy } from './policy';
import type { Transport } from '../playback/transport';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';

const stillTransport = () => new Proxy({} as Transport, {
  get: (_t, name: string) => {
    if (name === 'get') return () => ({ nowPlayingItem: null, isPlaying: false, currentTranspose: 0, playbackRate: 1 });
    if (name === 'subscribe') return () => () => {};
    return () => {};
  },
});

beforeEach(() => { setHostBridge(new FakeHost()); localStorage.clear(); });
afterEach(() => { setHostBridge(null); });

describe('a search panel committing its typed text', () => {
  const tree: LibraryNode[] = [{ name: 'A', type: 'folder', path: '/l/A', children: [{ name: 'Mavi', type: 'file', path: '/l/A/Mavi.txt' }] }];
  it.each([
    ['a blank text commits nothing and the panel stays open', '   ', '', true, true],
    ['a text commits as typed, closes the panel and ends an applied filter', ' mavi ', ' mavi ', false, false],
  ])('%s', (_name, typed, committed, panelOpen, filterActive) => {
    const model = createModel(layoutPolicy(), { stores: { transport: stillTransport() } });
    model.stores.library.set({ lyricsTree: tree });
    model.stores.search.set({ isSearchPanelOpen: true, isFilterActive: true });
    model.dispatch({ type: 'commitTypedSearch', text: typed });
    const se = model.stores.search.get();
    expect(se.committedSearch).toBe(committed);
    expect(se.isSearchPanelOpen).toBe(panelOpen);
    expect(se.isFilterActive).toBe(filterActive);
  });
});
