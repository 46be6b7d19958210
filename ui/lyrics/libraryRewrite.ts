// The library-wide tools: CLEAN trims every lyrics file, UPPER and NORMAL re-case them. A file is
// written only when its text changes, only in the encoding it has, only inside the lyrics root
// (links are followed by the host's check) and only while it still holds what was read. Whatever
// is left as it was is named in the result message with its reason. One run at a time, under the
// shared library lock.
import { PRODUCT_NAME } from '../i18n/fixedTexts';
import { LANGUAGE_CODES } from '../i18n/languages';
import { formatCount, text, translationsFor, type MessageTable } from '../i18n/translations';
import { LYRICS_EXTENSIONS } from '../core/constants';
import { libraryPathOf } from '../core/helpers';
import { isLyricsFileName } from '../library/links/autoLink';
import { LIBRARY_BUSY_FALLBACK, libraryLock, type LibraryLock, type LibraryTask } from '../library/libraryLock';
import { LYRICS_PATH_KEY, loadStoredRoot, type StorageLike } from '../library/persistence/storageKeys';
import {
  ask, CHANGED_SINCE_READ_ERROR, confirm, contentStamp, message, OUTSIDE_FOLDER_ERROR, readFile, readLibraryFolder, writeTextBytes,
  type LibraryFolderListing, type WriteTextOptions,
} from '../platform/host';
import { convertTextCasing, trimLyricsText, type CasingMode } from './casing';
import { decodeForRewrite, encodeForRewrite } from './rewriteEncoding';

export interface LyricsListing {
  files: string[];
  // Sub-folders that could not be listed, with the host's error.
  skippedFolders: SkippedFolder[];
  // The bytes of the files the listing read on the way; the others are read on their own.
  bytes?: Map<string, Uint8Array>;
}

export interface LibraryFiles {
  readFile(path: string): Promise<Uint8Array>;
  writeFile(path: string, bytes: Uint8Array, options: WriteTextOptions): Promise<void>;
  // Every lyrics file under the root, depth first; rejects when the root cannot be listed.
  listFiles(root: string): Promise<LyricsListing>;
}

const slashes = (p: string) => libraryPathOf(p);

// Depth first in listing order, names beginning with "." included, links to folders not followed:
// one nested library-folder call lists a whole library and brings the texts with it, where a
// walk of its own would cost a listing per folder and a read per file. A sub-folder the answer
// left out is asked for on its own; one that cannot be listed is named; only the root rejects.
export async function listLyricsFiles(root: string): Promise<LyricsListing> {
  const listing: LyricsListing = { files: [], skippedFolders: [], bytes: new Map() };
  const visitBlock = async (blocks: readonly LibraryFolderListing[], index: number): Promise<void> => {
    const { prefix, entries } = blocks[index];
    for (const entry of entries) {
      if (!entry.name) continue;
      const path = prefix + entry.name;
      if (entry.isDirectory) {
        if (entry.isSymlink) continue;
        if (entry.listedIn !== undefined) await visitBlock(blocks, entry.listedIn);
        else if (entry.error !== undefined) listing.skippedFolders.push({ path: slashes(path), error: entry.error });
        else await visitFolder(path, false);
        continue;
      }
      if (!isLyricsFileName(entry.name)) continue;
      listing.files.push(slashes(path));
      if (entry.bytes) listing.bytes!.set(slashes(path), entry.bytes);
    }
  };
  const visitFolder = async (folder: string, isRoot: boolean): Promise<void> => {
    let blocks: LibraryFolderListing[];
    try {
      blocks = await readLibraryFolder(folder, LYRICS_EXTENSIONS, { nested: true });
    } catch (error) {
      if (isRoot) throw error;
      listing.skippedFolders.push({ path: slashes(folder), error: String(error) });
      return;
    }
    await visitBlock(blocks, 0);
  };
  await visitFolder(root, true);
  return listing;
}

export const hostLibraryFiles: LibraryFiles = { readFile, writeFile: writeTextBytes, listFiles: listLyricsFiles };

// Why a file was left as it was.
export type SkipReason =
  // Another program saved it between the read and the write.
  | 'changed'
  // A link that leads out of the lyrics root.
  | 'outside'
  // Not text whose encoding is certain (UTF-16 or UTF-32, NUL bytes, mixed or stray bytes).
  | 'encoding'
  // Vanished or unreadable.
  | 'unreadable'
  // Read and changed, but the write failed: the old file stays.
  | 'write-failed';

