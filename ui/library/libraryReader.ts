// Reads a library folder into a tree of LibraryNodes, keeps only the newest read of each
// mode, and runs the choice of a new library root.
import { SELECT_MAIN_FOLDER_TITLE_PREFIX } from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import { AUDIO_EXTENSIONS, LYRICS_EXTENSIONS } from '../core/constants';
import { decodeTextWithFallback, hostIsWindows, libraryPathOf, readTextWithFallback } from '../core/helpers';
import { LIBRARY_FILE_BOUND, openDialog, readLibraryFolder, type LibraryFolderEntry, type LibraryFolderListing } from '../platform/host';
import { ROOT_STORAGE_KEYS, type LibraryMode, type LibraryNode } from '../core/libraryTypes';
import { prepareLibraryIndex } from './searchFilter';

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
  if (nodes.length >= KEYED_SORT_FROM) {
    const keyed = keyedSort(nodes);
    if (keyed) return keyed;
  }
  return [...nodes].sort(compareSiblings);
}

// A collator call per compared pair costs close to a second for a folder of 50,000 files. A long
// folder is sorted by keys made once per name instead: each character's place in the collator's
// own order of the characters the folder uses, digit runs by their value, and plain string
// comparison of the keys. The result is checked row by row against the collator; where the keys
// fall short (letters that combine or expand, marks it ignores) the collator sorts the folder.
export const KEYED_SORT_FROM = 256;
// Ranks start above the two marks of folder and file; below 256 the keys are one-byte strings,
// which compare fastest. Digits are only ever compared with digits at the same place.
const RANK_BASE = 2;
const RANK_LIMIT = 0xd7ff - RANK_BASE;  // below the surrogates
const ZERO = 0x30;
const NINE = 0x39;

function keyedSort(nodes: readonly LibraryNode[]): LibraryNode[] | null {
  // The code points the names use, ranked by the collator (equal ones share a rank).
  const seen = new Set<number>([ZERO]);
  for (const node of nodes) {
    const name = node.name;
    for (let i = 0; i < name.length; i++) {
      const c = name.codePointAt(i)!;
      if (c > 0xffff) i++;
      if (c < ZERO || c > NINE) seen.add(c);
    }
  }
  const ordered = [...seen].map((c) => String.fromCodePoint(c)).sort(siblingCollator.compare);
  const rank = new Map<number, number>();
  let r = 0;
  for (let i = 0; i < ordered.length; i++) {
    const c = ordered[i];
    if (i > 0 && siblingCollator.compare(ordered[i - 1], c) !== 0) r++;
    if (r > RANK_LIMIT) return null;
    rank.set(c.codePointAt(0)!, siblingCollator.compare(c, '') === 0 ? -1 : RANK_BASE + r);
  }
  const digitRank = rank.get(ZERO)!;
  const codes: number[] = [];
  const keyOf = (node: LibraryNode): string => {
    codes.length = 0;
    codes.push(node.type === 'folder' ? 0 : 1);
    const name = node.name;
    for (let i = 0; i < name.length;) {
      const c = name.codePointAt(i)!;
      if (c >= ZERO && c <= NINE) {
        // A digit run by its value: its length without leading zeros, then its digits.
        let end = i;
        while (end < name.length && name.charCodeAt(end) >= ZERO && name.charCodeAt(end) <= NINE) end++;
        let start = i;
        while (start < end - 1 && name.charCodeAt(start) === ZERO) start++;
        codes.push(digitRank, Math.min(end - start, RANK_LIMIT));
        for (let j = start; j < end; j++) codes.push(name.charCodeAt(j));
        i = end;
        continue;
      }
      const k = rank.get(c)!;
      if (k >= 0) codes.push(k);
      i += c > 0xffff ? 2 : 1;
    }
    let key = '';
    for (let j = 0; j < codes.length; j += 4096) key += String.fromCharCode(...codes.slice(j, j + 4096));
    return key;
  };
  const rows = nodes.map((node, index) => ({ node, index, key: keyOf(node) }));
  rows.sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
  for (let i = 1; i < rows.length; i++) {
    const order = compareSiblings(rows[i - 1].node, rows[i].node);
    if (order > 0 || (order === 0 && rows[i - 1].index > rows[i].index)) return null;
  }
  return rows.map((row) => row.node);
}

// Lyrics files the last reads found past the host's file bound, by library path: listed, never
// read whole, so selecting one must not read it either.
const tooLargeFiles = new Set<string>();

export function isTooLargeLyricsFile(path: string): boolean {
  return tooLargeFiles.has(path);
}

// Stands as the content of a lyrics file that could not be read.
export function unreadableFileNotice(fileName: string): string {
  return `[Dosya okunamadı: ${fileName}]`;
}

