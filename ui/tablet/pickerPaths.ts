// The in-app picker's paths: where it starts, joining and going up, what the path bar shows,
// the order of a listing, and the test that a folder holds a file of a kind somewhere below it.
import type { DirEntry } from '../platform/host';

export const ANDROID_STORAGE_ROOT = '/storage/emulated/0';

export type PickerMode = 'main' | 'lyrics' | 'extra-set' | 'extra-single';

export const isFileMode = (mode: PickerMode) => mode === 'lyrics' || mode === 'extra-single';

export interface PickerEntry {
  name: string;
  path: string;
  isDirectory: boolean;
}

// The device's storage on android when it is there; elsewhere (ios, a test host) the home
// folder, so the picker never opens on a folder nobody can list.
export async function storageRootFor(osType: string, deps: { exists(path: string): Promise<boolean>; homeDir(): Promise<string> }): Promise<string> {
  if (osType === 'android') {
    try {
      if (await deps.exists(ANDROID_STORAGE_ROOT)) return ANDROID_STORAGE_ROOT;
    } catch (e) {
      console.warn('Internal storage not reachable:', e);
    }
  }
  try {
    return await deps.homeDir();
  } catch (e) {
    console.warn('No home folder for the picker:', e);
    return ANDROID_STORAGE_ROOT;
  }
}

export function joinEntry(folder: string, name: string): string {
  return folder.endsWith('/') ? `${folder}${name}` : `${folder}/${name}`;
}

// The folder above; null where the picker cannot go up (its storage root, or "/").
export function parentPath(current: string, storageRoot: string): string | null {
  if (current === storageRoot || current === '/') return null;
  const cut = current.lastIndexOf('/');
  return cut <= 0 ? '/' : current.slice(0, cut);
}

export function shownPath(current: string, storageRoot: string, internalStorage: string): string {
  if (current === storageRoot) return internalStorage;
  return current.startsWith(`${storageRoot}/`) ? internalStorage + current.slice(storageRoot.length) : current;
}

// Folders first, then files, each by the web view's default string order; nothing is hidden.
export function pickerEntries(folder: string, entries: readonly DirEntry[]): PickerEntry[] {
  const rows = entries.filter((e) => e.name).map((e) => ({ name: e.name, path: joinEntry(folder, e.name), isDirectory: e.isDirectory }));
  return rows.sort((a, b) => (a.isDirectory !== b.isDirectory ? (a.isDirectory ? -1 : 1) : a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

// Depth-first in listing order; a link to a folder is not followed, and a folder that cannot be
// listed counts as holding nothing.
export async function hasFilesWithExtensions(folder: string, extensions: readonly string[], readDir: (path: string) => Promise<DirEntry[]>): Promise<boolean> {
  let entries: DirEntry[];
  try {
    entries = await readDir(folder);
  } catch (e) {
    console.warn(`Error checking files in directory ${folder}:`, e);
    return false;
  }
  for (const entry of entries) {
    if (!entry.name) continue;
    if (entry.isDirectory) {
      if (entry.isSymlink) continue;
      if (await hasFilesWithExtensions(joinEntry(folder, entry.name), extensions, readDir)) return true;
      continue;
    }
    const lower = entry.name.toLowerCase();
    if (extensions.some((ext) => lower.endsWith(ext))) return true;
  }
  return false;
}
