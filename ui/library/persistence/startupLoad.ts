// The start-up load: the one-time sync into the mirror, then every stored value in a fixed
// order, the mirror winning for the links, the roots and (when it holds any) the file infos.
// It answers what DesktopApp puts into its state; the caller starts both tree reads after it.
import type { Settings } from '../../settings/settingsRecord';
import { exists, join, mkdir, writeTextFile } from '../../platform/host';
import type { SortOrders } from '../sortOrders';
import { isPlainObject, parseJson } from './jsonShape';
import {
  MIRROR_LINKS_FILE,
  MIRROR_SETTINGS_FILE,
  buildMirrorSettings,
  encodeLinkMap,
  encodeMirrorJson,
  fileInfosFromMirror,
  isMirrorSettingsShape,
  mergeIntoMirrorLinks,
  mergeIntoMirrorSettings,
  mirrorRootsFrom,
  parseLinkMapText,
  parseMirrorSettings,
  slashLinkMap,
  type MirrorSettings,
} from './mirrorCodec';
import { copyAside, mirrorFolderPath, mirrorQueue, readMirrorPath, type MirrorQueue } from './mirrorQueue';
import { recoverInterruptedRestore } from '../backup/backup';
import {
  FILE_INFOS_KEY,
  INFRA_PATH_KEY,
  LINK_MAP_KEY,
  LYRICS_PATH_KEY,
  SETTINGS_KEY,
  checkFileInfoMap,
  checkLinkMap,
  isInitialSyncDone,
  isTextMap,
  loadStoredFileInfos,
  loadStoredLinkMap,
  loadStoredRoot,
  loadStoredSettings,
  loadStoredSortOrders,
  markInitialSyncDone,
  storeFileInfos,
  storeLinkMap,
  type FileInfoMap,
  type LinkMap,
  type StorageLike,
} from './storageKeys';

export interface StartupOptions {
  queue?: MirrorQueue;
  storage?: StorageLike & Pick<Storage, 'removeItem'>;
  // Session storage when absent.
  session?: StorageLike | null;
  // Starts the page again once an interrupted restore was mended.
  reload?: () => void;
  // For the names of copies kept aside.
  now?: () => number;
  // The layout's settings defaults, under the stored record.
  defaults?: Readonly<Settings>;
}

export interface StartupLoadResult {
  infraLyricsMap: LinkMap;
  fileInfos: FileInfoMap;
  settings: Settings;
  sortOrders: SortOrders;
  // The roots now in local storage, which loadLibraryTree reads.
  lyricsPath: string | null;
  infraPath: string | null;
}

function tryStore(write: () => void, what: string): void {
  try {
    write();
  } catch (error) {
    console.error(`Failed to store ${what}:`, error);
  }
}

// ---- the one-time sync -------------------------------------------------------------------

interface StoredTexts {
  settings: string | null;
  links: string | null;
  fileInfos: string | null;
  lyricsPath: string | null;
  infraPath: string | null;
}

// A links file that parses keeps its links; only songs it does not link yet are added.
async function syncLinks(folder: string, storedText: string, now: () => number): Promise<void> {
  const file = await join(folder, MIRROR_LINKS_FILE);
  const read = await readMirrorPath(file);
  if (read.kind === 'failed') throw read.error;
  if (read.kind === 'text') {
    const existing = parseLinkMapText(read.text);
    if (existing) {
      const parsed = parseJson(storedText);
      if (!parsed.ok) console.warn(`Stored ${LINK_MAP_KEY} does not parse; "${MIRROR_LINKS_FILE}" stays as it is.`, parsed.error);
      const stored = parsed.ok ? checkLinkMap(parsed.value, LINK_MAP_KEY) : null;
      if (stored && mergeIntoMirrorLinks(existing, stored)) await writeTextFile(file, encodeLinkMap(existing));
      return;
    }
    await copyAside(folder, MIRROR_LINKS_FILE, read.text, now);
  }
  // Written unchanged, as stored.
  await writeTextFile(file, storedText);
}

async function syncSettings(folder: string, texts: StoredTexts, now: () => number): Promise<void> {
  const storedSettings = texts.settings ? parseJson(texts.settings) : null;
  // A file-info text that does not parse fails the sync here, before "settings.json" is touched.
  const fileInfos = texts.fileInfos ? checkFileInfoMap(JSON.parse(texts.fileInfos), FILE_INFOS_KEY) : null;
  const built = buildMirrorSettings({
    settings: storedSettings?.ok && isPlainObject(storedSettings.value) ? storedSettings.value : null,
    lyricsPath: texts.lyricsPath,
    infraPath: texts.infraPath,
    prompter: null,
    fileInfos,
  });
  const file = await join(folder, MIRROR_SETTINGS_FILE);
  const read = await readMirrorPath(file);
  if (read.kind === 'failed') throw read.error;
  if (read.kind === 'text') {
    const parsed = parseMirrorSettings(read.text);
    if (parsed.ok) {
      if (mergeIntoMirrorSettings(parsed.value, built)) await writeTextFile(file, encodeMirrorJson(parsed.value));
      return;
    }
    await copyAside(folder, MIRROR_SETTINGS_FILE, read.text, now);
  }
  await writeTextFile(file, encodeMirrorJson(built));
}

