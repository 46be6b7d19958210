// The two mirror files, "settings.json" and "lyrics_links.json": their text form, the
// MirrorFileInfo record, and the changes that callers run on the parsed "settings.json".
import { isLyricsPath } from '../../core/constants';
import type { FileInfo } from '../../core/libraryTypes';
import { describeValue, hasOwn, isPlainObject, parseJson, put, type JsonObject } from './jsonShape';
import { checkFileInfo, isTextMap, type FileInfoMap, type LinkMap } from './storageKeys';

// Joined to the home folder, in this order.
export const MIRROR_FOLDER_PARTS: readonly string[] = Object.freeze(['AppData', 'Roaming', 'lyrova']);
export const MIRROR_SETTINGS_FILE = 'settings.json';
export const MIRROR_LINKS_FILE = 'lyrics_links.json';
// Written before a restore changes anything, so a start after a crash can finish it or take it back.
export const RESTORE_JOURNAL_FILE = 'restore_journal.json';

// A FileInfo as written into additional_info: grup is stored as kategori.
// The member order of the written file is MIRROR_FILE_INFO_MEMBERS'.
export type MirrorFileInfo = Omit<FileInfo, 'grup'> & { kategori?: string };

// Written in this order.
export const MIRROR_FILE_INFO_MEMBERS: readonly (keyof MirrorFileInfo)[] = Object.freeze([
  'ton', 'ritim', 'tempo', 'bpm', 'kategori', 'volumeGain', 'originalDb', 'adjustedDb',
  'bass', 'mid', 'treble', 'transposeVolumeGain', 'playbackRate', 'extraSounds',
]);

const fieldOf = (member: keyof MirrorFileInfo): keyof FileInfo => (member === 'kategori' ? 'grup' : member);

// The parsed "settings.json". Members we do not know are carried through every update.
export type MirrorSettings = JsonObject;

// ---- text form ----------------------------------------------------------------------------

// 4-space JSON: non-ASCII as it is, shortest round-trip numbers, "{}" for an empty object,
// no byte-order mark and no final line break.
export function encodeMirrorJson(value: unknown): string {
  return JSON.stringify(value, null, 4);
}

export function encodeLinkMap(map: Readonly<LinkMap>): string {
  return encodeMirrorJson(map);
}

// The object shape every update writes into; anything else is treated like a file that
// does not parse, so it is copied aside rather than overwritten.
export function isMirrorSettingsShape(value: unknown): value is MirrorSettings {
  if (!isPlainObject(value)) return false;
  if (hasOwn(value, 'general') && !isPlainObject(value.general)) return false;
  if (hasOwn(value, 'additional_info')) {
    const info = value.additional_info;
    if (!isPlainObject(info)) return false;
    for (const section of ['lyrics', 'music']) {
      if (hasOwn(info, section) && !isPlainObject(info[section])) return false;
    }
  }
  return true;
}

export type MirrorSettingsParse = { ok: true; value: MirrorSettings } | { ok: false; error: unknown };

export function parseMirrorSettings(text: string): MirrorSettingsParse {
  const parsed = parseJson(text);
  if (!parsed.ok) return parsed;
  if (!isMirrorSettingsShape(parsed.value)) {
    return { ok: false, error: new Error(`"${MIRROR_SETTINGS_FILE}" holds ${describeValue(parsed.value)} of the wrong shape`) };
  }
  return { ok: true, value: parsed.value };
}

// Compact or indented; null unless it is an object of texts.
export function parseLinkMapText(text: string): LinkMap | null {
  const parsed = parseJson(text);
  return parsed.ok && isTextMap(parsed.value) ? parsed.value : null;
}

export function slashLinkMap(map: Readonly<LinkMap>): LinkMap {
  const out: LinkMap = {};
  for (const [song, lyrics] of Object.entries(map)) put(out, song.replace(/\\/g, '/'), lyrics.replace(/\\/g, '/'));
  return out;
}

// ---- FileInfo and MirrorFileInfo ----------------------------------------------------------

export function toMirrorFileInfo(info: Readonly<FileInfo>): MirrorFileInfo {
  const entry: JsonObject = {};
  for (const member of MIRROR_FILE_INFO_MEMBERS) {
    const value = info[fieldOf(member)];
    if (value !== undefined) put(entry, member, value);
  }
  return entry as MirrorFileInfo;
}

// Shape-checked like a stored record; members outside the fourteen are not FileInfo fields.
export function fromMirrorFileInfo(entry: unknown, where = `"${MIRROR_SETTINGS_FILE}" entry`): FileInfo | null {
  if (!isPlainObject(entry)) {
    console.warn(`Mirror ${where} is ${describeValue(entry)}, not a record; left out.`);
    return null;
  }
  const candidate: JsonObject = {};
  for (const member of MIRROR_FILE_INFO_MEMBERS) {
    if (hasOwn(entry, member)) put(candidate, fieldOf(member), entry[member]);
  }
  return checkFileInfo(candidate, `mirror ${where}`);
}

// The lyrics entries, then the music entries: a path in both takes the music entry.
export function fileInfosFromMirror(settings: Readonly<MirrorSettings>): FileInfoMap {
  const map: FileInfoMap = {};
  const info = settings.additional_info;
  if (!isPlainObject(info)) return map;
  for (const section of ['lyrics', 'music']) {
    const entries = info[section];
    if (!isPlainObject(entries)) continue;
    for (const [path, entry] of Object.entries(entries)) {
      const record = fromMirrorFileInfo(entry, `additional_info.${section} "${path}"`);
      if (record) put(map, path, record);
    }
  }
  return map;
}

