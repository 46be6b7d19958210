// The extra sounds as one feature for a layout: its store, engine and operations put together,
// the typed actions its panel and editor send, and the link from a changed set to the engine.
import { mimeTypeFor } from '../core/helpers';
import type { FileInfo } from '../core/libraryTypes';
import type { MessageTable } from '../i18n/translations';
import type { FileInfoStore } from '../library/persistence/fileInfos';
import * as audioLib from '../playback/audioLib';
import { analyzeBpm, formatBpm } from '../playback/tempoDetection';
import { join, message, openDialog, readDir, readFile } from '../platform/host';
import { createExtraSoundEngine, type EngineDeps } from './engine';
import { createExtraSoundsModel, type ExtraSoundRules, type ExtraSoundsDeps, type SoundEditorValues } from './extraSoundsModel';
import { createExtraSoundsStore } from './extraSoundsStore';

export type ExtraSoundAction =
  | { type: 'toggle'; slot: number }
  | { type: 'loadSound'; slot: number }
  | { type: 'loadSet' }
  // A file or a folder chosen in the layout's own picker.
  | { type: 'loadSoundFile'; slot: number; path: string }
  | { type: 'loadSetFolder'; folder: string }
  | { type: 'setVolume'; slot: number; volume: number }
  | { type: 'transpose'; slot: number; delta: 1 | -1 }
  | { type: 'clear'; slot: number }
  | { type: 'setLoop'; slot: number; loop: boolean }
  | { type: 'saveToSong' }
  | { type: 'saveGlobal' }
  | { type: 'saveEditor'; slot: number; values: SoundEditorValues };

// What the panel asks for: the set's own actions, and the sound editor of a slot opened.
export type ExtraSoundsPanelAction = ExtraSoundAction | { type: 'openEditor'; slot: number };

export interface ExtraSoundsWiring {
  fileInfos: FileInfoStore;
  saveFileInfo(path: string, record: FileInfo): Promise<void>;
  shownItemPath(): string | null;
  translations(): MessageTable;
  dialogStart?(): Promise<string | undefined>;
  dialogChosen?(chosen: string | string[] | null, isFolder: boolean): void;
  rules?: Readonly<ExtraSoundRules>;
  // Replaceable for tests and the benchmark.
  engine?: Partial<EngineDeps>;
  model?: Partial<ExtraSoundsDeps>;
}

export type ExtraSounds = ReturnType<typeof createExtraSounds>;

export function createExtraSounds(w: ExtraSoundsWiring) {
  const store = createExtraSoundsStore();
  let model: ReturnType<typeof createExtraSoundsModel> | null = null;
  const engine = createExtraSoundEngine({
    audio: audioLib, readFile, mimeTypeFor,
    objectUrl: { create: (bytes, type) => URL.createObjectURL(new Blob([bytes as BlobPart], { type })), revoke: (u) => URL.revokeObjectURL(u) },
    sounds: () => store.get().sounds,
    onFlags: (playing) => store.set({ playing }),
    onUnreadable: (slot, path) => model?.markUnreadable(slot, path),
    ...w.engine,
  });
  model = createExtraSoundsModel({
    store, engine, storage: localStorage,
    fileInfos: () => w.fileInfos.get(), saveFileInfo: w.saveFileInfo, shownItemPath: w.shownItemPath, translations: w.translations,
    openDialog, readDir, join, analyzeBpm: (path) => analyzeBpm(path), formatBpm, dialogStart: w.dialogStart, dialogChosen: w.dialogChosen,
    rules: w.rules, alert: (body) => { message(body).catch((e: unknown) => console.error('Message box failed:', e)); },
    ...w.model,
  });
  const m = model;

  // Every action has its case: a new one without one does not compile.
  function run(action: ExtraSoundAction): Promise<void> | void {
    switch (action.type) {
      case 'toggle': return engine.toggle(action.slot);
      case 'loadSound': return m.loadSound(action.slot);
      case 'loadSet': return m.loadSet();
      case 'loadSoundFile': return m.loadSoundFile(action.slot, action.path);
      case 'loadSetFolder': return m.loadSetFolder(action.folder);
      case 'setVolume': return m.setVolume(action.slot, action.volume);
      case 'transpose': return m.transpose(action.slot, action.delta);
      case 'clear': return m.clear(action.slot);
      case 'setLoop': return m.setLoop(action.slot, action.loop);
      case 'saveToSong': return m.saveToSong();
      case 'saveGlobal': return m.saveGlobal();
      case 'saveEditor': return m.saveEditor(action.slot, action.values);
      default: {
        const unhandled: never = action;
        throw new Error(`No handler for extra-sound action ${(unhandled as ExtraSoundAction).type}`);
      }
    }
  }

  // A changed set reaches the engine after the operation that changed it has finished (the
  // hand-over first, then the preload and the rates), once per batch of changes.
  function start(): () => void {
    let last = store.get().sounds;
    let pending = false;
    let live = true;
    engine.setChanged();
    const stop = store.subscribe(() => {
      if (pending || store.get().sounds === last) return;
      pending = true;
      queueMicrotask(() => {
        pending = false;
        if (!live) return;
        last = store.get().sounds;
        engine.setChanged();
      });
    });
    return () => { live = false; stop(); engine.dispose(); m.dispose(); };
  }

  return { store, engine, model: m, run, start };
}
