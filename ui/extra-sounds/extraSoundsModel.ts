// The extra sounds' operations: which set is loaded when, loading one sound or a folder's set
// with its tempo, the slot adjustments, the saves to the song and as global, and the sound
// editor's save. Every change of the set goes through the store; the engine follows it.
import type { ExtraSoundSet, ExtraSoundSlot, FileInfo } from '../core/libraryTypes';
import { AUDIO_EXTENSIONS } from '../core/constants';
import { AUDIO_FILTER_NAME, SELECT_SOUND_FOR_SLOT_PREFIX, SOUND_SET_FOLDER_UNREADABLE } from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import type { DirEntry, OpenDialogOptions } from '../platform/host';
import type { ExtraSoundEngine } from './engine';
import type { ExtraSoundsStore } from './extraSoundsStore';
import {
  GLOBAL_SAVE_MARK_MS, knownTempoOf, normaliseSet, readStoredSet, setFolderSounds, slashPath, SLOT_COUNT, soundNameOf,
  TRANSPOSE_LIMIT,
} from './slotRules';

export const GLOBAL_SET_KEY = 'lyrova-extra-sounds';

export interface ExtraSoundsDeps {
  store: ExtraSoundsStore;
  engine: Pick<ExtraSoundEngine, 'applyTranspose' | 'applyVolume' | 'applyLoop' | 'applyEdited' | 'clear'>;
  fileInfos(): Readonly<Record<string, FileInfo>>;
  saveFileInfo(path: string, record: FileInfo): Promise<void>;
  // The path of the item whose lyrics are shown, or null.
  shownItemPath(): string | null;
  translations(): MessageTable;
  openDialog(options: OpenDialogOptions): Promise<string | string[] | null>;
  readDir(path: string): Promise<DirEntry[]>;
  join(...parts: string[]): Promise<string>;
  analyzeBpm(path: string): Promise<number | null>;
  formatBpm(bpm: number): string | undefined;
  storage: Pick<Storage, 'getItem' | 'setItem'>;
  // The folder a dialog starts in.
  dialogStart?(): Promise<string | undefined>;
  // What a dialog answered, so that the next one starts there.
  dialogChosen?(chosen: string | string[] | null, isFolder: boolean): void;
  // A message box, not awaited (the touch layout's set loading tells its failures).
  alert?(body: string): void;
  rules?: Readonly<ExtraSoundRules>;
}

// Where a layout's extra sounds differ; the desktop's rules are the defaults.
export interface ExtraSoundRules {
  // A loaded set's sounds keep each slot's volume, or start at 50.
  setVolume: 'kept' | 'fifty';
  // Clearing a slot keeps its transposed level, or puts it back to 1.
  clearedLevel: 'kept' | 'reset';
  // An item without its own set while no global set is stored keeps the slots, or empties them.
  withoutAnySet: 'keep' | 'empty';
  // A set folder that cannot be listed is logged, or also told.
  setFolder: 'logged' | 'told';
}

export const DESKTOP_EXTRA_SOUND_RULES: Readonly<ExtraSoundRules> = Object.freeze({
  setVolume: 'kept', clearedLevel: 'kept', withoutAnySet: 'keep', setFolder: 'logged',
});

const SET_VOLUME = 50;

// A folder path and a name joined with one "/", whatever the folder's separators.
export const slashJoin = (folder: string, name: string) => (folder.endsWith('/') ? `${folder}${name}` : `${folder}/${name}`);

// What the sound editor hands over on save.
export interface SoundEditorValues {
  originalBpm: number;
  targetBpm: number;
  loop: boolean;
  gain: number;
  transpose: number;
  transposeVolumeGain: number;
}

export type ExtraSoundsModel = ReturnType<typeof createExtraSoundsModel>;

