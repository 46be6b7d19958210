// The page's transport: made once with the real adapter, host reads and the page audio graph;
// components read its state through the store hook.
import { useSyncExternalStore } from 'react';

import { mimeTypeFor } from '../core/helpers';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { openSong, readFile } from '../platform/host';
import * as audioLib from './audioLib';
import { readAddressStart } from './decoding';
import { createPageAudioGraph } from './pageAudioGraph';
import { createTransport, type Transport, type TransportDeps, type TransportState } from './transport';

export interface TransportHandle {
  transport: Transport;
  deck1Ref: (el: HTMLAudioElement | null) => void;
  deck2Ref: (el: HTMLAudioElement | null) => void;
}

export type TransportEvents = Pick<TransportDeps, 'onProgress' | 'onSongEnded' | 'onSongFailed' | 'onPlayFailed' | 'onCrossfade'>;

export function createPageTransport(p: {
  fileInfo: (path: string) => FileInfo | undefined;
  onPause: () => void;
  onLoaded: (item: LibraryNode) => void;
  transposeRange?: number;
} & Pick<TransportDeps, 'eqCopy' | 'liveEqTimeConstant' | 'primeDecks'> & TransportEvents): TransportHandle {
  const graph = createPageAudioGraph();
  const transport = createTransport({
    audio: audioLib,
    readFile,
    openSong,
    readSongStart: readAddressStart,
    transposeRange: p.transposeRange,
    eqCopy: p.eqCopy,
    liveEqTimeConstant: p.liveEqTimeConstant,
    primeDecks: p.primeDecks,
    objectUrl: {
      create: (bytes, type) => URL.createObjectURL(new Blob([bytes as BlobPart], { type })),
      revoke: (url) => URL.revokeObjectURL(url),
    },
    mimeTypeFor,
    fileInfo: p.fileInfo,
    setPageFilterGains: (gains, timeConstant) => graph.setGains(gains, timeConstant),
    onLoaded: p.onLoaded,
    onPause: p.onPause,
    onProgress: p.onProgress,
    onSongEnded: p.onSongEnded,
    onSongFailed: p.onSongFailed,
    onPlayFailed: p.onPlayFailed,
    onCrossfade: p.onCrossfade,
  });
  const attach = (index: 0 | 1) => (el: HTMLAudioElement | null) => {
    transport.attachDeck(index, el ? graph.routeDeck(el) : null);
  };
  return { transport, deck1Ref: attach(0), deck2Ref: attach(1) };
}

export function useTransportState(transport: Transport): TransportState {
  return useSyncExternalStore(transport.subscribe, transport.get);
}
