// The two name-matching ways of linking: the auto-link over both libraries, started from the
// settings window, and the start-up re-link, which gives newly found copies of linked songs
// the same lyrics. The walks are plain async functions, so a library-wide lock can wrap them.
import { formatCount, text, type MessageTable } from '../../i18n/translations';
import { AUDIO_EXTENSIONS, LYRICS_EXTENSIONS } from '../../core/constants';
import { libraryPathOf } from '../../core/helpers';
import { join, message, readDir, type DirEntry } from '../../platform/host';
import { LIBRARY_BUSY_FALLBACK, libraryLock, type LibraryLock } from '../libraryLock';
import { put } from '../persistence/jsonShape';
import type { LinkMap } from '../persistence/storageKeys';
import { applyLinkMap, mergeLinks, storedLibraryRoots, type LibraryRoots, type LinkStoreTarget } from './linkStore';
import { baseNameOf, linkKeyOf, normalizeLinkName } from './normalizeLinkName';

export const NO_FOLDERS_FALLBACK = 'Lütfen önce Sözler ve Şarkılar klasörlerini seçin.';
export const AUTO_LINK_PROCESSING_FALLBACK = '...';
export const AUTO_LINK_NO_MATCH_FALLBACK = 'Eşleşen dosya bulunamadı.';

const slashes = (p: string) => libraryPathOf(p);

const endsWithOneOf = (name: string, extensions: readonly string[]) => {
  const lower = name.toLowerCase();
  return extensions.some((ext) => lower.endsWith(ext));
};

export const isLyricsFileName = (name: string) => endsWithOneOf(name, LYRICS_EXTENSIONS);
export const isAudioFileName = (name: string) => endsWithOneOf(name, AUDIO_EXTENSIONS);

// ---- the walk ---------------------------------------------------------------------------------

// Called for every file, with its name and its path in "/" form.
export type VisitFile = (name: string, path: string) => void;

// Told of each sub-folder the walk could not list, with the host's error.
export type SkippedFolder = (folder: string, error: unknown) => void;

const warnSkipped: SkippedFolder = (folder, error) => console.warn(`Skipping folder that cannot be listed ${folder}:`, error);

async function walkFolder(folder: string, visit: VisitFile, isRoot: boolean, skipped: SkippedFolder): Promise<void> {
  let entries: DirEntry[];
  let childPrefix: string;
  try {
    entries = await readDir(folder);
    // One join per folder gives the host's form of a child path; the names are appended to it.
    const probe = 'x';
    childPrefix = (await join(folder, probe)).slice(0, -probe.length);
  } catch (error) {
    if (isRoot) throw error;
    skipped(slashes(folder), error);
    return;
  }
  for (const entry of entries) {
    if (!entry.name) continue;
    const path = childPrefix + entry.name;
    if (entry.isDirectory) {
      // A link to a folder is not followed: it could lead back up the tree.
      if (!entry.isSymlink) await walkFolder(path, visit, false, skipped);
      continue;
    }
    visit(entry.name, slashes(path));
  }
}

// Depth-first in listing order, one folder at a time, names beginning with "." included.
// An unreadable sub-folder is skipped; only an unreadable root fails the walk.
export function walkLibraryFiles(root: string, visit: VisitFile, skipped: SkippedFolder = warnSkipped): Promise<void> {
  return walkFolder(root, visit, true, skipped);
}

// ---- the auto-link ----------------------------------------------------------------------------

export interface LinkWalkResult {
  // The map the walk started from, with its links applied.
  map: LinkMap;
  // Only the links the walk made, song path to lyrics path.
  links: LinkMap;
  // Songs whose link was added or changed.
  count: number;
}

// The first lyrics file met for a key wins. A key that folds to nothing never matches:
// it would tie every such song to one arbitrary file.
export async function lyricsByLinkKey(lyricsRoot: string): Promise<Map<string, string>> {
  const table = new Map<string, string>();
  await walkLibraryFiles(lyricsRoot, (name, path) => {
    if (!isLyricsFileName(name)) return;
    const key = linkKeyOf(name);
    if (key !== '' && !table.has(key)) table.set(key, path);
  });
  return table;
}

export async function autoLinkWalk(
  roots: { lyricsRoot: string; songsRoot: string },
  current: Readonly<LinkMap>,
): Promise<LinkWalkResult> {
  const table = await lyricsByLinkKey(roots.lyricsRoot);
  const map: LinkMap = { ...current };
  const links: LinkMap = {};
  let count = 0;
  await walkLibraryFiles(roots.songsRoot, (name, path) => {
    if (!isAudioFileName(name)) return;
    const key = linkKeyOf(name);
    const lyrics = key === '' ? undefined : table.get(key);
    if (lyrics === undefined || (Object.hasOwn(map, path) && map[path] === lyrics)) return;
    put(map, path, lyrics);
    put(links, path, lyrics);
    count++;
  });
  return { map, links, count };
}