function matchedExtension(name: string, extensions: readonly string[]): string | undefined {
  const lower = name.toLowerCase();
  return extensions.find((ext) => lower.endsWith(ext));
}

// Bounds the calls in flight (one per part of the tree an answer left out, and a single read for
// a file an answer had no room for): a library of thousands of folders must not queue them all at once.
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
  // The host lists every kept file without its text (files past the file bound still marked);
  // the texts come with a read of their own.
  textsLater: boolean;
  limit: Limit;
  // Whether "\\" separates folders in the host's paths.
  windows: boolean;
  // Folders without a kept entry stay in the tree (the touch layout lists them).
  keepEmptyFolders: boolean;
  // False once nobody wants the read: the calls still to come are not made.
  wanted: () => boolean;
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
  return folderNode(name, path, children, run);
}

function unreadable(node: LibraryNode, fullPath: string, fileName: string, e: unknown): LibraryNode {
  console.error(`Could not read file ${fullPath}:`, e);
  node.content = unreadableFileNotice(fileName);
  return node;
}

async function readAlone(node: LibraryNode, fullPath: string, fileName: string, run: TreeRead): Promise<LibraryNode> {
  if (!run.wanted()) return node;
  try {
    node.content = await run.limit(() => readTextWithFallback(fullPath));
    return node;
  } catch (e) {
    return unreadable(node, fullPath, fileName, e);
  }
}

type Nodes = LibraryNode[] | Promise<LibraryNode[]>;

const folderNode = (name: string, path: string, children: LibraryNode[], run: TreeRead): LibraryNode | null =>
  (children.length || run.keepEmptyFolders ? { name, type: 'folder', path, children } : null);

// The node of one entry, at once when the answer holds all it needs; a sub-folder the answer
// left out, or a file it had no room for, is read with calls of its own.
function readEntry(blocks: readonly LibraryFolderListing[], childPrefix: string, entry: LibraryFolderEntry, run: TreeRead): LibraryNode | null | Promise<LibraryNode | null> {
  const name = entry.name;
  if (!name || name.startsWith('.')) return null;
  const fullPath = childPrefix + name;
  const path = libraryPathOf(fullPath, run.windows);
  // A link is never followed into a folder; a linked file counts by its name.
  if (entry.isDirectory && !entry.isSymlink) {
    if (entry.listedIn !== undefined) {
      const children = nodesOfBlock(blocks, entry.listedIn, run);
      return children instanceof Promise ? children.then((c) => folderNode(name, path, c, run)) : folderNode(name, path, children, run);
    }
    if (entry.error !== undefined) {
      console.warn(`Skipping folder that cannot be listed ${fullPath}:`, entry.error);
      return null;
    }
    return readSubFolder(fullPath, name, path, run);
  }
  if (entry.isDirectory) return null;
  const ext = matchedExtension(name, run.extensions);
  if (ext === undefined) return null;
  const node: LibraryNode = { name: name.slice(0, name.length - ext.length), type: 'file', path };
  if (!run.withContent) return node;
  if (entry.tooLarge) {
    tooLargeFiles.add(path);
    console.warn(`Lyrics file ${fullPath} is larger than ${LIBRARY_FILE_BOUND} bytes: listed, not read.`);
    node.content = '';
    return node;
  }
  tooLargeFiles.delete(path);
  if (entry.error !== undefined) return unreadable(node, fullPath, name, entry.error);
  if (!entry.bytes) return run.textsLater ? node : readAlone(node, fullPath, name, run);
  node.content = decodeTextWithFallback(entry.bytes, fullPath);
  return node;
}

// One folder of an answer in sibling order; without a promise when the answer held it all.
function nodesOfBlock(blocks: readonly LibraryFolderListing[], index: number, run: TreeRead): Nodes {
  const listing = blocks[index];
  const slots = listing.entries.map((entry) => readEntry(blocks, listing.prefix, entry, run));
  const kept = (nodes: (LibraryNode | null)[]) => sortSiblings(nodes.filter((n): n is LibraryNode => n !== null));
  // Promise.all keeps the listing order for the stable sort.
  return slots.some((s) => s instanceof Promise) ? Promise.all(slots).then(kept) : kept(slots as (LibraryNode | null)[]);
}

async function readFolder(folder: string, run: TreeRead): Promise<LibraryNode[]> {
  // One call lists the folder and as much of what lies below as its bounds allow; none once the read is not wanted.
  const blocks = await run.limit(async () => (run.wanted()
    ? readLibraryFolder(folder, run.withContent ? run.extensions : [], { nested: true, ...(run.textsLater ? { texts: false } : {}) })
    : [{ prefix: '', entries: [] }]));
  return nodesOfBlock(blocks, 0, run);
}

