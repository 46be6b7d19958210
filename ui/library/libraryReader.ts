// Reads a library folder into a tree of LibraryNodes, keeps only the newest read of each
// mode, and runs the choice of a new library root.
import { SELECT_MAIN_FOLDER_TITLE_PREFIX } from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import { AUDIO_EXTENSIONS, LYRICS_EXTENSIONS } from '../core/constants';
import { decodeTextWithFallback, hostIsWindows, libraryPathOf, readTextWithFallback } from '../core/helpers';
import { openDialog, readLibraryFolder, type LibraryFolderEntry } from '../platform/host';
import type { LibraryNode } from '../core/libraryTypes';
import { prepareLibraryIndex } from './searchFilter';

export type LibraryMode = 'lyrics' | 'infra';

export const ROOT_STORAGE_KEYS: Readonly<Record<LibraryMode, 'lyricsPath' | 'infraPath'>> = Object.freeze({
  lyrics: 'lyricsPath',
  infra: 'infraPath',
});

// Members of "settings.json" → general that hold the roots.
export const MIRROR_ROOT_KEYS: Readonly<Record<LibraryMode, 'lyrics_folder' | 'music_folder'>> = Object.freeze({
  lyrics: 'lyrics_folder',
  infra: 'music_folder',
});

export function extensionsFor(mode: LibraryMode): readonly string[] {
  return mode === 'lyrics' ? LYRICS_EXTENSIONS : AUDIO_EXTENSIONS;
}

// The web view's own locale; digit runs compare as numbers, case and accents are ignored.
const siblingCollator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

export function compareSiblings(a: LibraryNode, b: LibraryNode): number {
  if (a.type !== b.type) return a.type === 'folder' ? -1 : 1;
  return siblingCollator.compare(a.name, b.name);
}

// Array sort is stable, so names that compare equal keep the listing order.
export function sortSiblings(nodes: readonly LibraryNode[]): LibraryNode[] {
  return [...nodes].sort(compareSiblings);
}

// Stands as the content of a lyrics file that could not be read.
export function unreadableFileNotice(fileName: string): string {
  return `[Dosya okunamadı: ${fileName}]`;
}

function matchedExtension(name: string, extensions: readonly string[]): string | undefined {
  const lower = name.toLowerCase();
  return extensions.find((ext) => lower.endsWith(ext));
}

// Bounds the calls in flight (one per folder, and a single read for a file the folder's
// answer had no room for): a library of thousands of folders must not queue them all at once.
export const MAX_READS_IN_FLIGHT = 32;

function limiter(max: number) {
  let active = 0;
  const waiting: (() => void)[] = [];
  return async <T>(task: () => Promise<T>): Promise<T> => {
    if (active >= max) await new Promise<void>((resolve) => waiting.push(resolve));
    active++;
    try {
      return await task();
    } finally {
      active--;
      waiting.shift()?.();
    }
  };
}

type Limit = ReturnType<typeof limiter>;

// What every folder of one tree's read shares.
interface TreeRead {
  extensions: readonly string[];
  withContent: boolean;
  limit: Limit;
  // Whether "\\" separates folders in the host's paths.
  windows: boolean;
}

async function readSubFolder(fullPath: string, name: string, path: string, run: TreeRead): Promise<LibraryNode | null> {
  let children: LibraryNode[];
  try {
    children = await readFolder(fullPath, run);
  } catch (e) {
    // Only the root's listing fails the read; an unreadable sub-folder is left out.
    console.warn(`Skipping folder that cannot be listed ${fullPath}:`, e);
    return null;
  }
  return children.length ? { name, type: 'folder', path, children } : null;
}

function unreadable(node: LibraryNode, fullPath: string, fileName: string, e: unknown): LibraryNode {
  console.error(`Could not read file ${fullPath}:`, e);
  node.content = unreadableFileNotice(fileName);
  return node;
}

async function readAlone(node: LibraryNode, fullPath: string, fileName: string, limit: Limit): Promise<LibraryNode> {
  try {
    node.content = await limit(() => readTextWithFallback(fullPath));
    return node;
  } catch (e) {
    return unreadable(node, fullPath, fileName, e);
  }
}

// The node of one entry, at once when the folder's answer holds all it needs; a sub-folder, or
// a file the answer had no room for (or did not count as kept), is read with its own calls.
function readEntry(childPrefix: string, entry: LibraryFolderEntry, run: TreeRead): LibraryNode | null | Promise<LibraryNode | null> {
  const name = entry.name;
  if (!name || name.startsWith('.')) return null;
  const fullPath = childPrefix + name;
  const path = libraryPathOf(fullPath, run.windows);
  // A link is never followed into a folder; a linked file counts by its name.
  if (entry.isDirectory && !entry.isSymlink) return readSubFolder(fullPath, name, path, run);
  if (entry.isDirectory) return null;
  const ext = matchedExtension(name, run.extensions);
  if (ext === undefined) return null;
  const node: LibraryNode = { name: name.slice(0, name.length - ext.length), type: 'file', path };
  if (!run.withContent) return node;
  if (entry.error !== undefined) return unreadable(node, fullPath, name, entry.error);
  if (!entry.bytes) return readAlone(node, fullPath, name, run.limit);
  node.content = decodeTextWithFallback(entry.bytes, fullPath);
  return node;
}