export type AutoLinkOutcome =
  | { kind: 'missing-root' }
  | { kind: 'linked'; count: number }
  | { kind: 'no-match' }
  // Another library-wide run (CLEAN, UPPER, NORMAL or an auto-link) holds the lock.
  | { kind: 'busy' }
  | { kind: 'failed'; error: unknown };

export interface AutoLinkRun extends LinkStoreTarget {
  translations: Readonly<MessageTable>;
  // The map in force at the moment of storing, so a link made meanwhile survives.
  getLinkMap(): Readonly<LinkMap>;
  // Read from local storage at the call when absent.
  roots?: LibraryRoots;
  setIsAutoLinking(running: boolean): void;
  setAutoLinkStatus(status: string | null): void;
  // A native message box the run does not wait for.
  showMessage?(text: string): void;
  // The shared library-wide lock when absent.
  lock?: LibraryLock;
}

export function showMessageBox(body: string): void {
  message(body).catch((error) => console.error('Message box failed:', error));
}

export async function runAutoLink(run: AutoLinkRun): Promise<AutoLinkOutcome> {
  const { translations } = run;
  const show = run.showMessage ?? showMessageBox;
  const roots = run.roots ?? storedLibraryRoots(run.storage);
  if (!roots.infraPath || !roots.lyricsPath) {
    show(text(translations, 'no_lyrics_folder_selected', NO_FOLDERS_FALLBACK));
    return { kind: 'missing-root' };
  }
  const release = (run.lock ?? libraryLock).tryAcquire('autoLink');
  if (!release) {
    show(text(translations, 'library_task_busy', LIBRARY_BUSY_FALLBACK));
    return { kind: 'busy' };
  }
  run.setIsAutoLinking(true);
  run.setAutoLinkStatus(text(translations, 'auto_link_processing', AUTO_LINK_PROCESSING_FALLBACK));
  try {
    const result = await autoLinkWalk({ lyricsRoot: roots.lyricsPath, songsRoot: roots.infraPath }, run.getLinkMap());
    if (result.count > 0) {
      await applyLinkMap(mergeLinks(run.getLinkMap(), result.links, 'replace'), run);
      show(formatCount(text(translations, 'auto_link_success'), result.count));
      return { kind: 'linked', count: result.count };
    }
    show(text(translations, 'auto_link_no_match', AUTO_LINK_NO_MATCH_FALLBACK));
    return { kind: 'no-match' };
  } catch (error) {
    console.error('Auto link failed:', error);
    return { kind: 'failed', error };
  } finally {
    release();
    run.setIsAutoLinking(false);
    run.setAutoLinkStatus(null);
  }
}

// ---- the start-up re-link ---------------------------------------------------------------------

// From the songs already linked: link key of the file name to its lyrics, the later link
// winning. A name without "." gives nothing, nor does one whose key is empty.
export function relinkNameTable(map: Readonly<LinkMap>): Map<string, string> {
  const table = new Map<string, string>();
  for (const [song, lyrics] of Object.entries(map)) {
    const component = song.split(/[\\/]/).pop() ?? '';
    if (!component.includes('.')) continue;
    const key = normalizeLinkName(baseNameOf(component));
    if (key !== '') table.set(key, lyrics);
  }
  return table;
}

// Only songs without a link get one: a link already there, made by hand or by the
// auto-link, is never replaced.
export async function relinkWalk(songsRoot: string, current: Readonly<LinkMap>): Promise<LinkWalkResult> {
  const table = relinkNameTable(current);
  const map: LinkMap = { ...current };
  const links: LinkMap = {};
  let count = 0;
  if (table.size === 0) return { map, links, count };
  await walkLibraryFiles(songsRoot, (name, path) => {
    if (!isAudioFileName(name) || Object.hasOwn(map, path)) return;
    const key = linkKeyOf(name);
    const lyrics = key === '' ? undefined : table.get(key);
    if (lyrics === undefined) return;
    put(map, path, lyrics);
    put(links, path, lyrics);
    count++;
  });
  return { map, links, count };
}

export interface RelinkRun extends LinkStoreTarget {
  getLinkMap(): Readonly<LinkMap>;
  // Read from local storage (infraPath) at the call when absent.
  songsRoot?: string | null;
}

// Answers the number of links added; writes nothing when there is none.
export async function runStartupRelink(run: RelinkRun): Promise<number> {
  const songsRoot = run.songsRoot === undefined ? storedLibraryRoots(run.storage).infraPath : run.songsRoot;
  if (!songsRoot) return 0;
  try {
    const result = await relinkWalk(songsRoot, run.getLinkMap());
    if (result.count === 0) return 0;
    const current = run.getLinkMap();
    const added = Object.keys(result.links).filter((song) => !Object.hasOwn(current, song)).length;
    if (added === 0) return 0;
    await applyLinkMap(mergeLinks(current, result.links, 'addOnly'), run);
    return added;
  } catch (error) {
    console.error('Start-up relink failed:', error);
    return 0;
  }
}
