// Every link change ends here: the state, the local-storage copy and the mirror file, in
// this order, so that a failed mirror write never keeps the other two from holding the map.
import { put } from '../persistence/jsonShape';
import { encodeLinkMap } from '../persistence/mirrorCodec';
import { writeMirrorLinks } from '../persistence/mirrorQueue';
import { loadStoredRoot, storeLinkMap, INFRA_PATH_KEY, LYRICS_PATH_KEY, type LinkMap, type StorageLike } from '../persistence/storageKeys';

export const LINKS_SYNC_FAILED = 'Links sync failed:';

export interface LinkStoreTarget {
  setInfraLyricsMap(map: LinkMap): void;
  storage?: StorageLike;
  writeMirrorLinks?(text: string): Promise<void>;
}

export interface ApplyLinkMapOptions {
  // Logged with the error when "lyrics_links.json" cannot be written; without it the
  // failure stays silent.
  mirrorFailureText?: string;
}

// Settles when the mirror write has finished or failed; never rejects.
export async function applyLinkMap(map: LinkMap, target: LinkStoreTarget, options: ApplyLinkMapOptions = {}): Promise<void> {
  target.setInfraLyricsMap(map);
  try {
    storeLinkMap(map, target.storage ?? localStorage);
  } catch (error) {
    console.error('Failed to store the link map:', error);
  }
  try {
    await (target.writeMirrorLinks ?? writeMirrorLinks)(encodeLinkMap(map));
  } catch (error) {
    if (options.mirrorFailureText) console.error(options.mirrorFailureText, error);
  }
}

// How a way's links meet the map in force when it stores them: the auto-link and the manual
// link replace what is there; the start-up re-link only fills songs that have no link yet.
export type LinkMerge = 'replace' | 'addOnly';

export function mergeLinks(current: Readonly<LinkMap>, links: Readonly<LinkMap>, merge: LinkMerge): LinkMap {
  const next: LinkMap = { ...current };
  for (const [song, lyrics] of Object.entries(links)) {
    if (merge === 'addOnly' && Object.hasOwn(next, song)) continue;
    put(next, song, lyrics);
  }
  return next;
}

export interface LibraryRoots {
  // As the folder dialog gave them; null when none is chosen.
  lyricsPath: string | null;
  infraPath: string | null;
}

export function storedLibraryRoots(storage: StorageLike = localStorage): LibraryRoots {
  return { lyricsPath: loadStoredRoot(LYRICS_PATH_KEY, storage), infraPath: loadStoredRoot(INFRA_PATH_KEY, storage) };
}