async function copyIntoMirror(texts: StoredTexts, now: () => number): Promise<void> {
  const folder = await mirrorFolderPath();
  if (!(await exists(folder))) await mkdir(folder, { recursive: true });
  if (texts.links) await syncLinks(folder, texts.links, now);
  await syncSettings(folder, texts, now);
}

// Runs once per installation: copies the stored settings, links, file infos and roots into the
// mirror, merging with files already there (theirs win), and only when local storage holds
// settings, links or file infos. The flag is set whatever happens. Never fails.
export async function runInitialSync(options: StartupOptions = {}): Promise<void> {
  const storage = options.storage ?? localStorage;
  const queue = options.queue ?? mirrorQueue;
  if (isInitialSyncDone(storage)) return;
  const text = (key: string) => storage.getItem(key) || null;
  const texts: StoredTexts = {
    settings: text(SETTINGS_KEY),
    links: text(LINK_MAP_KEY),
    fileInfos: text(FILE_INFOS_KEY),
    lyricsPath: loadStoredRoot(LYRICS_PATH_KEY, storage),
    infraPath: loadStoredRoot(INFRA_PATH_KEY, storage),
  };
  if (texts.settings || texts.links || texts.fileInfos) {
    try {
      await queue.run(() => copyIntoMirror(texts, options.now ?? Date.now));
    } catch (error) {
      console.error('Initial migration failed:', error);
    }
  }
  tryStore(() => markInitialSyncDone(storage), 'the sync flag');
}

// ---- the start-up load ---------------------------------------------------------------------

async function loadLinks(queue: MirrorQueue, storage: StorageLike): Promise<LinkMap> {
  const read = await queue.readMirrorFile(MIRROR_LINKS_FILE);
  if (read.kind === 'text') {
    const parsed = parseJson(read.text);
    if (parsed.ok && isTextMap(parsed.value)) {
      const links = slashLinkMap(parsed.value);
      tryStore(() => storeLinkMap(links, storage), 'the link map');
      return links;
    }
    if (parsed.ok) console.warn(`"${MIRROR_LINKS_FILE}" is not an object of texts; using the stored links.`);
    else console.warn(`"${MIRROR_LINKS_FILE}" does not parse; using the stored links.`, parsed.error);
  }
  // The stored text stays as it is.
  const stored = loadStoredLinkMap(storage);
  return stored ? slashLinkMap(stored) : {};
}

async function loadMirrorSettings(queue: MirrorQueue): Promise<MirrorSettings | null> {
  const read = await queue.readMirrorFile(MIRROR_SETTINGS_FILE);
  if (read.kind !== 'text') return null;
  const parsed = parseJson(read.text);
  if (!parsed.ok) {
    console.warn(`"${MIRROR_SETTINGS_FILE}" does not parse; using local storage.`, parsed.error);
    return null;
  }
  if (!isPlainObject(parsed.value)) {
    console.warn(`"${MIRROR_SETTINGS_FILE}" does not hold an object; using local storage.`);
    return null;
  }
  if (!isMirrorSettingsShape(parsed.value)) {
    console.warn(`"${MIRROR_SETTINGS_FILE}" has members of the wrong shape; they count as absent.`);
  }
  return parsed.value;
}

export async function runStartupLoad(options: StartupOptions = {}): Promise<StartupLoadResult> {
  const storage = options.storage ?? localStorage;
  const queue = options.queue ?? mirrorQueue;

  // Before anything reads the stored state: a restore a crash cut off is completed or taken back,
  // and the page starts again on the result (the language, say, was read before this).
  const recovery = await recoverInterruptedRestore({ storage, mirror: queue, session: options.session });
  if (recovery !== 'none' && recovery !== 'waiting') {
    (options.reload ?? (() => window.location.reload()))();
    return new Promise<StartupLoadResult>(() => {});
  }

  await runInitialSync(options);

  const infraLyricsMap = await loadLinks(queue, storage);

  let settings: Settings;
  let fileInfos: FileInfoMap;
  const mirror = await loadMirrorSettings(queue);
  if (mirror) {
    const roots = mirrorRootsFrom(mirror);
    if (roots.lyricsPath !== null) tryStore(() => storage.setItem(LYRICS_PATH_KEY, roots.lyricsPath as string), LYRICS_PATH_KEY);
    if (roots.infraPath !== null) tryStore(() => storage.setItem(INFRA_PATH_KEY, roots.infraPath as string), INFRA_PATH_KEY);
    const fromMirror = fileInfosFromMirror(mirror);
    if (Object.keys(fromMirror).length > 0) {
      // The mirror wins path by path; a record only local storage holds (its mirror update
      // failed) is kept rather than lost.
      fileInfos = { ...(loadStoredFileInfos(storage) ?? {}), ...fromMirror };
      const merged = fileInfos;
      tryStore(() => storeFileInfos(merged, storage), 'file infos');
    } else {
      fileInfos = loadStoredFileInfos(storage) ?? {};
    }
    settings = loadStoredSettings('Failed to parse local settings:', storage, options.defaults);
  } else {
    settings = loadStoredSettings('Failed to parse settings:', storage, options.defaults);
    fileInfos = loadStoredFileInfos(storage) ?? {};
  }

  const sortOrders = loadStoredSortOrders(storage) ?? {};

  return {
    infraLyricsMap,
    fileInfos,
    settings,
    sortOrders,
    lyricsPath: loadStoredRoot(LYRICS_PATH_KEY, storage),
    infraPath: loadStoredRoot(INFRA_PATH_KEY, storage),
  };
}
