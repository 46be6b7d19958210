// A transport that records the calls the model makes (a song by its name) and holds the state
// the model reads.
import type { LibraryNode } from '../core/libraryTypes';
import type { Transport, TransportState } from '../playback/transport';

export function recordingTransport(nowPlaying: LibraryNode | null, state: Partial<TransportState>) {
  const calls: string[] = [];
  const current = { nowPlayingItem: nowPlaying, isPlaying: true, currentTranspose: 0, playbackRate: 1, ...state } as TransportState;
  const transport = new Proxy({} as Transport, {
    get: (_t, name: string) => {
      if (name === 'get') return () => current;
      if (name === 'subscribe') return () => () => {};
      return (...args: unknown[]) => { calls.push([name, ...args.map((a) => (a as LibraryNode)?.name ?? a)].join(' ')); };
    },
  });
  return { transport, calls };
}