export const SKIP_REASONS: readonly SkipReason[] = ['changed', 'outside', 'encoding', 'unreadable', 'write-failed'];

export interface SkippedFile {
  path: string;
  reason: SkipReason;
}

export interface SkippedFolder {
  path: string;
  error: string;
}

export interface RewriteCounts {
  // Lyrics files met by the walk.
  processed: number;
  // Written with a new text.
  modified: number;
  // Left as they were, in walk order.
  skippedFiles: SkippedFile[];
  skippedFolders: SkippedFolder[];
}

export type Transform = (text: string) => string;

// Writes in flight at once: each file is written on its own, and in the real window a channel
// call waits on several threads in turn (the web process, the window's, a worker's flush), far
// more than it works; 32 keep the host's workers flushing while the next calls travel (a run over
// 10,000 files went from 7.8 to 1.9 times a flushed native run, at a higher load).
export const FILES_IN_FLIGHT = 32;

type FileResult = 'unchanged' | 'modified' | SkipReason;

function writeRefusal(error: unknown): SkipReason {
  const said = String(error);
  if (said.includes(CHANGED_SINCE_READ_ERROR)) return 'changed';
  if (said.includes(OUTSIDE_FOLDER_ERROR)) return 'outside';
  return 'write-failed';
}

async function rewriteOne(root: string, path: string, read: Uint8Array | undefined, transform: Transform, files: LibraryFiles): Promise<FileResult> {
  let bytes: Uint8Array;
  try {
    bytes = read ?? await files.readFile(path);
  } catch (error) {
    console.error(`Failed to process ${path}:`, error);
    return 'unreadable';
  }
  const decoded = decodeForRewrite(bytes);
  if (!decoded.ok) return 'encoding';
  const after = transform(decoded.text);
  if (after === decoded.text) return 'unchanged';
  const out = encodeForRewrite(after, decoded.encoding);
  if (!out) return 'encoding';
  try {
    // The host refuses a target outside the root and one whose bytes are no longer those read.
    await files.writeFile(path, out, { within: root, expect: contentStamp(bytes) });
    return 'modified';
  } catch (error) {
    const reason = writeRefusal(error);
    if (reason === 'write-failed') console.error(`Failed to process ${path}:`, error);
    return reason;
  }
}

// Per-file problems are counted and named; only an unlistable root rejects.
export async function rewriteLibrary(root: string, transform: Transform, files: LibraryFiles = hostLibraryFiles): Promise<RewriteCounts> {
  const listing = await files.listFiles(root);
  const paths = listing.files.filter(isLyricsFileName);
  const results: FileResult[] = new Array(paths.length);
  let next = 0;
  const worker = async () => {
    while (next < paths.length) {
      const at = next++;
      const read = listing.bytes?.get(paths[at]);
      // Kept no longer than its file needs it.
      listing.bytes?.delete(paths[at]);
      results[at] = await rewriteOne(root, paths[at], read, transform, files);
    }
  };
  await Promise.all(Array.from({ length: Math.min(FILES_IN_FLIGHT, paths.length) }, worker));
  const skippedFiles: SkippedFile[] = [];
  results.forEach((result, i) => {
    if (result !== 'unchanged' && result !== 'modified') skippedFiles.push({ path: paths[i], reason: result });
  });
  return {
    processed: paths.length,
    modified: results.filter((r) => r === 'modified').length,
    skippedFiles,
    skippedFolders: listing.skippedFolders,
  };
}

// ---- the three buttons ------------------------------------------------------------------------

export const NO_LYRICS_FOLDER_FALLBACK = 'Lütfen önce Sözler klasörünü seçin.';
export const CASING_ERROR_FALLBACK = 'Dönüşüm işlemi sırasında hata oluştu.';

const CONFIRM_FALLBACK: Record<CasingMode, string> = {
  upper: 'Kütüphanenizdeki tüm söz dosyaları BÜYÜK HARFE dönüştürülecektir. Bu işlem kalıcıdır ve geri alınamaz. Devam etmek istiyor musunuz?',
  normal: 'Kütüphanenizdeki tüm söz dosyaları NORMAL (satır başı büyük) yazım düzenine dönüştürülecektir. Bu işlem kalıcıdır ve geri alınamaz. Devam etmek istiyor musunuz?',
};
const SUCCESS_FALLBACK: Record<CasingMode, string> = {
  upper: '{count} adet söz dosyası Büyük harfe çevrilmiştir.',
  normal: '{count} adet söz dosyası Normal cümle düzenine çevrilmiştir.',
};

