// The one writer of fileInfos. The current map lives in a small store outside React, so a
// save always builds on every save before it, even two in the same turn, before any render.
import type { FileInfo } from '../../core/libraryTypes';
import { cloneJson, put } from './jsonShape';
import { withMirrorFileInfos } from './mirrorCodec';
import { localMirrorState, mirrorQueue, type MirrorQueue } from './mirrorQueue';
import { storeFileInfos, type FileInfoMap, type StorageLike } from './storageKeys';

export interface FileInfoStore {
  get(): Readonly<FileInfoMap>;
  // Replaces the whole map without storing it (the start-up load, which stores it itself).
  set(map: FileInfoMap): void;
  // For useSyncExternalStore; answers the unsubscribe function.
  subscribe(listener: () => void): () => void;
}

export function createFileInfoStore(initial: FileInfoMap = {}): FileInfoStore {
  let current: FileInfoMap = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => current,
    set(map) {
      current = map;
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

// A new map with each given record in place of the path's old one; the old map is untouched.
export function withFileInfos(map: Readonly<FileInfoMap>, records: Readonly<FileInfoMap>): FileInfoMap {
  const next: FileInfoMap = { ...map };
  for (const [path, record] of Object.entries(records)) put(next, path, record);
  return next;
}

export interface SaveFileInfoOptions {
  queue?: MirrorQueue;
  storage?: StorageLike;
  // Logged with the error when the mirror update fails.
  syncFailureText?: string;
}

// Several records in one state change, one local-storage write and one mirror update (the
// volume adjuster passes "Volume adjustments sync failed:"). Never fails; settles when the
// mirror update has finished or failed.
export async function saveFileInfos(
  store: FileInfoStore,
  records: Readonly<FileInfoMap>,
  options: SaveFileInfoOptions = {},
): Promise<void> {
  // A copy, so a caller changing its object later changes neither state nor the queued entry.
  const saved = cloneJson(records) as FileInfoMap;
  const next = withFileInfos(store.get(), saved);
  store.set(next);
  try {
    storeFileInfos(next, options.storage ?? localStorage);
  } catch (error) {
    console.error('Failed to store file infos:', error);
  }
  try {
    await (options.queue ?? mirrorQueue).updateMirrorSettings((settings) => withMirrorFileInfos(settings, saved));
  } catch (error) {
    console.error(options.syncFailureText ?? 'FileInfo sync failed:', error);
  }
}

// The record replaces the path's whole record: a field it lacks is gone afterwards. Closing the
// file-info panel is left to that panel's own save.
export function saveFileInfo(
  store: FileInfoStore,
  path: string,
  record: Readonly<FileInfo>,
  options: SaveFileInfoOptions = {},
): Promise<void> {
  const one: FileInfoMap = {};
  put(one, path, record as FileInfo);
  return saveFileInfos(store, one, options);
}

// A "settings.json" that does not parse is rebuilt from this store's map (with the roots and
// the saved settings from local storage), never from the one entry being saved.
export function connectMirrorRebuild(store: FileInfoStore, queue: MirrorQueue = mirrorQueue): void {
  queue.setStateSource(() => localMirrorState(store.get()));
}