// Roots the file names: non-empty texts only.
export function mirrorRootsFrom(settings: Readonly<MirrorSettings>): { lyricsPath: string | null; infraPath: string | null } {
  const general = settings.general;
  const root = (key: string) => {
    const value = isPlainObject(general) ? general[key] : undefined;
    return typeof value === 'string' && value !== '' ? value : null;
  };
  return { lyricsPath: root('lyrics_folder'), infraPath: root('music_folder') };
}

// ---- changes on the parsed "settings.json" --------------------------------------------------

export function ensureGeneral(settings: MirrorSettings): JsonObject {
  if (!isPlainObject(settings.general)) put(settings, 'general', {});
  return settings.general as JsonObject;
}

export function ensureAdditionalInfo(settings: MirrorSettings): { lyrics: JsonObject; music: JsonObject } {
  if (!isPlainObject(settings.additional_info)) put(settings, 'additional_info', {});
  const info = settings.additional_info as JsonObject;
  if (!isPlainObject(info.lyrics)) put(info, 'lyrics', {});
  if (!isPlainObject(info.music)) put(info, 'music', {});
  return { lyrics: info.lyrics as JsonObject, music: info.music as JsonObject };
}

// Replaces the path's entry, in lyrics for a ".txt" path (any letter case), else in music.
export function withMirrorFileInfo(settings: MirrorSettings, path: string, info: Readonly<FileInfo>): MirrorSettings {
  const { lyrics, music } = ensureAdditionalInfo(settings);
  put(isLyricsPath(path) ? lyrics : music, path, toMirrorFileInfo(info));
  return settings;
}

export function withMirrorFileInfos(settings: MirrorSettings, map: Readonly<FileInfoMap>): MirrorSettings {
  ensureAdditionalInfo(settings);
  for (const [path, info] of Object.entries(map)) withMirrorFileInfo(settings, path, info);
  return settings;
}

// Each root only when given; null leaves the member as it is.
export function withMirrorRoots(settings: MirrorSettings, lyricsPath: string | null, infraPath: string | null): MirrorSettings {
  const general = ensureGeneral(settings);
  if (lyricsPath !== null) put(general, 'lyrics_folder', lyricsPath);
  if (infraPath !== null) put(general, 'music_folder', infraPath);
  return settings;
}

export function withMirrorPrompter(
  settings: MirrorSettings,
  prompter: { prompterEnabled: boolean; prompterSpeed: number },
): MirrorSettings {
  const general = ensureGeneral(settings);
  put(general, 'prompter_enabled', prompter.prompterEnabled);
  put(general, 'prompter_speed', prompter.prompterSpeed);
  return settings;
}

// ---- a whole "settings.json" from what the program holds -------------------------------------

export interface MirrorState {
  // The stored settings record; its members become the file's top-level members.
  settings: JsonObject | null;
  lyricsPath: string | null;
  infraPath: string | null;
  // general.prompter_enabled and prompter_speed; null leaves them out.
  prompter: { prompterEnabled: boolean; prompterSpeed: number } | null;
  // additional_info is written only when this is given.
  fileInfos: Readonly<FileInfoMap> | null;
}

export function buildMirrorSettings(state: MirrorState): MirrorSettings {
  const out: MirrorSettings = {};
  if (state.settings) {
    for (const [key, value] of Object.entries(state.settings)) {
      if (key !== 'general' && key !== 'additional_info') put(out, key, value);
    }
  }
  ensureGeneral(out);
  withMirrorRoots(out, state.lyricsPath || null, state.infraPath || null);
  if (state.prompter) withMirrorPrompter(out, state.prompter);
  if (state.fileInfos) withMirrorFileInfos(out, state.fileInfos);
  return out;
}

// The one-time sync's merge: what the file already holds wins. Top-level members, general
// members and additional_info entries are added only where the file has none; a root the
// file leaves empty counts as none. Answers whether anything was added.
export function mergeIntoMirrorSettings(existing: MirrorSettings, incoming: Readonly<MirrorSettings>): boolean {
  let changed = false;
  for (const [key, value] of Object.entries(incoming)) {
    if (key === 'general' || key === 'additional_info') continue;
    if (!hasOwn(existing, key)) {
      put(existing, key, value);
      changed = true;
    }
  }
  if (isPlainObject(incoming.general)) {
    const hadGeneral = isPlainObject(existing.general);
    const general = ensureGeneral(existing);
    if (!hadGeneral) changed = true;
    for (const [key, value] of Object.entries(incoming.general)) {
      const isRoot = key === 'lyrics_folder' || key === 'music_folder';
      if (!hasOwn(general, key) || (isRoot && general[key] === '' && value !== '')) {
        put(general, key, value);
        changed = true;
      }
    }
  }
  if (isPlainObject(incoming.additional_info)) {
    const hadInfo = isPlainObject(existing.additional_info);
    const sections = ensureAdditionalInfo(existing);
    if (!hadInfo) changed = true;
    for (const name of ['lyrics', 'music'] as const) {
      const entries = incoming.additional_info[name];
      if (!isPlainObject(entries)) continue;
      for (const [path, entry] of Object.entries(entries)) {
        if (!hasOwn(sections[name], path)) {
          put(sections[name], path, entry);
          changed = true;
        }
      }
    }
  }
  return changed;
}

// Links of the stored map whose song the file does not link yet (compared in "/" form);
// the file's own links stay as they are. Answers whether anything was added.
export function mergeIntoMirrorLinks(existing: LinkMap, incoming: Readonly<LinkMap>): boolean {
  const known = new Set(Object.keys(existing).map((song) => song.replace(/\\/g, '/')));
  let changed = false;
  for (const [song, lyrics] of Object.entries(incoming)) {
    const key = song.replace(/\\/g, '/');
    if (known.has(key)) continue;
    known.add(key);
    put(existing, song, lyrics);
    changed = true;
  }
  return changed;
}