export interface RewriteRun {
  translations: Readonly<MessageTable>;
  storage?: StorageLike;
  files?: LibraryFiles;
  lock?: LibraryLock;
  // Dialogs and the reload, replaceable for tests.
  alert?(text: string): void;
  ask?(text: string): Promise<boolean>;
  confirmCasing?(text: string, yes: string, no: string): Promise<boolean>;
  // The casing result; settles when the user has closed it.
  showResult?(text: string, ok: string): Promise<void>;
  reload?(): void;
}

export type RewriteOutcome =
  | { kind: 'missing-root' }
  | { kind: 'busy'; running: LibraryTask }
  | { kind: 'declined' }
  | { kind: 'done'; counts: RewriteCounts }
  | { kind: 'failed'; error: unknown };

function alertBox(body: string): void {
  message(body).catch((error) => console.error('Message box failed:', error));
}

// ---- the result message -------------------------------------------------------------------------

// The table's language, for its plural rules; English rules for a table of no known language.
function languageOf(t: Readonly<MessageTable>): string {
  for (const code of LANGUAGE_CODES) {
    if (translationsFor(code, 'desktop') === t || translationsFor(code, 'tablet') === t) return code;
  }
  return 'en';
}

// A count's text by the language's plural form: `<key>_one`, `_two`, `_few`, `_many` where the
// table has that form, else `<key>_other`.
export function pluralText(t: Readonly<MessageTable>, key: string, count: number): string {
  const form = `${key}_${new Intl.PluralRules(languageOf(t)).select(count)}`;
  return formatCount(text(t, Object.hasOwn(t, form) ? form : `${key}_other`), count);
}

// Names shown per reason; the rest are counted.
export const NAMES_SHOWN = 5;

const REASON_KEYS: Readonly<Record<SkipReason, string>> = {
  changed: 'skip_reason_changed',
  outside: 'skip_reason_outside',
  encoding: 'skip_reason_encoding',
  unreadable: 'skip_reason_unreadable',
  'write-failed': 'skip_reason_write_failed',
};

function shownName(root: string, path: string): string {
  const base = root.replace(/[\\/]+$/, '');
  return path.startsWith(`${base}/`) ? path.slice(base.length + 1) : path;
}

function nameList(t: Readonly<MessageTable>, names: string[]): string {
  const shown = names.slice(0, NAMES_SHOWN).join(', ');
  const rest = names.length - NAMES_SHOWN;
  return rest > 0 ? `${shown} ${formatCount(text(t, 'skip_more_names'), rest)}` : shown;
}

// The host's error without the path it repeats: what follows its last ": ".
function errorCause(error: string): string {
  const at = error.lastIndexOf(': ');
  return at >= 0 ? error.slice(at + 2) : error;
}

// What the result message adds when something was left as it was; nothing otherwise.
export function problemSuffix(t: Readonly<MessageTable>, root: string, counts: RewriteCounts): string {
  const parts: string[] = [];
  if (counts.skippedFiles.length > 0) {
    const lines = [pluralText(t, 'tool_files_left', counts.skippedFiles.length)];
    for (const reason of SKIP_REASONS) {
      const names = counts.skippedFiles.filter((f) => f.reason === reason).map((f) => shownName(root, f.path));
      if (names.length) lines.push(`${text(t, REASON_KEYS[reason])} (${names.length}): ${nameList(t, names)}`);
    }
    parts.push(lines.join('\n'));
  }
  if (counts.skippedFolders.length > 0) {
    const lines = [pluralText(t, 'tool_folders_left', counts.skippedFolders.length)];
    const shown = counts.skippedFolders.slice(0, NAMES_SHOWN).map((f) => `${shownName(root, f.path)} (${errorCause(f.error)})`);
    const rest = counts.skippedFolders.length - NAMES_SHOWN;
    lines.push(rest > 0 ? `${shown.join(', ')} ${formatCount(text(t, 'skip_more_names'), rest)}` : shown.join(', '));
    parts.push(lines.join('\n'));
  }
  return parts.join('\n\n');
}

export function busyMessage(t: Readonly<MessageTable>): string {
  return text(t, 'library_task_busy', LIBRARY_BUSY_FALLBACK);
}

