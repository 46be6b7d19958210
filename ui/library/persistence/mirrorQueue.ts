// Every read and write of the mirror files goes through one first-in first-out queue: a task
// starts when the one before it has finished or failed, so a "settings.json" update always
// reads what the previous one wrote, whatever order the host answers in.
import { DEFAULT_SETTINGS, loadSettings } from '../../settings/settingsRecord';
import { exists, homeDir, join, mkdir, readTextFile, remove, writeTextFile } from '../../platform/host';
import { isPlainObject, parseJson, type JsonObject } from './jsonShape';
import {
  MIRROR_FOLDER_PARTS,
  MIRROR_LINKS_FILE,
  MIRROR_SETTINGS_FILE,
  RESTORE_JOURNAL_FILE,
  buildMirrorSettings,
  encodeMirrorJson,
  parseMirrorSettings,
  type MirrorSettings,
  type MirrorState,
} from './mirrorCodec';
import {
  INFRA_PATH_KEY,
  LYRICS_PATH_KEY,
  SETTINGS_KEY,
  loadStoredFileInfos,
  loadStoredRoot,
  type FileInfoMap,
  type StorageLike,
} from './storageKeys';

// Changes the parsed object in place, or answers the object to write instead.
// A change that throws fails the update, and the file stays as it was.
export type MirrorSettingsChange = (settings: MirrorSettings) => MirrorSettings | void;

export type MirrorRead =
  | { kind: 'missing' }
  | { kind: 'text'; text: string }
  | { kind: 'failed'; error: unknown };

export type MirrorFileName = typeof MIRROR_SETTINGS_FILE | typeof MIRROR_LINKS_FILE | typeof RESTORE_JOURNAL_FILE;

// ---- paths ------------------------------------------------------------------------------------

export async function mirrorFolderPath(): Promise<string> {
  return join(await homeDir(), ...MIRROR_FOLDER_PARTS);
}

export async function mirrorFilePath(name: MirrorFileName): Promise<string> {
  return join(await mirrorFolderPath(), name);
}

// ---- unqueued steps, for use inside a queued task only ----------------------------------------

// Only a file that is not there counts as missing; any failure to look or to read is a failure.
export async function readMirrorPath(path: string): Promise<MirrorRead> {
  try {
    if (!(await exists(path))) return { kind: 'missing' };
    return { kind: 'text', text: await readTextFile(path) };
  } catch (error) {
    return { kind: 'failed', error };
  }
}

// Keeps a file that does not parse next to it before anything replaces it; answers the copy's
// path, or null when there was nothing to keep.
export async function copyAside(folder: string, name: string, text: string, now: () => number = Date.now): Promise<string | null> {
  if (text.trim() === '') return null;
  const stem = `${name}.broken-${now()}`;
  let target = await join(folder, stem);
  for (let n = 1; await exists(target); n++) target = await join(folder, `${stem}-${n}`);
  await writeTextFile(target, text);
  console.warn(`"${name}" could not be used and was kept as "${target}".`);
  return target;
}

// What the program holds: the roots and the saved settings from local storage, the file infos
// from the caller's store when it gives them (local storage otherwise).
export function localMirrorState(fileInfos?: Readonly<FileInfoMap>, storage: StorageLike = localStorage): MirrorState {
  const text = storage.getItem(SETTINGS_KEY);
  const parsed = text ? parseJson(text) : null;
  const record = parsed?.ok && isPlainObject(parsed.value) ? (parsed.value as JsonObject) : null;
  const saved = loadSettings(record ? text : null, DEFAULT_SETTINGS);
  return {
    settings: record,
    lyricsPath: loadStoredRoot(LYRICS_PATH_KEY, storage),
    infraPath: loadStoredRoot(INFRA_PATH_KEY, storage),
    prompter: { prompterEnabled: saved.prompterEnabled, prompterSpeed: saved.prompterSpeed },
    fileInfos: fileInfos ?? loadStoredFileInfos(storage) ?? {},
  };
}

// A fresh installation has no mirror folder yet: the first write makes it with its parents.
export async function ensureMirrorFolder(folder: string): Promise<void> {
  if (!(await exists(folder))) await mkdir(folder, { recursive: true });
}

// ---- the queue ----------------------------------------------------------------------------------

export interface MirrorQueueOptions {
  // The whole state to rebuild "settings.json" from when the file does not parse.
  stateSource?: () => MirrorState;
  now?: () => number;
}

