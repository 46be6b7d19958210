// Backup and restore of the desktop layout's stored state: one JSON document of eight members,
// each the stored text of one value or null. A restore checks the whole document first and
// writes all or nothing: a foreign, truncated or hand-broken file changes nothing.
import { isSupportedLanguage } from '../../i18n/languages';
import { BACKUP_FILTER_NAME } from '../../i18n/fixedTexts';
import { text, type MessageTable } from '../../i18n/translations';
import { readTextFile, message, openDialog, saveDialog, writeTextFile } from '../../platform/host';
import { dialogStartFolder, rememberDialogChoice } from '../dialogFolders';
import { libraryLock, LIBRARY_BUSY_FALLBACK, type LibraryLock } from '../libraryLock';
import { isPlainObject, parseJson, put, type JsonObject } from '../persistence/jsonShape';
import {
  ensureGeneral, fileInfosFromMirror, mirrorRootsFrom, parseMirrorSettings, withMirrorFileInfos, type MirrorSettings,
} from '../persistence/mirrorCodec';
import {
  readMirrorFile, removeMirrorFile, updateMirrorSettings, writeMirrorFile, writeMirrorLinks, type MirrorRead,
} from '../persistence/mirrorQueue';
import { MIRROR_LINKS_FILE, MIRROR_SETTINGS_FILE, RESTORE_JOURNAL_FILE } from '../persistence/mirrorCodec';
import {
  EXTRA_SOUNDS_KEY, FILE_INFOS_KEY, INFRA_PATH_KEY, LANG_KEY, LINK_MAP_KEY, LYRICS_PATH_KEY, SETTINGS_KEY, SORT_ORDERS_KEY,
  isTextMap, type FileInfoMap, type StorageLike,
} from '../persistence/storageKeys';

export const BACKUP_MEMBERS = [
  'settings', 'fileInfos', 'infraLyricsMap', 'sortOrders', 'lyricsPath', 'infraPath', 'lang', 'extraSounds',
] as const;
export type BackupMember = (typeof BACKUP_MEMBERS)[number];
export type BackupFile = Record<BackupMember, string | null>;

export const STORAGE_KEY_OF: Readonly<Record<BackupMember, string>> = Object.freeze({
  settings: SETTINGS_KEY, fileInfos: FILE_INFOS_KEY, infraLyricsMap: LINK_MAP_KEY, sortOrders: SORT_ORDERS_KEY,
  lyricsPath: LYRICS_PATH_KEY, infraPath: INFRA_PATH_KEY, lang: LANG_KEY, extraSounds: EXTRA_SOUNDS_KEY,
});

export const BACKUP_EXTENSION = 'lrv';
export const BACKUP_FILTERS = [{ name: BACKUP_FILTER_NAME, extensions: [BACKUP_EXTENSION] }];

// ---- the document ---------------------------------------------------------------------------------

export function backupFromStorage(storage: StorageLike): BackupFile {
  const backup = {} as BackupFile;
  for (const member of BACKUP_MEMBERS) backup[member] = storage.getItem(STORAGE_KEY_OF[member]);
  return backup;
}

// The mirror files hold the file infos, links and roots the next start would load: they win.
// A read that fails leaves the stored texts, silently.
export function withMirror(backup: BackupFile, settingsRead: MirrorRead, linksRead: MirrorRead): BackupFile {
  const next = { ...backup };
  if (settingsRead.kind === 'text') {
    const parsed = parseMirrorSettings(settingsRead.text);
    if (parsed.ok) {
      const infos = fileInfosFromMirror(parsed.value);
      if (Object.keys(infos).length > 0) next.fileInfos = JSON.stringify(infos);
      const roots = mirrorRootsFrom(parsed.value);
      if (roots.lyricsPath) next.lyricsPath = roots.lyricsPath;
      if (roots.infraPath) next.infraPath = roots.infraPath;
    }
  }
  if (linksRead.kind === 'text') next.infraLyricsMap = linksRead.text;
  return next;
}

export function encodeBackup(backup: BackupFile): string {
  const ordered: JsonObject = {};
  for (const member of BACKUP_MEMBERS) put(ordered, member, backup[member]);
  return JSON.stringify(ordered, null, 2);
}

const two = (n: number) => String(n).padStart(2, '0');

