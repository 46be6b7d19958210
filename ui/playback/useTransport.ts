// The desktop's transport: made once with the real adapter, host reads and the page audio
// graph; components read its state through the store hook.
import { useEffect, useMemo, useSyncExternalStore } from 'react';

import { mimeTypeFor } from '../core/helpers';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { openSong, readFile } from '../platform/host';
import * as audioLib from './audioLib';
import { createPageAudioGraph } from './pageAudioGraph';
import { createTransport, type Transport, type TransportDeps, type TransportState } from './transport';

export interface TransportHandle {
  transport: Transport;
  deck1Ref: (el: HTMLAudioElement | null) => void;
  deck2Ref: (el: HTMLAudioElement | null) => void;
}

export function useTransport(p: {
  fileInfo: (path: string) => FileInfo | undefined;
  onPause: () => void;
  onLoaded: (item: LibraryNode) => void;
  // Auto-play's and the crossfades' events, read when they happen.
  events?: () => Pick<TransportDeps, 'onProgress' | 'onSongEnded' | 'onSongFailed' | 'onPlayFailed' | 'onCrossfade'> | null;
}): TransportHandle {
  const handle = useMemo<TransportHandle>(() => {
    const graph = createPageAudioGraph();
    const transport = createTransport({
      audio: audioLib,
      readFile,
      openSong,
      objectUrl: {
        create: (bytes, type) => URL.createObjectURL(new Blob([bytes as BlobPart], { type })),
        revoke: (url) => URL.revokeObjectURL(url),
      },
      mimeTypeFor,
      fileInfo: (path) => p.fileInfo(path),
      setPageFilterGains: (gains) => graph.setGains(gains),
      onLoaded: (item) => p.onLoaded(item),
      onPause: () => p.onPause(),
      onProgress: (remaining) => p.events?.()?.onProgress?.(remaining),
      onSongEnded: (item) => p.events?.()?.onSongEnded?.(item),
      onSongFailed: (item) => p.events?.()?.onSongFailed?.(item),
      onPlayFailed: (item) => p.events?.()?.onPlayFailed?.(item),
      onCrossfade: (event, item, kind) => p.events?.()?.onCrossfade?.(event, item, kind),
    });
    const attach = (index: 0 | 1) => (el: HTMLAudioElement | null) => {
      transport.attachDeck(index, el ? graph.routeDeck(el) : null);
    };
    return { transport, deck1Ref: attach(0), deck2Ref: attach(1) };
    // The callbacks read the stores when they run; the transport is made once.
  }, []);
  // Leaving the layout stops the song; the transport itself stays usable (a remount reuses it).
  useEffect(() => () => handle.transport.load(null), [handle]);
  return handle;
}

export function useTransportState(transport: Transport): TransportState {
  return useSyncExternalStore(transport.subscribe, transport.get);
}