export function createExtraSoundsModel(deps: ExtraSoundsDeps) {
  const { store, engine } = deps;
  let saveMarkTimer: ReturnType<typeof setTimeout> | null = null;
  // Slot to the path the user loaded into it since the last whole set came in.
  const justLoaded = new Map<number, string>();

  const sounds = () => store.get().sounds;
  const markUnsaved = () => store.set({ hasUnsavedChanges: true });
  const rules = deps.rules ?? DESKTOP_EXTRA_SOUND_RULES;
  const tell = (body: string) => deps.alert?.(body);

  function setSlot(i: number, change: (slot: ExtraSoundSlot) => ExtraSoundSlot) {
    store.set((s) => ({
      sounds: s.sounds.map((slot, k) => (k === i ? change(slot) : slot)),
      unreadable: s.unreadable.map((u, k) => (k === i ? null : u)),
    }));
  }

  // A whole new set: the unreadable marks belong to the old one.
  function replaceSet(set: ExtraSoundSet) {
    justLoaded.clear();
    store.set({ sounds: set, unreadable: Array(SLOT_COUNT).fill(null) });
  }

  const ownSetOf = (path: string | null) => (path ? deps.fileInfos()[path]?.extraSounds : undefined);
  const isSongSpecific = () => ownSetOf(deps.shownItemPath()) !== undefined;

  function readGlobal(): ExtraSoundSet | null {
    const read = readStoredSet(deps.storage.getItem(GLOBAL_SET_KEY));
    return read.kind === 'set' ? read.set : null;
  }

  // At start: the stored global set when there is one with slots.
  function loadStartupSet() {
    const read = readStoredSet(deps.storage.getItem(GLOBAL_SET_KEY));
    if (read.kind === 'unparsable') console.error('Failed to parse extra sounds:', read.error);
    else if (read.kind === 'notList') console.warn(`Stored ${GLOBAL_SET_KEY} is not a list; ignored.`);
    else if (read.kind === 'set' && !read.empty) replaceSet(read.set);
  }

  // The shown item changed: its own set, else the global set, else the slots stay.
  function itemChanged(path: string | null) {
    store.set({ hasUnsavedChanges: false });
    if (!path) return;
    const own = normaliseSet(ownSetOf(path));
    if (own) return replaceSet(own);
    const global = readGlobal();
    if (global) replaceSet(global);
    else if (rules.withoutAnySet === 'empty' && deps.storage.getItem(GLOBAL_SET_KEY) === null) replaceSet(normaliseSet([])!);
  }

  // Stores the whole set where it belongs now: the shown item's own set, else the global one.
  async function storeSetInPlace() {
    const path = deps.shownItemPath();
    const set = sounds();
    if (path && ownSetOf(path)) {
      await deps.saveFileInfo(path, { ...deps.fileInfos()[path], extraSounds: set });
    } else {
      writeGlobal(set);
    }
  }

  function writeGlobal(set: ExtraSoundSet) {
    try {
      deps.storage.setItem(GLOBAL_SET_KEY, JSON.stringify(set));
    } catch (error) {
      console.error('Failed to store the extra sounds:', error);
    }
  }

  // ---- tempo of loaded files ------------------------------------------------------------

  // The answer lands only in a slot that still holds the analysed file; the file's own record
  // is stored in any case, built on its newest record.
  function analyse(i: number, path: string) {
    void deps.analyzeBpm(path).then((bpm) => {
      if (bpm === null || !(bpm > 0)) return;
      const slot = sounds()[i];
      if (slot?.path === path) setSlot(i, (s) => ({ ...s, originalBpm: bpm, targetBpm: bpm }));
      const key = slashPath(path);
      const bpmText = deps.formatBpm(bpm);
      if (bpmText) void deps.saveFileInfo(key, { ...deps.fileInfos()[key], bpm: bpmText });
    }).catch((e: unknown) => console.error('Tempo analysis of an extra sound failed:', e));
  }

  function withFile(slot: ExtraSoundSlot, path: string): { slot: ExtraSoundSlot; needsAnalysis: boolean } {
    const tempo = knownTempoOf(deps.fileInfos()[slashPath(path)]);
    const next: ExtraSoundSlot = { ...slot, name: soundNameOf(path), path };
    if (tempo !== null) return { slot: { ...next, originalBpm: tempo, targetBpm: tempo }, needsAnalysis: false };
    delete next.originalBpm;
    delete next.targetBpm;
    return { slot: next, needsAnalysis: true };
  }

  async function loadSound(i: number) {
    if (i < 0 || i >= SLOT_COUNT) return;
    let chosen: string | string[] | null;
    try {
      chosen = await deps.openDialog({
        title: `${SELECT_SOUND_FOR_SLOT_PREFIX}${i + 1}`, multiple: false, directory: false,
        filters: [{ name: AUDIO_FILTER_NAME, extensions: AUDIO_EXTENSIONS.map((e) => e.slice(1)) }],
        defaultPath: await deps.dialogStart?.(),
      });
    } catch (error) {
      console.error('The sound dialog failed:', error);
      return;
    }
    deps.dialogChosen?.(chosen, false);
    const path = Array.isArray(chosen) ? chosen[0] : chosen;
    if (path) loadSoundFile(i, path);
  }

  // One sound file into a slot; its tempo is known from its record or measured in the background.
  function loadSoundFile(i: number, path: string) {
    if (i < 0 || i >= SLOT_COUNT || !path) return;
    markUnsaved();
    const { slot, needsAnalysis } = withFile(sounds()[i], path);
    setSlot(i, () => slot);
    justLoaded.set(i, path);
    if (needsAnalysis) analyse(i, path);
  }

  async function loadSet() {
    let folder: string | string[] | null;
    try {
      folder = await deps.openDialog({
        title: text(deps.translations(), 'load_sound_set'), directory: true, multiple: false,
        defaultPath: await deps.dialogStart?.(),
      });
    } catch (error) {
      console.error('The sound set dialog failed:', error);
      return;
    }
    deps.dialogChosen?.(folder, true);
    const dir = Array.isArray(folder) ? folder[0] : folder;
    if (dir) await loadSetFolder(dir);
  }

  // The first five sounds of a folder into slots 1 to 5; slots beyond them keep their sounds.
  async function loadSetFolder(dir: string) {
    if (!dir) return;
    markUnsaved();
    const told = rules.setFolder === 'told';
    let paths: string[];
    try {
      const names = setFolderSounds(await deps.readDir(dir));
      paths = told ? names.map((n) => slashJoin(dir, n)) : await Promise.all(names.map((n) => deps.join(dir, n)));
    } catch (error) {
      if (!told) {
        console.error('The sound set folder could not be listed:', error);
        return;
      }
      console.error('Error loading extra sounds set:', error);
      tell(SOUND_SET_FOLDER_UNREADABLE);
      return;
    }
    const toAnalyse: [number, string][] = [];
    const next = sounds().map((slot, k) => {
      if (k >= paths.length) return slot;
      const { slot: loaded, needsAnalysis } = withFile(rules.setVolume === 'fifty' ? { ...slot, volume: SET_VOLUME } : slot, paths[k]);
      if (needsAnalysis) toAnalyse.push([k, paths[k]]);
      return loaded;
    });
    store.set((s) => ({ sounds: next, unreadable: s.unreadable.map((u, k) => (k < paths.length ? null : u)) }));
    paths.forEach((p, k) => justLoaded.set(k, p));
    for (const [k, p] of toAnalyse) analyse(k, p);
  }

  function setVolume(i: number, volume: number) {
    if (!sounds()[i] || !Number.isFinite(volume)) return;
    markUnsaved();
    setSlot(i, (s) => ({ ...s, volume: Math.min(100, Math.max(0, volume)) }));
    engine.applyVolume(i);
  }

  async function transpose(i: number, delta: 1 | -1) {
    if (!sounds()[i]) return;
    markUnsaved();
    setSlot(i, (s) => ({ ...s, transpose: Math.min(TRANSPOSE_LIMIT, Math.max(-TRANSPOSE_LIMIT, (s.transpose ?? 0) + delta)) }));
    const stored = storeSetInPlace();
    await engine.applyTranspose(i, sounds()[i].transpose ?? 0);
    await stored;
  }

  function clear(i: number) {
    if (!sounds()[i]) return;
    markUnsaved();
    setSlot(i, (s) => {
      const next: ExtraSoundSlot = { ...s, name: null, path: null, loop: false, transpose: 0,
        ...(rules.clearedLevel === 'reset' ? { transposeVolumeGain: 1 } : {}) };
      delete next.originalBpm;
      delete next.targetBpm;
      return next;
    });
    engine.clear(i);
  }

  function setLoop(i: number, loop: boolean) {
    if (!sounds()[i]) return;
    markUnsaved();
    setSlot(i, (s) => ({ ...s, loop }));
    engine.applyLoop(i);
  }

  // A toggle: the first press gives the item its own set (or saves pending changes into it),
  // a press with nothing pending takes it away and loads the global set.
  async function saveToSong() {
    const path = deps.shownItemPath();
    if (!path) return;
    const info = deps.fileInfos()[path];
    if (info?.extraSounds && !store.get().hasUnsavedChanges) {
      const rest: FileInfo = { ...info };
      delete rest.extraSounds;
      const global = readGlobal();
      if (global) replaceSet(global);
      await deps.saveFileInfo(path, rest);
      return;
    }
    store.set({ hasUnsavedChanges: false });
    await deps.saveFileInfo(path, { ...info, extraSounds: sounds() });
  }

  function saveGlobal() {
    writeGlobal(sounds());
    store.set({ showGlobalSaveSuccess: true });
    if (saveMarkTimer !== null) clearTimeout(saveMarkTimer);
    saveMarkTimer = setTimeout(() => { saveMarkTimer = null; store.set({ showGlobalSaveSuccess: false }); }, GLOBAL_SAVE_MARK_MS);
  }

  async function saveEditor(i: number, v: SoundEditorValues) {
    if (!sounds()[i]) return;
    markUnsaved();
    setSlot(i, (s) => ({
      ...s, originalBpm: v.originalBpm, targetBpm: v.targetBpm, loop: v.loop, gain: v.gain, transpose: v.transpose,
      transposeVolumeGain: v.transposeVolumeGain, bpmSync: false,
    }));
    const stored = storeSetInPlace();
    await engine.applyEdited(i);
    await stored;
  }

  // The engine found the slot's file unreadable: a sound loaded just now is taken out again,
  // a stored set keeps its record and the slot shows as empty.
  function markUnreadable(i: number, path: string) {
    if (sounds()[i]?.path !== path) return;
    if (justLoaded.get(i) === path) {
      justLoaded.delete(i);
      setSlot(i, (s) => {
        const next: ExtraSoundSlot = { ...s, name: null, path: null };
        delete next.originalBpm;
        delete next.targetBpm;
        return next;
      });
      return;
    }
    store.set((s) => ({ unreadable: s.unreadable.map((u, k) => (k === i ? path : u)) }));
  }

  return {
    loadStartupSet, itemChanged, loadSound, loadSet, loadSoundFile, loadSetFolder, setVolume, transpose, clear, setLoop, saveToSong, saveGlobal,
    saveEditor, markUnreadable, isSongSpecific,
    dispose: () => { if (saveMarkTimer !== null) clearTimeout(saveMarkTimer); },
  };
}