// From one reading of the clock, so a backup made at midnight has one date.
export function backupFileName(now: Date): string {
  return `backup_${now.getFullYear()}.${two(now.getMonth() + 1)}.${two(now.getDate())}_${two(now.getHours())}.${two(now.getMinutes())}.${BACKUP_EXTENSION}`;
}

// ---- checking a document ------------------------------------------------------------------------

const isListOfTexts = (v: unknown) => Array.isArray(v) && v.every((p) => typeof p === 'string');

// What each JSON-holding member must parse to; the roots and the language are plain texts.
const MEMBER_SHAPES: Readonly<Record<BackupMember, (text: string) => boolean>> = {
  settings: (t) => json(t, isPlainObject),
  fileInfos: (t) => json(t, (v) => isPlainObject(v) && Object.values(v).every(isPlainObject)),
  infraLyricsMap: (t) => json(t, isTextMap),
  sortOrders: (t) => json(t, (v) => isPlainObject(v) && Object.values(v).every(isListOfTexts)),
  lyricsPath: () => true,
  infraPath: () => true,
  lang: (t) => isSupportedLanguage(t),
  extraSounds: (t) => json(t, (v) => Array.isArray(v) && v.every(isPlainObject)),
};

function json(textValue: string, shape: (v: unknown) => boolean): boolean {
  const parsed = parseJson(textValue);
  return parsed.ok && shape(parsed.value);
}

export type BackupCheck = { ok: true; backup: BackupFile } | { ok: false; reason: string };

// An object of exactly the eight members, each a text or null, each text of its shape; an empty
// text is allowed and leaves its key as it is.
export function checkBackup(fileText: string): BackupCheck {
  const parsed = parseJson(fileText);
  if (!parsed.ok) return { ok: false, reason: `not JSON (${String(parsed.error)})` };
  const value = parsed.value;
  if (!isPlainObject(value)) return { ok: false, reason: 'not a JSON object' };
  const foreign = Object.keys(value).filter((k) => !(BACKUP_MEMBERS as readonly string[]).includes(k));
  if (foreign.length) return { ok: false, reason: `unknown member "${foreign[0]}"` };
  const backup = {} as BackupFile;
  for (const member of BACKUP_MEMBERS) {
    if (!Object.hasOwn(value, member)) return { ok: false, reason: `member "${member}" is missing` };
    const v = value[member];
    if (v !== null && typeof v !== 'string') return { ok: false, reason: `member "${member}" is neither a text nor null` };
    if (typeof v === 'string' && v !== '' && !MEMBER_SHAPES[member](v)) return { ok: false, reason: `member "${member}" has the wrong shape` };
    backup[member] = v;
  }
  return { ok: true, backup };
}

// ---- writing a document back ---------------------------------------------------------------------

const held = (v: string | null): v is string => typeof v === 'string' && v !== '';

// The change of "settings.json" a restore makes: roots, prompter fields, and the file infos
// (entries of paths the backup does not hold stay).
export function restoreMirrorChange(backup: BackupFile): (settings: MirrorSettings) => MirrorSettings {
  return (settings) => {
    const general = ensureGeneral(settings);
    if (held(backup.lyricsPath)) put(general, 'lyrics_folder', backup.lyricsPath);
    if (held(backup.infraPath)) put(general, 'music_folder', backup.infraPath);
    if (held(backup.settings)) {
      const parsed = parseJson(backup.settings);
      if (parsed.ok && isPlainObject(parsed.value)) {
        const { prompterEnabled, prompterSpeed } = parsed.value;
        if (typeof prompterEnabled === 'boolean') put(general, 'prompter_enabled', prompterEnabled);
        if (typeof prompterSpeed === 'number' && Number.isFinite(prompterSpeed)) put(general, 'prompter_speed', prompterSpeed);
      }
    }
    if (held(backup.fileInfos)) withMirrorFileInfos(settings, JSON.parse(backup.fileInfos) as FileInfoMap);
    return settings;
  };
}

export interface MirrorAccess {
  readMirrorFile: typeof readMirrorFile;
  writeMirrorLinks: typeof writeMirrorLinks;
  updateMirrorSettings: typeof updateMirrorSettings;
  writeMirrorFile: typeof writeMirrorFile;
  removeMirrorFile: typeof removeMirrorFile;
}

