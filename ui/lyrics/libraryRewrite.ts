// The library-wide tools: CLEAN trims every lyrics file, UPPER and NORMAL re-case them. A file is
// written only when its text changes; a file that is not one-byte-based text (UTF-16, UTF-32,
// NUL bytes) is never rewritten. One run at a time, under the shared library lock.
import { decodeTextWithFallback, isWideOrBinaryText } from '../core/helpers';
import { PRODUCT_NAME } from '../i18n/fixedTexts';
import { formatCount, text, type MessageTable } from '../i18n/translations';
import { isLyricsFileName, walkLibraryFiles } from '../library/links/autoLink';
import { LIBRARY_BUSY_FALLBACK, libraryLock, type LibraryLock, type LibraryTask } from '../library/libraryLock';
import { LYRICS_PATH_KEY, loadStoredRoot, type StorageLike } from '../library/persistence/storageKeys';
import { ask, confirm, message, readFile, writeTextFile } from '../platform/host';
import { convertTextCasing, trimLyricsText, type CasingMode } from './casing';

export interface LibraryFiles {
  readFile(path: string): Promise<Uint8Array>;
  writeTextFile(path: string, text: string): Promise<void>;
  // Every file path under the root, depth first; rejects when the root cannot be listed.
  listFiles(root: string): Promise<string[]>;
}

export async function listLyricsFiles(root: string): Promise<string[]> {
  const paths: string[] = [];
  await walkLibraryFiles(root, (name, path) => { if (isLyricsFileName(name)) paths.push(path); });
  return paths;
}

export const hostLibraryFiles: LibraryFiles = { readFile, writeTextFile, listFiles: listLyricsFiles };

export interface RewriteCounts {
  // Lyrics files met by the walk.
  processed: number;
  // Written with a new text.
  modified: number;
  // Vanished, unreadable, or not text this program may rewrite.
  skipped: number;
  // Read, changed, but the write failed: the old file stays as it was.
  failed: number;
}

export type Transform = (text: string) => string;

// Files in flight at once: each one is read, changed and written on its own, and a channel
// call costs more in waiting than in work, so a few at a time cut a long run several-fold.
export const FILES_IN_FLIGHT = 8;

type FileResult = 'unchanged' | 'modified' | 'skipped' | 'failed';

async function rewriteOne(path: string, transform: Transform, files: LibraryFiles): Promise<FileResult> {
  let bytes: Uint8Array;
  try {
    bytes = await files.readFile(path);
  } catch (error) {
    console.error(`Failed to process ${path}:`, error);
    return 'skipped';
  }
  if (isWideOrBinaryText(bytes)) {
    console.warn(`Skipping ${path}: it is not UTF-8 or windows-1254 text.`);
    return 'skipped';
  }
  const before = decodeTextWithFallback(bytes, path);
  const after = transform(before);
  if (after === before) return 'unchanged';
  try {
    await files.writeTextFile(path, after);
    return 'modified';
  } catch (error) {
    console.error(`Failed to process ${path}:`, error);
    return 'failed';
  }
}

// Per-file problems are logged and counted; only an unlistable root rejects.
export async function rewriteLibrary(root: string, transform: Transform, files: LibraryFiles = hostLibraryFiles): Promise<RewriteCounts> {
  const counts: RewriteCounts = { processed: 0, modified: 0, skipped: 0, failed: 0 };
  const paths = (await files.listFiles(root)).filter(isLyricsFileName);
  let next = 0;
  const worker = async () => {
    while (next < paths.length) {
      const path = paths[next++];
      counts.processed++;
      const result = await rewriteOne(path, transform, files);
      if (result !== 'unchanged') counts[result]++;
    }
  };
  await Promise.all(Array.from({ length: Math.min(FILES_IN_FLIGHT, paths.length) }, worker));
  return counts;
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

// What the result message adds when files were skipped or failed; nothing otherwise.
export function problemSuffix(t: Readonly<MessageTable>, counts: RewriteCounts): string {
  if (counts.skipped === 0 && counts.failed === 0) return '';
  return `${counts.skipped} ${text(t, 'files_skipped', 'files skipped')}, ${counts.failed} ${text(t, 'files_failed', 'files failed')}`;
}

export function busyMessage(t: Readonly<MessageTable>): string {
  return text(t, 'library_task_busy', LIBRARY_BUSY_FALLBACK);
}

export function trimResultMessage(t: Readonly<MessageTable>, counts: RewriteCounts): string {
  const base = `${text(t, 'bulk_trim_success')}: ${counts.processed} ${text(t, 'files_processed')}, ${counts.modified} ${text(t, 'files_modified')}`;
  const extra = problemSuffix(t, counts);
  return extra ? `${base}, ${extra}` : base;
}

export function casingResultMessage(t: Readonly<MessageTable>, mode: CasingMode, counts: RewriteCounts): string {
  const base = formatCount(text(t, `lyrics_casing_success_${mode}`, SUCCESS_FALLBACK[mode]), counts.modified);
  const extra = problemSuffix(t, counts);
  return extra ? `${base} ${extra}.` : base;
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
      show(trimResultMessage(t, counts));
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
    await showResult(casingResultMessage(t, mode, counts), text(t, 'dialog_ok', 'Tamam'));
    (run.reload ?? (() => window.location.reload()))();
    return { kind: 'done', counts };
  });
}
