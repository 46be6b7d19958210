// Figures, not tests: the CPU cost of a crossfade's ticks on the real transport (fake decks),
// beside the bare volume writes the ticks have to make. Divide by 240 for one tick.
import { bench, describe } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { createTransport } from '../playback/transport';
import { fakeAudio, FakeMedia } from '../tests/fakeDecks';

const A: LibraryNode = { name: 'A', type: 'file', path: '/m/A.ogg' };
const B: LibraryNode = { name: 'B', type: 'file', path: '/m/B.ogg' };
let tick: (() => void) | null = null;
const transport = createTransport({
  audio: fakeAudio().audio, readFile: async () => new Uint8Array(3),
  objectUrl: { create: () => 'blob:x', revoke: () => {} }, mimeTypeFor: () => 'audio/ogg', fileInfo: () => ({ volumeGain: 1.2 }),
  setPageFilterGains: () => {}, setInterval: (fn) => { tick = fn; return 1; }, clearInterval: () => { tick = null; },
});
const decks = [new FakeMedia(), new FakeMedia()];
decks.forEach((d, i) => transport.attachDeck(i as 0 | 1, d));
transport.load(A);
await new Promise((r) => setTimeout(r, 0));

describe('a whole 12 s crossfade: 240 ticks of 50 ms, the read and the deck swap', () => {
  bench('transport, both decks', async () => {
    await transport.crossfade(transport.get().nowPlayingItem?.path === A.path ? B : A, 'auto');
    while (tick) tick();
  });
  bench('reference: 240 times the two volume writes alone', () => {
    for (let i = 0; i < 240; i++) { decks[0].volume = i / 240; decks[1].volume = 1 - i / 240; }
  });
});