export const hostMirror: MirrorAccess = { readMirrorFile, writeMirrorLinks, updateMirrorSettings, writeMirrorFile, removeMirrorFile };

// ---- a restore that survives a crash ---------------------------------------------------------------
//
// A restore changes local storage and two mirror files; a crash of the host or the page between
// those steps would start the program on half of each. So a journal in the mirror folder is
// written first, holding the backup and what it replaces: a start that finds one "begun"
// completes the restore (or, when that fails, puts everything back); one found "applied" only
// waits until local storage has surely reached the disk, which the web view does some time after
// the writes: the mark stored with the backup's values, read back in a later session (a host
// start empties session storage), says so. Without the mark the values are written again.

export const RESTORE_MARK_KEY = 'lyrova-restore-applied';
export const RESTORE_SESSION_KEY = 'lyrova-restore-session';

type MirrorText = { kind: 'missing' } | { kind: 'text'; text: string };

export interface RestoreJournal {
  id: string;
  stage: 'begun' | 'applied' | 'rollback';
  backup: BackupFile;
  // Local storage, "lyrics_links.json" and "settings.json" as they were before the restore.
  before: BackupFile;
  links: MirrorText;
  settings: MirrorText;
}

type RestoreStorage = StorageLike & Pick<Storage, 'removeItem'>;

const isMirrorText = (v: unknown): v is MirrorText =>
  isPlainObject(v) && (v.kind === 'missing' || (v.kind === 'text' && typeof v.text === 'string'));
const isBackupRecord = (v: unknown): v is BackupFile =>
  isPlainObject(v) && BACKUP_MEMBERS.every((m) => v[m] === null || typeof v[m] === 'string');

export function parseRestoreJournal(textValue: string): RestoreJournal | null {
  const parsed = parseJson(textValue);
  if (!parsed.ok || !isPlainObject(parsed.value)) return null;
  const j = parsed.value;
  if (typeof j.id !== 'string' || !['begun', 'applied', 'rollback'].includes(j.stage as string)) return null;
  if (!isBackupRecord(j.backup) || !isBackupRecord(j.before) || !isMirrorText(j.links) || !isMirrorText(j.settings)) return null;
  return j as unknown as RestoreJournal;
}

const encodeJournal = (j: RestoreJournal) => JSON.stringify(j);

function applyStorage(j: RestoreJournal, storage: RestoreStorage, session: StorageLike | null): void {
  for (const member of BACKUP_MEMBERS) {
    const v = j.backup[member];
    if (held(v)) storage.setItem(STORAGE_KEY_OF[member], v);
  }
  // Last, in the same task: the web view stores the whole batch together.
  storage.setItem(RESTORE_MARK_KEY, j.id);
  try {
    session?.setItem(RESTORE_SESSION_KEY, j.id);
  } catch (error) {
    console.error('Failed to store the restore session mark:', error);
  }
}

function putBackStorage(j: RestoreJournal, storage: RestoreStorage): void {
  for (const member of [...BACKUP_MEMBERS, null]) {
    const key = member === null ? RESTORE_MARK_KEY : STORAGE_KEY_OF[member];
    const old = member === null ? null : j.before[member];
    try {
      if (old === null) storage.removeItem(key);
      else storage.setItem(key, old);
    } catch (error) {
      console.error('Restore rollback failed:', error);
    }
  }
}

async function applyMirror(j: RestoreJournal, mirror: MirrorAccess): Promise<void> {
  if (held(j.backup.infraLyricsMap)) await mirror.writeMirrorLinks(j.backup.infraLyricsMap);
  await mirror.updateMirrorSettings(restoreMirrorChange(j.backup));
}