export interface TreeReadOptions {
  keepEmptyFolders?: boolean;
  // Lyrics files without their texts (readTextsInto brings them).
  textsLater?: boolean;
  wanted?: () => boolean;
}

// The root's kept entries in sibling order. Lyrics files carry their text exactly when the
// list holds ".txt". Fails only when the root itself cannot be listed.
export function readLibraryTree(folder: string, kind: LibraryMode | readonly string[], options: TreeReadOptions = {}): Promise<LibraryNode[]> {
  const extensions = typeof kind === 'string' ? extensionsFor(kind) : kind;
  return readFolder(folder, {
    extensions, withContent: extensions.includes('.txt'), textsLater: options.textsLater === true, limit: limiter(MAX_READS_IN_FLIGHT),
    windows: hostIsWindows(), keepEmptyFolders: options.keepEmptyFolders === true, wanted: options.wanted ?? (() => true),
  });
}

const fileNodes = (nodes: readonly LibraryNode[], out: LibraryNode[] = []): LibraryNode[] => {
  for (const node of nodes) {
    if (node.children) fileNodes(node.children, out);
    else if (node.type === 'file') out.push(node);
  }
  return out;
};

// The texts of a tree read with `textsLater`, read whole and put into its files that have none,
// in place: nothing on screen shows them, and the nodes stay the ones the list and the
// selection hold. Nothing is put in once `wanted` says the tree is gone.
export async function readTextsInto(tree: readonly LibraryNode[], folder: string, kind: LibraryMode, wanted: () => boolean): Promise<void> {
  const read = await readLibraryTree(folder, kind, { wanted });
  if (!wanted()) return;
  const texts = new Map<string, string>();
  for (const node of fileNodes(read)) if (node.content !== undefined) texts.set(node.path, node.content);
  for (const node of fileNodes(tree)) if (node.content === undefined && texts.has(node.path)) node.content = texts.get(node.path);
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

// A read of a root started before the steps that must come first, so the disk works meanwhile;
// it stands in for the load's own read only when the root the load finds stored is the same.
export interface TreeReadAhead {
  mode: LibraryMode;
  root: string;
  tree: Promise<LibraryNode[]>;
}

export function readTreeAhead(mode: LibraryMode, root: string): TreeReadAhead {
  const tree = readLibraryTree(root, mode, { textsLater: true });
  // Whoever takes it handles its failure; one nobody takes must not be reported as unhandled.
  tree.catch(() => undefined);
  return { mode, root, tree };
}

export interface LoadLibraryTreeDeps {
  gate: LatestReadGate;
  setTree(mode: LibraryMode, tree: LibraryNode[]): void;
  storage?: Pick<Storage, 'getItem'>;
  read?: TreeReadOptions;
  // Hears of the texts' read once it is under way (tests wait for it).
  texts?(done: Promise<void>): void;
}

const afterPaint = () => new Promise<void>((resolve) => {
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(resolve, 0));
  else setTimeout(resolve, 0);
});

// Reads the stored root of the mode and hands the tree over, unless a newer read of the same
// mode started meanwhile. A failed read leaves the tree as it was. The list needs the names
// alone (one call for a whole library): the lyrics texts (20 MB for 10,000 files of 2 KB) are
// read once it is drawn.
export async function loadLibraryTree(mode: LibraryMode, deps: LoadLibraryTreeDeps, ahead?: TreeReadAhead): Promise<void> {
  const root = (deps.storage ?? localStorage).getItem(ROOT_STORAGE_KEYS[mode]);
  if (!root) return;
  const ticket = deps.gate.begin(mode);
  const wanted = () => deps.gate.isLatest(mode, ticket);
  try {
    const tree = await (ahead && ahead.mode === mode && ahead.root === root ? ahead.tree : readLibraryTree(root, mode, { ...deps.read, textsLater: true }));
    if (!wanted()) return;
    deps.setTree(mode, tree);
    // Search and filter fold each name once per tree; that work waits until the list is drawn.
    prepareLibraryIndex(tree, wanted);
    if (extensionsFor(mode).includes('.txt')) {
      const texts = afterPaint().then(() => (wanted() ? readTextsInto(tree, root, mode, wanted) : undefined)).catch((e: unknown) => {
        console.error(`Error reading the texts of ${mode}:`, e);
      });
      deps.texts?.(texts);
    }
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
  loadLibraryTree(mode: LibraryMode, ahead?: TreeReadAhead): Promise<void>;
  // Starts reading the chosen root while the notice is drawn and the mirror written.
  readAhead?(mode: LibraryMode, root: string): TreeReadAhead;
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
  const ahead = deps.readAhead?.(mode, path);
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
    await deps.loadLibraryTree(mode, ahead);
  } catch (e) {
    console.error('Error processing selected folder:', e);
  } finally {
    deps.setIsLoadingFolder(false);
  }
}
