// Backup and restore of the desktop layout's stored state: one JSON document of eight members,
// each the stored text of one value or null. A restore checks the whole document first and
// writes all or nothing: a foreign, truncated or hand-broken file changes nothing.
import { isSupportedLanguage } from '../../i18n/languages';
import { BACKUP_FILTER_NAME } from '../../i18n/fixedTexts';
import { text, type MessageTable } from '../../i18n/translations';
import { readTextFile, message, openDialog, remove, saveDialog, writeTextFile } from '../../platform/host';
import { dialogStartFolder, rememberDialogChoice } from '../dialogFolders';
import { libraryLock, LIBRARY_BUSY_FALLBACK, type LibraryLock } from '../libraryLock';
import { isPlainObject, parseJson, put, type JsonObject } from '../persistence/jsonShape';
import {
  ensureGeneral, fileInfosFromMirror, mirrorRootsFrom, parseMirrorSettings, withMirrorFileInfos, type MirrorSettings,
} from '../persistence/mirrorCodec';
import {
  mirrorFilePath, readMirrorFile, updateMirrorSettings, writeMirrorLinks, type MirrorRead,
} from '../persistence/mirrorQueue';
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
  // Used only to take back a links file the restore made where there was none.
  removeMirrorLinks(): Promise<void>;
}

export const hostMirror: MirrorAccess = {
  readMirrorFile, writeMirrorLinks, updateMirrorSettings,
  removeMirrorLinks: async () => remove(await mirrorFilePath('lyrics_links.json')),
};

// Local storage first, then the mirror files; when a mirror step fails, local storage and the
// links file go back to what they held, so the next start does not mix two states.
export async function writeBackBackup(backup: BackupFile, storage: StorageLike & Pick<Storage, 'removeItem'>, mirror: MirrorAccess = hostMirror): Promise<void> {
  const before = backupFromStorage(storage);
  const rollBackStorage = () => {
    for (const member of BACKUP_MEMBERS) {
      const old = before[member];
      try {
        if (old === null) storage.removeItem(STORAGE_KEY_OF[member]);
        else storage.setItem(STORAGE_KEY_OF[member], old);
      } catch (error) {
        console.error('Restore rollback failed:', error);
      }
    }
  };
  try {
    for (const member of BACKUP_MEMBERS) {
      const v = backup[member];
      if (held(v)) storage.setItem(STORAGE_KEY_OF[member], v);
    }
  } catch (error) {
    rollBackStorage();
    throw error;
  }
  const oldLinks = held(backup.infraLyricsMap) ? await mirror.readMirrorFile('lyrics_links.json') : null;
  let linksWritten = false;
  try {
    if (held(backup.infraLyricsMap)) {
      if (oldLinks?.kind === 'failed') throw oldLinks.error;
      await mirror.writeMirrorLinks(backup.infraLyricsMap);
      linksWritten = true;
    }
    await mirror.updateMirrorSettings(restoreMirrorChange(backup));
  } catch (error) {
    console.error('Physical restore failed:', error);
    rollBackStorage();
    if (linksWritten && oldLinks) {
      try {
        if (oldLinks.kind === 'text') await mirror.writeMirrorLinks(oldLinks.text);
        else await mirror.removeMirrorLinks();
      } catch (undoError) {
        console.error('Restore rollback failed:', undoError);
      }
    }
    throw error;
  }
}

// ---- the two buttons --------------------------------------------------------------------------------

export interface BackupRun {
  translations: Readonly<MessageTable>;
  storage?: StorageLike & Pick<Storage, 'removeItem'>;
  mirror?: MirrorAccess;
  lock?: Pick<LibraryLock, 'get'>;
  now?: () => Date;
  alert?(text: string): void;
  reload?(): void;
}

function alertBox(body: string): void {
  message(body).catch((error) => console.error('Message box failed:', error));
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
    await writeBackBackup(check.backup, run.storage ?? localStorage, run.mirror ?? hostMirror);
  } catch (error) {
    show(text(t, 'restore_mirror_error', RESTORE_MIRROR_ERROR_FALLBACK));
    return { kind: 'failed', error };
  }
  show(text(t, 'restore_success'));
  (run.reload ?? (() => window.location.reload()))();
  return { kind: 'restored' };
}