// Everything as it was before the restore; the journal goes last, so a crash here repeats this.
async function rollBack(j: RestoreJournal, storage: RestoreStorage, mirror: MirrorAccess): Promise<void> {
  try {
    if (j.stage !== 'rollback') await mirror.writeMirrorFile(RESTORE_JOURNAL_FILE, encodeJournal({ ...j, stage: 'rollback' }));
  } catch (error) {
    console.error('Restore rollback failed:', error);
  }
  putBackStorage(j, storage);
  try {
    for (const [name, was] of [[MIRROR_LINKS_FILE, j.links], [MIRROR_SETTINGS_FILE, j.settings]] as const) {
      // A file the restore never reached is left alone.
      const now = await mirror.readMirrorFile(name);
      if (now.kind === was.kind && (now.kind !== 'text' || was.kind !== 'text' || now.text === was.text)) continue;
      if (was.kind === 'text') await mirror.writeMirrorFile(name, was.text);
      else await mirror.removeMirrorFile(name);
    }
    await mirror.removeMirrorFile(RESTORE_JOURNAL_FILE);
  } catch (error) {
    console.error('Restore rollback failed:', error);
  }
}

function sessionStore(): StorageLike | null {
  try {
    return typeof sessionStorage === 'undefined' ? null : sessionStorage;
  } catch {
    return null;
  }
}

