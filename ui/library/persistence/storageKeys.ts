// The desktop layout's local-storage keys, and a loader per stored value that checks its
// shape: a value of the wrong shape counts as absent (an entry of a map: that entry) and is
// logged, so one bad record never takes its neighbours with it.
import { LANGUAGE_STORAGE_KEY } from '../../i18n/languages';
import { DEFAULT_SETTINGS, SETTINGS_STORAGE_KEY, loadSettings, type Settings } from '../../settings/settingsRecord';
import { ROOT_STORAGE_KEYS, type ExtraSoundSet, type ExtraSoundSlot, type FileInfo } from '../../core/libraryTypes';
import type { SortOrders } from '../sortOrders';
import { describeValue, isPlainObject, parseJson, put, type JsonObject } from './jsonShape';

export const LYRICS_PATH_KEY = ROOT_STORAGE_KEYS.lyrics;
export const INFRA_PATH_KEY = ROOT_STORAGE_KEYS.infra;
export const SETTINGS_KEY = SETTINGS_STORAGE_KEY;
export const FILE_INFOS_KEY = 'lyrova-file-infos';
export const LINK_MAP_KEY = 'lyrova-infra-lyrics-map';
export const SORT_ORDERS_KEY = 'lyrova-sort-orders';
export const EXTRA_SOUNDS_KEY = 'lyrova-extra-sounds';
export const LANG_KEY = LANGUAGE_STORAGE_KEY;
export const INITIAL_SYNC_KEY = 'lyrova-initial-roaming-sync-v1';
export const SHOW_HELP_KEY = 'lyrova-show-help-on-startup';

export const DESKTOP_STORAGE_KEYS: readonly string[] = Object.freeze([
  LYRICS_PATH_KEY,
  INFRA_PATH_KEY,
  SETTINGS_KEY,
  FILE_INFOS_KEY,
  LINK_MAP_KEY,
  SORT_ORDERS_KEY,
  EXTRA_SOUNDS_KEY,
  LANG_KEY,
  INITIAL_SYNC_KEY,
  SHOW_HELP_KEY,
]);

export type RootKey = typeof LYRICS_PATH_KEY | typeof INFRA_PATH_KEY;

// Path ("/" separators) to record; one map for lyrics files, songs and extra-sound files.
export type FileInfoMap = Record<string, FileInfo>;
// Song path to lyrics file path.
export type LinkMap = Record<string, string>;

export type StorageLike = Pick<Storage, 'getItem' | 'setItem'>;

// ---- shape checks of parsed values ---------------------------------------------------------

const TEXT_FIELDS: ReadonlySet<string> = new Set(['ton', 'ritim', 'tempo', 'grup', 'bpm']);
const NUMBER_FIELDS: ReadonlySet<string> = new Set([
  'volumeGain', 'originalDb', 'adjustedDb', 'bass', 'mid', 'treble', 'transposeVolumeGain', 'playbackRate',
]);

const isNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const isTextOrNull = (v: unknown): v is string | null => v === null || typeof v === 'string';

const SLOT_OPTIONAL_NUMBERS = ['originalBpm', 'targetBpm', 'gain', 'transpose', 'transposeVolumeGain'] as const;

// An item's own set is used exactly as stored, so a slot needs its four required members;
// a wrong optional member is dropped and members we do not know ride along.
function checkOwnSlot(value: unknown, where: string): ExtraSoundSlot | null {
  if (!isPlainObject(value)) return null;
  if (!isTextOrNull(value.name) || !isTextOrNull(value.path) || !isNumber(value.volume) || typeof value.loop !== 'boolean') {
    return null;
  }
  const slot: JsonObject = {};
  for (const [key, member] of Object.entries(value)) {
    const numeric = (SLOT_OPTIONAL_NUMBERS as readonly string[]).includes(key);
    if ((numeric && !isNumber(member)) || (key === 'bpmSync' && typeof member !== 'boolean')) {
      console.warn(`Stored ${where}: slot member "${key}" is ${describeValue(member)}; left out.`);
      continue;
    }
    put(slot, key, member);
  }
  return slot as unknown as ExtraSoundSlot;
}

export function checkOwnExtraSoundSet(value: unknown, where: string): ExtraSoundSet | null {
  if (!Array.isArray(value)) {
    console.warn(`Stored ${where}: extraSounds is ${describeValue(value)}, not a list; left out.`);
    return null;
  }
  // A slot of the wrong shape stays as stored, so a later save of the record keeps it; the
  // extra sounds read it as an empty slot.
  const slots: ExtraSoundSlot[] = [];
  for (const element of value) {
    const slot = checkOwnSlot(element, where);
    if (!slot) console.warn(`Stored ${where}: extraSounds holds a slot of the wrong shape; kept, read as an empty slot.`, element);
    slots.push(slot ?? (element as ExtraSoundSlot));
  }
  return slots;
}

// Known fields of the wrong type are dropped (logged); fields we do not know ride along.
export function checkFileInfo(value: unknown, where: string): FileInfo | null {
  if (!isPlainObject(value)) {
    console.warn(`Stored ${where} is ${describeValue(value)}, not a record; left out.`);
    return null;
  }
  const info: JsonObject = {};
  for (const [key, member] of Object.entries(value)) {
    let ok = true;
    if (TEXT_FIELDS.has(key)) ok = typeof member === 'string';
    else if (NUMBER_FIELDS.has(key)) ok = isNumber(member);
    else if (key === 'extraSounds') {
      const set = checkOwnExtraSoundSet(member, where);
      if (set) put(info, key, set);
      continue;
    }
    if (!ok) {
      console.warn(`Stored ${where}: "${key}" is ${describeValue(member)}; left out.`);
      continue;
    }
    put(info, key, member);
  }
  return info as FileInfo;
}