async function readFolder(folder: string, run: TreeRead): Promise<LibraryNode[]> {
  // One call lists the folder with the texts; its prefix is the host's form of a child path.
  const listing = await run.limit(() => readLibraryFolder(folder, run.withContent ? run.extensions : []));
  const slots = listing.entries.map((entry) => readEntry(listing.prefix, entry, run));
  // Promise.all keeps the listing order for the stable sort.
  const nodes = slots.some((s) => s instanceof Promise) ? await Promise.all(slots) : (slots as (LibraryNode | null)[]);
  return sortSiblings(nodes.filter((n): n is LibraryNode => n !== null));
}

// The root's kept entries in sibling order. Lyrics files carry their text exactly when the
// list holds ".txt". Fails only when the root itself cannot be listed.
export function readLibraryTree(folder: string, kind: LibraryMode | readonly string[]): Promise<LibraryNode[]> {
  const extensions = typeof kind === 'string' ? extensionsFor(kind) : kind;
  return readFolder(folder, { extensions, withContent: extensions.includes('.txt'), limit: limiter(MAX_READS_IN_FLIGHT), windows: hostIsWindows() });
}

// ---- newest read wins ----------------------------------------------------------------------

export interface LatestReadGate {
  // Starts a read of the mode; its ticket stays current until the next begin of that mode.
  begin(mode: LibraryMode): number;
  isLatest(mode: LibraryMode, ticket: number): boolean;
}

export function createLatestReadGate(): LatestReadGate {
  const counters: Record<LibraryMode, number> = { lyrics: 0, infra: 0 };
  return {
    begin: (mode) => ++counters[mode],
    isLatest: (mode, ticket) => counters[mode] === ticket,
  };
}

export interface LoadLibraryTreeDeps {
  gate: LatestReadGate;
  setTree(mode: LibraryMode, tree: LibraryNode[]): void;
  storage?: Pick<Storage, 'getItem'>;
}

// Reads the stored root of the mode and hands the tree over, unless a newer read of the same
// mode started meanwhile. A failed read leaves the tree as it was.
export async function loadLibraryTree(mode: LibraryMode, deps: LoadLibraryTreeDeps): Promise<void> {
  const root = (deps.storage ?? localStorage).getItem(ROOT_STORAGE_KEYS[mode]);
  if (!root) return;
  const ticket = deps.gate.begin(mode);
  try {
    const tree = await readLibraryTree(root, mode);
    if (!deps.gate.isLatest(mode, ticket)) return;
    deps.setTree(mode, tree);
    // Search and filter fold each name once per tree; that work waits until the list is drawn.
    prepareLibraryIndex(tree);
  } catch (e) {
    console.error(`Error loading directory for ${mode}:`, e);
  }
}

// ---- choosing a root ---------------------------------------------------------------------------

export function selectFolderDialogTitle(mode: LibraryMode, translations: Readonly<MessageTable>): string {
  return SELECT_MAIN_FOLDER_TITLE_PREFIX + text(translations, mode === 'lyrics' ? 'lyrics_mode' : 'infra_mode');
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

// The mirror change of a root choice: general is made when missing, the rest stays.
export function withMirrorRoot(settings: Record<string, unknown>, mode: LibraryMode, path: string): Record<string, unknown> {
  if (!isRecord(settings.general)) settings.general = {};
  (settings.general as Record<string, unknown>)[MIRROR_ROOT_KEYS[mode]] = path;
  return settings;
}

export interface ChooseLibraryRootDeps {
  mode: LibraryMode;
  translations: Readonly<MessageTable>;
  setIsLoadingFolder(value: boolean): void;
  updateMirrorSettings(change: (settings: Record<string, unknown>) => Record<string, unknown>): Promise<unknown>;
  // Empties that mode's tree.
  clearTree(mode: LibraryMode): void;
  // selectedItem, nowPlayingItem and lockedLyricsItem become none.
  clearSelection(): void;
  loadLibraryTree(mode: LibraryMode): Promise<void>;
  storage?: Pick<Storage, 'setItem'>;
  // The folder the dialog starts in.
  defaultPath?: string;
  // The pause that lets the loading notice be drawn first.
  pause?(ms: number): Promise<void>;
}

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export const LOADING_NOTICE_DELAY_MS = 10;

// The folder button's flow; every failure is logged and swallowed.
export async function chooseLibraryRoot(deps: ChooseLibraryRootDeps): Promise<void> {
  const { mode } = deps;
  let chosen: unknown;
  try {
    chosen = await openDialog({
      directory: true, multiple: false, title: selectFolderDialogTitle(mode, deps.translations), defaultPath: deps.defaultPath,
    });
  } catch (e) {
    console.error('Error processing selected folder:', e);
    return;
  }
  if (typeof chosen !== 'string' || !chosen) return;
  const path = chosen;
  deps.setIsLoadingFolder(true);
  try {
    await (deps.pause ?? sleep)(LOADING_NOTICE_DELAY_MS);
    (deps.storage ?? localStorage).setItem(ROOT_STORAGE_KEYS[mode], path);
    try {
      await deps.updateMirrorSettings((settings) => withMirrorRoot(settings, mode, path));
    } catch (e) {
      console.error('Path sync failed:', e);
    }
    deps.clearTree(mode);
    deps.clearSelection();
    await deps.loadLibraryTree(mode);
  } catch (e) {
    console.error('Error processing selected folder:', e);
  } finally {
    deps.setIsLoadingFolder(false);
  }
}