const newJournalId = () => `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;

export interface RestoreTarget {
  storage: RestoreStorage;
  mirror?: MirrorAccess;
  // Session storage when absent.
  session?: StorageLike | null;
}

// The journal first, then local storage in member order, then the links file and "settings.json";
// when a mirror step fails, all of it goes back to what it held.
export async function writeBackBackup(backup: BackupFile, storage: RestoreStorage, mirror: MirrorAccess = hostMirror, session: StorageLike | null = sessionStore()): Promise<void> {
  const links = await mirror.readMirrorFile(MIRROR_LINKS_FILE);
  if (links.kind === 'failed') throw links.error;
  const settings = await mirror.readMirrorFile(MIRROR_SETTINGS_FILE);
  if (settings.kind === 'failed') throw settings.error;
  const journal: RestoreJournal = { id: newJournalId(), stage: 'begun', backup, before: backupFromStorage(storage), links, settings };
  // Without a journal a crash could not be mended: nothing is changed.
  await mirror.writeMirrorFile(RESTORE_JOURNAL_FILE, encodeJournal(journal));
  try {
    applyStorage(journal, storage, session);
    await applyMirror(journal, mirror);
  } catch (error) {
    console.error('Physical restore failed:', error);
    await rollBack(journal, storage, mirror);
    throw error;
  }
  try {
    await mirror.writeMirrorFile(RESTORE_JOURNAL_FILE, encodeJournal({ ...journal, stage: 'applied' }));
  } catch (error) {
    // Left "begun": the next start applies the same backup once more, which changes nothing.
    console.error('Failed to mark the restore as applied:', error);
  }
}

export type RestoreRecovery = 'none' | 'waiting' | 'completed' | 'rolled-back' | 'reapplied';

// At start, before anything reads the stored state. Every answer but 'none' and 'waiting' changed
// what is stored, and the page should start again on it.
export async function recoverInterruptedRestore(target: RestoreTarget): Promise<RestoreRecovery> {
  const mirror = target.mirror ?? hostMirror;
  const session = target.session === undefined ? sessionStore() : target.session;
  const read = await mirror.readMirrorFile(RESTORE_JOURNAL_FILE);
  if (read.kind === 'missing') return 'none';
  if (read.kind === 'failed') {
    console.error('The restore journal could not be read:', read.error);
    return 'none';
  }
  const journal = parseRestoreJournal(read.text);
  if (!journal) {
    console.error(`"${RESTORE_JOURNAL_FILE}" is not a restore journal; it is removed.`);
    await mirror.removeMirrorFile(RESTORE_JOURNAL_FILE).catch((error) => console.error('Failed to remove the restore journal:', error));
    return 'none';
  }
  if (journal.stage === 'applied') {
    if (target.storage.getItem(RESTORE_MARK_KEY) === journal.id) {
      if (session?.getItem(RESTORE_SESSION_KEY) === journal.id) return 'waiting';
      await mirror.removeMirrorFile(RESTORE_JOURNAL_FILE).catch((error) => console.error('Failed to remove the restore journal:', error));
      return 'none';
    }
    console.warn('Local storage lost the restored values; they are written again.');
    applyStorage(journal, target.storage, session);
    return 'reapplied';
  }
  if (journal.stage === 'rollback') {
    console.warn('An interrupted restore rollback is completed.');
    await rollBack(journal, target.storage, mirror);
    return 'rolled-back';
  }
  try {
    applyStorage(journal, target.storage, session);
    await applyMirror(journal, mirror);
  } catch (error) {
    console.error('An interrupted restore could not be completed, so it is taken back:', error);
    await rollBack(journal, target.storage, mirror);
    return 'rolled-back';
  }
  console.warn('An interrupted restore was completed.');
  await mirror.writeMirrorFile(RESTORE_JOURNAL_FILE, encodeJournal({ ...journal, stage: 'applied' }))
    .catch((error) => console.error('Failed to mark the restore as applied:', error));
  return 'completed';
}

// ---- the two buttons --------------------------------------------------------------------------------

export interface BackupRun {
  translations: Readonly<MessageTable>;
  storage?: StorageLike & Pick<Storage, 'removeItem'>;
  mirror?: MirrorAccess;
  // Session storage when absent.
  session?: StorageLike | null;
  lock?: Pick<LibraryLock, 'get'>;
  now?: () => Date;
  alert?(text: string): unknown;
  reload?(): void;
}

function alertBox(body: string): Promise<void> {
  return message(body).catch((error) => console.error('Message box failed:', error));
}

export type BackupOutcome = { kind: 'saved'; path: string } | { kind: 'cancelled' } | { kind: 'failed'; error: unknown };

export async function handleBackup(run: BackupRun): Promise<BackupOutcome> {
  const show = run.alert ?? alertBox;
  const mirror = run.mirror ?? hostMirror;
  try {
    const stored = backupFromStorage(run.storage ?? localStorage);
    const backup = withMirror(stored, await mirror.readMirrorFile('settings.json'), await mirror.readMirrorFile('lyrics_links.json'));
    const name = backupFileName((run.now ?? (() => new Date()))());
    const start = await dialogStartFolder('backup');
    const path = await saveDialog({ defaultPath: start ? `${start.replace(/\/+$/, '')}/${name}` : name, filters: BACKUP_FILTERS });
    if (path === null || path === undefined) return { kind: 'cancelled' };
    rememberDialogChoice('backup', path, false);
    await writeTextFile(path, encodeBackup(backup));
    show(text(run.translations, 'backup_success'));
    return { kind: 'saved', path };
  } catch (error) {
    console.error('Backup failed:', error);
    show(text(run.translations, 'backup_error'));
    return { kind: 'failed', error };
  }
}

export type RestoreOutcome =
  | { kind: 'restored' } | { kind: 'cancelled' } | { kind: 'busy' }
  | { kind: 'invalid'; reason: string } | { kind: 'failed'; error: unknown };

export const RESTORE_MIRROR_ERROR_FALLBACK = 'The backup could not be written to the program\'s data folder, so nothing was restored.';

export async function handleRestore(run: BackupRun): Promise<RestoreOutcome> {
  const t = run.translations;
  const show = run.alert ?? alertBox;
  // A library-wide run would be cut off by the reload half-way through the library.
  if ((run.lock ?? libraryLock).get().running) {
    show(text(t, 'library_task_busy', LIBRARY_BUSY_FALLBACK));
    return { kind: 'busy' };
  }
  let fileText: string;
  try {
    const chosen = await openDialog({ multiple: false, filters: BACKUP_FILTERS, defaultPath: await dialogStartFolder('backup') });
    const path = Array.isArray(chosen) ? chosen[0] : chosen;
    if (!path) return { kind: 'cancelled' };
    rememberDialogChoice('backup', path, false);
    fileText = await readTextFile(path);
  } catch (error) {
    console.error('Restore failed:', error);
    show(text(t, 'restore_error'));
    return { kind: 'failed', error };
  }
  const check = checkBackup(fileText);
  if (!check.ok) {
    console.error('Restore failed:', check.reason);
    show(text(t, 'restore_error'));
    return { kind: 'invalid', reason: check.reason };
  }
  try {
    await writeBackBackup(check.backup, run.storage ?? localStorage, run.mirror ?? hostMirror, run.session === undefined ? sessionStore() : run.session);
  } catch (error) {
    show(text(t, 'restore_mirror_error', RESTORE_MIRROR_ERROR_FALLBACK));
    return { kind: 'failed', error };
  }
  // The reload waits for the message box: a reload under it cut its call off half-way.
  await show(text(t, 'restore_success'));
  (run.reload ?? (() => window.location.reload()))();
  return { kind: 'restored' };
}