export function checkFileInfoMap(value: unknown, where: string): FileInfoMap | null {
  if (!isPlainObject(value)) {
    console.warn(`Stored ${where} is ${describeValue(value)}, not a map; counted as absent.`);
    return null;
  }
  const map: FileInfoMap = {};
  for (const [path, entry] of Object.entries(value)) {
    const info = checkFileInfo(entry, `${where} "${path}"`);
    if (info) put(map, path, info);
  }
  return map;
}

// Entries whose value is no text are dropped one by one.
export function checkLinkMap(value: unknown, where: string): LinkMap | null {
  if (!isPlainObject(value)) {
    console.warn(`Stored ${where} is ${describeValue(value)}, not a map; counted as absent.`);
    return null;
  }
  const map: LinkMap = {};
  for (const [song, lyrics] of Object.entries(value)) {
    if (typeof lyrics !== 'string') {
      console.warn(`Stored ${where}: the link of "${song}" is ${describeValue(lyrics)}; left out.`);
      continue;
    }
    put(map, song, lyrics);
  }
  return map;
}

export function isTextMap(value: unknown): value is LinkMap {
  return isPlainObject(value) && Object.values(value).every((v) => typeof v === 'string');
}

export function checkSortOrders(value: unknown, where: string): SortOrders | null {
  if (!isPlainObject(value)) {
    console.warn(`Stored ${where} is ${describeValue(value)}, not a map; counted as absent.`);
    return null;
  }
  const orders: SortOrders = {};
  for (const [key, list] of Object.entries(value)) {
    if (!Array.isArray(list) || !list.every((p) => typeof p === 'string')) {
      console.warn(`Stored ${where}: the order of "${key}" is not a list of paths; left out.`);
      continue;
    }
    put(orders, key, [...list]);
  }
  return orders;
}

// ---- loaders ----------------------------------------------------------------------------------

function storedText(key: string, storage: StorageLike): string | null {
  const text = storage.getItem(key);
  return text === null || text === '' ? null : text;
}

function loadJson(key: string, parseFailureText: string, storage: StorageLike): { value: unknown } | null {
  const text = storedText(key, storage);
  if (text === null) return null;
  const parsed = parseJson(text);
  if (!parsed.ok) {
    console.error(parseFailureText, parsed.error);
    return null;
  }
  return { value: parsed.value };
}

// A root as the folder dialog gave it; empty text counts as none.
export function loadStoredRoot(key: RootKey, storage: StorageLike = localStorage): string | null {
  return storedText(key, storage);
}

// The layout's defaults overlaid field by field with the stored record.
export function loadStoredSettings(
  parseFailureText = 'Failed to parse settings:',
  storage: StorageLike = localStorage,
  defaults: Readonly<Settings> = DEFAULT_SETTINGS,
): Settings {
  const text = storedText(SETTINGS_KEY, storage);
  if (text === null) return { ...defaults };
  const parsed = parseJson(text);
  if (parsed.ok && !isPlainObject(parsed.value)) {
    console.warn(`Stored ${SETTINGS_KEY} is ${describeValue(parsed.value)}, not a record; using the defaults.`);
  }
  return loadSettings(text, defaults, (error) => console.error(parseFailureText, error));
}

export function loadStoredFileInfos(storage: StorageLike = localStorage): FileInfoMap | null {
  const loaded = loadJson(FILE_INFOS_KEY, 'Failed to parse file infos:', storage);
  return loaded && checkFileInfoMap(loaded.value, FILE_INFOS_KEY);
}

// The map as stored; the start-up load turns its back-slashes into "/".
export function loadStoredLinkMap(storage: StorageLike = localStorage): LinkMap | null {
  const loaded = loadJson(LINK_MAP_KEY, 'Failed to parse infra-lyrics map:', storage);
  return loaded && checkLinkMap(loaded.value, LINK_MAP_KEY);
}

export function loadStoredSortOrders(storage: StorageLike = localStorage): SortOrders | null {
  const loaded = loadJson(SORT_ORDERS_KEY, 'Failed to parse sort orders:', storage);
  return loaded && checkSortOrders(loaded.value, SORT_ORDERS_KEY);
}

// Null keeps the five initial slots: nothing stored, a text that does not parse, a wrong
// shape, or an empty list.
// Any other text than "true" counts as absent, so the sync runs; it only merges, so a rerun
// loses nothing.
export function isInitialSyncDone(storage: StorageLike = localStorage): boolean {
  const text = storedText(INITIAL_SYNC_KEY, storage);
  if (text === null) return false;
  if (text === 'true') return true;
  console.warn(`Stored ${INITIAL_SYNC_KEY} "${text}" is not "true"; counted as absent.`);
  return false;
}

export function markInitialSyncDone(storage: StorageLike = localStorage): void {
  storage.setItem(INITIAL_SYNC_KEY, 'true');
}

// ---- writers (compact JSON) -----------------------------------------------------------------

export function storeFileInfos(map: Readonly<FileInfoMap>, storage: StorageLike = localStorage): void {
  storage.setItem(FILE_INFOS_KEY, JSON.stringify(map));
}

export function storeLinkMap(map: Readonly<LinkMap>, storage: StorageLike = localStorage): void {
  storage.setItem(LINK_MAP_KEY, JSON.stringify(map));
}

// The sort-order store: an empty map is never written. Answers whether it wrote.
export function storeSortOrders(orders: Readonly<SortOrders>, storage: StorageLike = localStorage): boolean {
  if (Object.keys(orders).length === 0) return false;
  storage.setItem(SORT_ORDERS_KEY, JSON.stringify(orders));
  return true;
}