export interface MirrorQueue {
  // Runs a task after every earlier one; a failure goes to this caller only. A task must not
  // wait for another queued call, which could never start before it ends.
  run<T>(task: () => Promise<T>): Promise<T>;
  // Reads "settings.json" afresh, applies the change, writes the result with 4-space
  // indentation. A missing file is an empty object; a file that cannot be read fails the update
  // without writing; one that does not parse is copied aside and the update starts from the
  // whole state of stateSource. A missing mirror folder is made (with its parents) before the write.
  updateMirrorSettings(change: MirrorSettingsChange): Promise<void>;
  // Replaces "lyrics_links.json" with the text as it is, making the mirror folder when it is missing.
  writeMirrorLinks(text: string): Promise<void>;
  readMirrorFile(name: MirrorFileName): Promise<MirrorRead>;
  // Replaces a mirror file with the text as it is, making the mirror folder when it is missing.
  writeMirrorFile(name: MirrorFileName, text: string): Promise<void>;
  // Removes a mirror file; one that is not there is no failure.
  removeMirrorFile(name: MirrorFileName): Promise<void>;
  setStateSource(source: () => MirrorState): void;
  // Settles once every task queued so far has.
  idle(): Promise<void>;
}

export function createMirrorQueue(options: MirrorQueueOptions = {}): MirrorQueue {
  let tail: Promise<unknown> = Promise.resolve();
  let stateSource = options.stateSource ?? (() => localMirrorState());
  const now = options.now ?? Date.now;
  // The home folder does not move while the program runs: the paths are asked for once each
  // (again after a failure), so an update costs its file's own calls only.
  const paths = new Map<string, Promise<string>>();
  const once = (key: string, make: () => Promise<string>): Promise<string> => {
    let path = paths.get(key);
    if (!path) {
      path = make();
      paths.set(key, path);
      path.catch(() => paths.delete(key));
    }
    return path;
  };
  const mirrorFolder = () => once('', mirrorFolderPath);
  const mirrorFile = (name: MirrorFileName) => once(name, async () => join(await mirrorFolder(), name));

  function run<T>(task: () => Promise<T>): Promise<T> {
    const result = tail.then(task);
    tail = result.catch(() => undefined);
    return result;
  }

  async function updateNow(change: MirrorSettingsChange): Promise<void> {
    const folder = await mirrorFolder();
    const file = await mirrorFile(MIRROR_SETTINGS_FILE);
    const read = await readMirrorPath(file);
    if (read.kind === 'failed') throw read.error;
    let settings: MirrorSettings;
    if (read.kind === 'missing') {
      settings = {};
    } else {
      const parsed = parseMirrorSettings(read.text);
      if (parsed.ok) {
        settings = parsed.value;
      } else {
        await copyAside(folder, MIRROR_SETTINGS_FILE, read.text, now);
        settings = buildMirrorSettings(stateSource());
      }
    }
    const changed = change(settings) ?? settings;
    if (!isPlainObject(changed)) throw new Error(`a change of "${MIRROR_SETTINGS_FILE}" gave no object`);
    // A file that was just read stands in its folder.
    if (read.kind === 'missing') await ensureMirrorFolder(folder);
    await writeTextFile(file, encodeMirrorJson(changed));
  }

  async function writeNow(name: MirrorFileName, text: string): Promise<void> {
    await ensureMirrorFolder(await mirrorFolder());
    await writeTextFile(await mirrorFile(name), text);
  }

  return {
    run,
    updateMirrorSettings: (change) => run(() => updateNow(change)),
    writeMirrorLinks: (text) => run(() => writeNow(MIRROR_LINKS_FILE, text)),
    writeMirrorFile: (name, text) => run(() => writeNow(name, text)),
    removeMirrorFile: (name) => run(async () => {
      const file = await mirrorFile(name);
      if (await exists(file)) await remove(file);
    }),
    readMirrorFile: (name) =>
      run(async () => {
        try {
          return await readMirrorPath(await mirrorFile(name));
        } catch (error) {
          return { kind: 'failed', error } as const;
        }
      }),
    setStateSource: (source) => {
      stateSource = source;
    },
    idle: () => run(async () => undefined),
  };
}

// The program's one queue.
export const mirrorQueue: MirrorQueue = createMirrorQueue();

export const updateMirrorSettings = (change: MirrorSettingsChange): Promise<void> => mirrorQueue.updateMirrorSettings(change);
export const writeMirrorLinks = (text: string): Promise<void> => mirrorQueue.writeMirrorLinks(text);
export const readMirrorFile = (name: MirrorFileName): Promise<MirrorRead> => mirrorQueue.readMirrorFile(name);
export const writeMirrorFile = (name: MirrorFileName, text: string): Promise<void> => mirrorQueue.writeMirrorFile(name, text);
export const removeMirrorFile = (name: MirrorFileName): Promise<void> => mirrorQueue.removeMirrorFile(name);
export const setMirrorStateSource = (source: () => MirrorState): void => mirrorQueue.setStateSource(source);