export function trimResultMessage(t: Readonly<MessageTable>, root: string, counts: RewriteCounts): string {
  const base = `${text(t, 'bulk_trim_success')}: ${counts.processed} ${text(t, 'files_processed')}, ${counts.modified} ${text(t, 'files_modified')}`;
  const extra = problemSuffix(t, root, counts);
  return extra ? `${base}\n\n${extra}` : base;
}

export function casingResultMessage(t: Readonly<MessageTable>, mode: CasingMode, root: string, counts: RewriteCounts): string {
  const base = formatCount(text(t, `lyrics_casing_success_${mode}`, SUCCESS_FALLBACK[mode]), counts.modified);
  const extra = problemSuffix(t, root, counts);
  return extra ? `${base}\n\n${extra}` : base;
}

// Takes the lock first, so a second press (or an auto-link) meanwhile is refused with a message.
async function guarded(task: LibraryTask, run: RewriteRun, body: (root: string) => Promise<RewriteOutcome>): Promise<RewriteOutcome> {
  const t = run.translations;
  const show = run.alert ?? alertBox;
  const root = loadStoredRoot(LYRICS_PATH_KEY, run.storage ?? localStorage);
  if (!root) {
    show(text(t, 'no_lyrics_folder_selected', task === 'trim' ? undefined : NO_LYRICS_FOLDER_FALLBACK));
    return { kind: 'missing-root' };
  }
  const lock = run.lock ?? libraryLock;
  const running = lock.get().running;
  if (running) {
    show(busyMessage(t));
    return { kind: 'busy', running };
  }
  return body(root);
}

export function handleBulkTrim(run: RewriteRun): Promise<RewriteOutcome> {
  const t = run.translations;
  const show = run.alert ?? alertBox;
  const lock = run.lock ?? libraryLock;
  return guarded('trim', run, async (root) => {
    const question = run.ask ?? ((q: string) => ask(q, { title: PRODUCT_NAME, kind: 'warning' }));
    if (!(await question(text(t, 'bulk_trim_confirm')))) return { kind: 'declined' };
    const release = lock.tryAcquire('trim');
    if (!release) {
      show(busyMessage(t));
      return { kind: 'busy', running: lock.get().running ?? 'trim' };
    }
    try {
      const counts = await rewriteLibrary(root, trimLyricsText, run.files);
      show(trimResultMessage(t, root, counts));
      return { kind: 'done', counts };
    } catch (error) {
      console.error('Bulk trim failed:', error);
      show(text(t, 'bulk_trim_error'));
      return { kind: 'failed', error };
    } finally {
      release();
    }
  });
}

export function handleBulkCasing(mode: CasingMode, run: RewriteRun): Promise<RewriteOutcome> {
  const t = run.translations;
  const show = run.alert ?? alertBox;
  const lock = run.lock ?? libraryLock;
  return guarded(mode, run, async (root) => {
    const confirmCasing = run.confirmCasing ?? ((q: string, yes: string, no: string) =>
      confirm(q, { title: PRODUCT_NAME, kind: 'warning', okButtonLabel: yes, cancelButtonLabel: no }));
    const accepted = await confirmCasing(
      text(t, `lyrics_casing_confirm_${mode}`, CONFIRM_FALLBACK[mode]), text(t, 'dialog_yes', 'Evet'), text(t, 'dialog_no', 'Hayır'));
    if (!accepted) return { kind: 'declined' };
    const release = lock.tryAcquire(mode);
    if (!release) {
      show(busyMessage(t));
      return { kind: 'busy', running: lock.get().running ?? mode };
    }
    let counts: RewriteCounts;
    try {
      counts = await rewriteLibrary(root, (s) => convertTextCasing(s, mode), run.files);
    } catch (error) {
      console.error('Lyrics casing change failed:', error);
      show(text(t, 'lyrics_casing_error', CASING_ERROR_FALLBACK));
      release();
      return { kind: 'failed', error };
    }
    release();
    const showResult = run.showResult ?? ((body: string, ok: string) =>
      message(body, { title: PRODUCT_NAME, okButtonLabel: ok }).catch((error) => console.error('Message box failed:', error)));
    await showResult(casingResultMessage(t, mode, root, counts), text(t, 'dialog_ok', 'Tamam'));
    (run.reload ?? (() => window.location.reload()))();
    return { kind: 'done', counts };
  });
}
