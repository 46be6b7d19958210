// The volume adjuster: measures the loudness of a folder's songs (or of one song), computes the
// gain that brings each to one target level and stores it with the song. Levels are shown as
// dB full scale + 100, so a song at -15 dBFS shows 85.00.
import { findNodeByPath } from '../core/helpers';
import type { PathIndex } from '../library/pathIndex';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { createStore, memoByInputs, type Store } from '../core/store';
import { storedEqSettings, type EqSettings } from './playbackRules';
import { VOLUME_LEVEL_MISSING } from '../i18n/fixedTexts';

export { measureRmsDb, rmsDb, type MeasureDeps } from './loudness';

export type AnalysisMode = 'list' | 'song';

export interface VolumeAnalysisResult {
  status: 'analyzing' | 'done' | 'error';
  // Absent for a song that cannot be measured (silent channel): shown as "--", never applied.
  originalDb?: number;
  newDb?: number;
  gain?: number;
}

export type AnalysisResults = Readonly<Record<string, VolumeAnalysisResult>>;

// The listed songs and the selected row are kept as paths; what is shown looks them up in the
// library's path index, so a tree read again shows at once.
export interface AdjusterState {
  isOpen: boolean;
  queuePaths: readonly string[];
  folderName: string;
  selectedPath: string | null;
  isPristine: boolean;
  analysisMode: AnalysisMode;
  results: AnalysisResults;
  targetDb: string;
  isAnalyzing: boolean;
  analyzingItemPath: string | null;
  isAnalysisComplete: boolean;
  isAppliedSuccess: boolean;
  hasAppliedAdjustments: boolean;
  isSaveMarkVisible: boolean;
  highlightFirst: boolean;
  eq: EqSettings;
  // The file infos the levels and the two marks above were last changed against; once they
  // change, what is stored with the songs is shown instead (null: not changed since opening).
  basis: Readonly<Record<string, FileInfo>> | null;
}

export type AdjusterStore = Store<AdjusterState>;

// The adjuster as its view shows it: the listed songs and the selected row as nodes.
export interface ShownAdjuster extends AdjusterState {
  queue: readonly LibraryNode[];
  selectedItem: LibraryNode | null;
}

export const DISPLAY_OFFSET_DB = 100;
export const DEFAULT_TARGET_DB = '85';
export const ANALYSIS_PAUSE_MS = 10;
// Each decoded song is held whole (about 80 MB for four minutes of stereo), so three at most.
export const MEASURED_AT_ONCE = 3;

const CLOSED_RESULTS = {
  results: {} as AnalysisResults, hasAppliedAdjustments: false, isAnalyzing: false, analyzingItemPath: null,
  isAnalysisComplete: false, isAppliedSuccess: false, highlightFirst: false, isSaveMarkVisible: false,
};

export const createAdjusterStore = (targetDb: string = DEFAULT_TARGET_DB): AdjusterStore => createStore<AdjusterState>({
  isOpen: false, queuePaths: [], folderName: '', selectedPath: null, isPristine: true, analysisMode: 'list',
  targetDb, eq: storedEqSettings(null), ...CLOSED_RESULTS, basis: null,
});

// Where a layout's adjuster differs; the desktop's rules are the defaults.
export interface AdjusterRules {
  // The typed target as a decimal number (nothing happens without one), or as a whole number
  // with 85 for no number and for 0.
  target: 'decimal' | 'wholeNumber';
  // Stored levels replace the shown results (SAVE enabled when there are any) and closing
  // clears them; or they fill in what the kept results lack, and the results outlive the view.
  results: 'replacedOnOpen' | 'keptAndMerged';
  // The song-mode save: equaliser and speed only, or also the row's gain, with the save mark.
  songSave: 'eqAndSpeed' | 'withGain';
}

export const DESKTOP_ADJUSTER_RULES: Readonly<AdjusterRules> = Object.freeze({
  target: 'decimal', results: 'replacedOnOpen', songSave: 'eqAndSpeed',
});

// The stored target text, else the default (an empty text too).
export function readStoredTarget(key: string | null, storage: Pick<Storage, 'getItem'> | null = globalThis.localStorage ?? null): string {
  if (!key || !storage) return DEFAULT_TARGET_DB;
  try {
    return storage.getItem(key) || DEFAULT_TARGET_DB;
  } catch {
    return DEFAULT_TARGET_DB;
  }
}

// The target as a whole number: its leading digits, 85 when there are none or they read 0.
export function wholeTarget(text: string): number {
  const n = Number.parseInt(text, 10);
  return Number.isFinite(n) && n !== 0 ? n : Number(DEFAULT_TARGET_DB);
}

// The − and + beside the target: no bounds.
export function steppedTarget(text: string, step: 1 | -1): string {
  const n = Number.parseInt(text, 10);
  return String((Number.isFinite(n) ? n : Number(DEFAULT_TARGET_DB)) + step);
}

// A row's level without decimals, as the touch layout shows it.
export function wholeLevelText(db: number | undefined): string {
  return isMeasurable(db) ? (db + DISPLAY_OFFSET_DB).toFixed(0) : VOLUME_LEVEL_MISSING;
}

export const isMeasurable = (db: unknown): db is number => typeof db === 'number' && Number.isFinite(db);

export function levelText(db: number | undefined): string {
  return isMeasurable(db) ? (db + DISPLAY_OFFSET_DB).toFixed(2) : VOLUME_LEVEL_MISSING;
}

// The leading decimal number of the typed target, or null.
export function parseTarget(text: string): number | null {
  const m = /^\s*[+-]?(\d+\.?\d*|\.\d+)/.exec(text);
  const n = m ? Number.parseFloat(m[0]) : NaN;
  return Number.isFinite(n) ? n : null;
}

// Gains for the songs in scope that were measured; the others stay as they are.
export function applyTarget(results: AnalysisResults, songs: readonly string[], target: number): AnalysisResults {
  const newDb = target - DISPLAY_OFFSET_DB;
  const next: Record<string, VolumeAnalysisResult> = { ...results };
  for (const path of songs) {
    const r = results[path];
    if (r?.status !== 'done' || !isMeasurable(r.originalDb)) continue;
    const gain = 10 ** ((newDb - r.originalDb) / 20);
    if (Number.isFinite(gain)) next[path] = { ...r, newDb, gain };
  }
  return next;
}

const hasStoredLevel = (info: FileInfo | undefined) =>
  !!info && isMeasurable(info.originalDb) && isMeasurable(info.adjustedDb) && isMeasurable(info.volumeGain);

// What the adjuster shows on opening: the stored levels and gains of the listed songs.
export function storedResults(queue: readonly string[], infos: Readonly<Record<string, FileInfo>>): AnalysisResults {
  const out: Record<string, VolumeAnalysisResult> = {};
  for (const path of queue) {
    const info = infos[path];
    if (hasStoredLevel(info)) out[path] = { status: 'done', originalDb: info!.originalDb, newDb: info!.adjustedDb, gain: info!.volumeGain };
  }
  return out;
}

// The adjuster as shown: while it is open and the file infos changed since its own last change,
// the levels and the marks are those stored with the songs.
export function shownAdjuster(
  s: AdjusterState, infos: Readonly<Record<string, FileInfo>>, rules: Readonly<AdjusterRules> = DESKTOP_ADJUSTER_RULES,
): AdjusterState {
  if (!s.isOpen || s.basis === infos) return s;
  if (rules.results === 'keptAndMerged') {
    return { ...s, results: mergedStoredResults(s.results, s.queuePaths, infos), isSaveMarkVisible: allGained(s.queuePaths, infos), basis: infos };
  }
  const results = storedResults(s.queuePaths, infos);
  return { ...s, results, hasAppliedAdjustments: Object.keys(results).length > 0, isSaveMarkVisible: allLevelled(s.queuePaths, infos), basis: infos };
}

// Stored levels for the listed songs the results do not hold yet; kept results stay.
export function mergedStoredResults(results: AnalysisResults, queue: readonly string[], infos: Readonly<Record<string, FileInfo>>): AnalysisResults {
  const stored = storedResults(queue.filter((path) => !results[path]), infos);
  return Object.keys(stored).length === 0 ? results : { ...results, ...stored };
}

export const allGained = (queue: readonly string[], infos: Readonly<Record<string, FileInfo>>) =>
  queue.length > 0 && queue.every((path) => isMeasurable(infos[path]?.volumeGain));

export const allLevelled = (queue: readonly string[], infos: Readonly<Record<string, FileInfo>>) =>
  queue.length > 0 && queue.every((path) => hasStoredLevel(infos[path]));

// The records SAVE writes: only finite measurements with a computed gain, and only of the songs
// listed (results of another folder's songs may outlive the view).
export function recordsToSave(results: AnalysisResults, infos: Readonly<Record<string, FileInfo>>, listed?: readonly string[]): Record<string, FileInfo> {
  const out: Record<string, FileInfo> = {};
  const paths = listed ? listed.filter((p) => results[p]) : Object.keys(results);
  for (const path of paths) {
    const r = results[path];
    if (r.status !== 'done' || !isMeasurable(r.originalDb) || !isMeasurable(r.newDb) || !isMeasurable(r.gain)) continue;
    out[path] = { ...infos[path], volumeGain: r.gain, originalDb: r.originalDb, adjustedDb: r.newDb };
  }
  return out;
}

function parentOf(nodes: readonly LibraryNode[], path: string, parent: LibraryNode | null = null): LibraryNode | null | undefined {
  for (const n of nodes) {
    if (n.path === path) return parent;
    if (n.children) {
      const hit = parentOf(n.children, path, n);
      if (hit !== undefined) return hit;
    }
  }
  return undefined;
}

// What the adjuster measures for a selection: a folder's own song files, or the one selected
// song under its folder's name; null when there is nothing to measure.
export function songsToMeasure(selected: LibraryNode | null, tree: readonly LibraryNode[]): { folderName: string; queue: LibraryNode[] } | null {
  if (!selected) return null;
  let folderName: string;
  let queue: LibraryNode[];
  if (selected.type === 'folder') {
    const node = findNodeByPath(tree, selected.path) ?? selected;
    folderName = node.name;
    queue = (node.children ?? []).filter((c) => c.type === 'file');
  } else {
    folderName = parentOf(tree, selected.path)?.name ?? '';
    queue = [selected];
  }
  return queue.length === 0 ? null : { folderName, queue };
}

// What the adjuster's own controls ask for.
export type AdjusterAction =
  | { type: 'setMode'; mode: AnalysisMode }
  | { type: 'analyse' }
  | { type: 'setTarget'; text: string }
  | { type: 'stepTarget'; step: 1 | -1 }
  | { type: 'apply' }
  | { type: 'save' }
  | { type: 'selectRow'; item: LibraryNode }
  | { type: 'setEq'; key: keyof EqSettings; value: number }
  | { type: 'saveEq' };

// What its view asks for: those, and a row's song played or the speed changed, which are the transport's.
export type AdjusterViewAction = AdjusterAction | { type: 'playRow'; item: LibraryNode } | { type: 'setPlaybackRate'; rate: number };

export interface AdjusterDeps {
  fileInfos(): Readonly<Record<string, FileInfo>>;
  measure(path: string): Promise<number>;
  saveRecords(records: Record<string, FileInfo>): Promise<void>;
  saveFileInfo(path: string, record: FileInfo): Promise<void>;
  playbackRate(): number;
  // The now-playing song's path: the speed in force is that song's, no other row's.
  nowPlayingPath(): string | null;
  sleep?(ms: number): Promise<void>;
  // The pause before each song is measured; ANALYSIS_PAUSE_MS when absent.
  pauseMs?: number;
  // Songs measured side by side; MEASURED_AT_ONCE when absent.
  measuredAtOnce?: number;
  rules?: Readonly<AdjusterRules>;
  // The library's path index, where the kept paths are looked up for the view.
  pathIndex?(): PathIndex;
}

// A listed song the tree no longer holds keeps its row, named as the reader names a file.
const goneSong = memoByInputs((path: string): LibraryNode => (
  { name: path.slice(path.lastIndexOf('/') + 1).replace(/\.[^.]*$/, ''), type: 'file', path }));

const NO_INDEX: PathIndex = { nodeAt: () => null };

export function createVolumeAdjuster(store: AdjusterStore, deps: AdjusterDeps) {
  const sleep = deps.sleep ?? ((ms: number) => new Promise<void>((r) => setTimeout(r, ms)));
  const scope = (): readonly string[] => {
    const s = store.get();
    return s.analysisMode === 'list' ? s.queuePaths : s.selectedPath ? [s.selectedPath] : [];
  };
  const rules = deps.rules ?? DESKTOP_ADJUSTER_RULES;
  const kept = rules.results === 'keptAndMerged';
  const shownOf = memoByInputs(shownAdjuster);
  const levelled = () => shownOf(store.get(), deps.fileInfos(), rules);
  const nodeOf = (index: PathIndex, path: string) => index.nodeAt(path) ?? goneSong(path);
  const queueOf = memoByInputs((paths: readonly string[], index: PathIndex) => paths.map((p) => nodeOf(index, p)));
  const withNodes = memoByInputs((s: AdjusterState, index: PathIndex): ShownAdjuster => {
    const queue = queueOf(s.queuePaths, index);
    const sel = s.selectedPath;
    return { ...s, queue, selectedItem: sel ? queue.find((song) => song.path === sel) ?? nodeOf(index, sel) : null };
  });
  const shown = (): ShownAdjuster => withNodes(levelled(), deps.pathIndex?.() ?? NO_INDEX);
  // A change starts from what is shown, and is shown until the file infos change again.
  const set = (change: Partial<AdjusterState> | ((s: AdjusterState) => Partial<AdjusterState>)) => {
    const now = levelled();
    store.set({ ...now, ...(typeof change === 'function' ? change(now) : change) });
  };
  const setResult = (path: string, r: VolumeAnalysisResult) => set((s) => ({ results: { ...s.results, [path]: r } }));

  function open(folderName: string, queue: readonly LibraryNode[]) {
    if (queue.length === 0) return;
    store.set({ isOpen: true, folderName, queuePaths: queue.map((song) => song.path), selectedPath: queue[0].path, isPristine: true, eq: storedEqSettings(deps.fileInfos()[queue[0].path]),
      basis: null, ...(kept ? { analysisMode: 'list', isSaveMarkVisible: false, isAppliedSuccess: false } : {}) });
  }

  // Kept results stay for the next opening; only what the list showed goes.
  function close() {
    store.set(kept ? { ...levelled(), isOpen: false, selectedPath: null, basis: null }
      : { isOpen: false, selectedPath: null, ...CLOSED_RESULTS, basis: null });
  }

  function selectRow(item: LibraryNode) {
    set({ selectedPath: item.path, isPristine: false, highlightFirst: false, eq: storedEqSettings(deps.fileInfos()[item.path]) });
  }

  function setMode(mode: AnalysisMode) {
    set({ analysisMode: mode, isAnalysisComplete: false, isAppliedSuccess: false, highlightFirst: false });
  }

  async function analyse() {
    set({ isAppliedSuccess: false, highlightFirst: false });
    const songs = scope();
    if (songs.length === 0 || store.get().isAnalyzing) return;
    const listMode = store.get().analysisMode === 'list';
    set((s) => {
      const results: Record<string, VolumeAnalysisResult> = { ...s.results };
      for (const path of songs) if (results[path]) results[path] = { status: results[path].status, originalDb: results[path].originalDb };
      return { isAnalyzing: true, results, ...(listMode || kept ? { hasAppliedAdjustments: false } : {}),
        ...(kept ? { isAnalysisComplete: false, isSaveMarkVisible: false } : {}) };
    });
    // The rows are shown one after another, but the next songs are read and decoded meanwhile:
    // decoding is most of the work, and decodes side by side use more than one core.
    const measuring = new Map<string, Promise<{ db: number } | { error: unknown }>>();
    const startMeasure = (path: string) => {
      if (path && !measuring.has(path)) measuring.set(path, deps.measure(path).then((db) => ({ db }), (error: unknown) => ({ error })));
    };
    const atOnce = Math.max(1, deps.measuredAtOnce ?? MEASURED_AT_ONCE);
    for (let i = 0; i < songs.length; i++) {
      const path = songs[i];
      if (!path) continue;
      for (let k = i; k < Math.min(songs.length, i + atOnce); k++) startMeasure(songs[k]);
      set({ analyzingItemPath: path });
      await sleep(deps.pauseMs ?? ANALYSIS_PAUSE_MS);
      setResult(path, { status: 'analyzing', originalDb: levelled().results[path]?.originalDb });
      const measured = await measuring.get(path)!;
      measuring.delete(path);
      if ('db' in measured) {
        // A silent song has no level: it shows "--" and gets no gain.
        setResult(path, isMeasurable(measured.db) ? { status: 'done', originalDb: measured.db } : { status: 'done' });
      } else {
        console.error(`Analysis failed for ${nodeOf(deps.pathIndex?.() ?? NO_INDEX, path).name}`, measured.error);
        setResult(path, { status: 'error' });
      }
    }
    set({ analyzingItemPath: null, isAnalyzing: false, isAnalysisComplete: true, highlightFirst: listMode });
  }

  function apply() {
    set({ isAnalysisComplete: false, ...(kept ? { isSaveMarkVisible: false } : {}) });
    const target = rules.target === 'wholeNumber' ? wholeTarget(store.get().targetDb) : parseTarget(store.get().targetDb);
    if (target === null) return;
    const songs = scope();
    set((s) => ({ results: applyTarget(s.results, songs, target) }));
    if (songs.length > 0) set({ hasAppliedAdjustments: true, isAppliedSuccess: true });
  }

  async function save() {
    set({ isAppliedSuccess: false });
    const records = recordsToSave(levelled().results, deps.fileInfos(), store.get().queuePaths);
    if (Object.keys(records).length === 0) return;
    await deps.saveRecords(records);
    set({ isSaveMarkVisible: true });
  }

  function setEq(key: keyof EqSettings, value: number) {
    if (Number.isFinite(value)) set((s) => ({ eq: { ...s.eq, [key]: value } }));
  }

  async function saveEq() {
    const row = store.get().selectedPath;
    if (!row) return;
    const { eq } = store.get();
    const stored = deps.fileInfos()[row];
    // A row that is not playing keeps its own stored speed.
    const playing = deps.nowPlayingPath();
    const isPlaying = !!playing && playing.toLowerCase() === row.toLowerCase();
    const r = levelled().results[row];
    const gain = rules.songSave === 'withGain' && r && isMeasurable(r.gain) && isMeasurable(r.originalDb) && isMeasurable(r.newDb)
      ? { volumeGain: r.gain, originalDb: r.originalDb, adjustedDb: r.newDb } : {};
    await deps.saveFileInfo(row, { ...stored, ...eq, ...(isPlaying ? { playbackRate: deps.playbackRate() } : {}), ...gain });
    if (rules.songSave === 'withGain') set({ isSaveMarkVisible: true });
  }

  const setTarget = (text: string) => set({ targetDb: text });
  const stepTarget = (step: 1 | -1) => set((s) => ({ targetDb: steppedTarget(s.targetDb, step) }));

  function run(action: AdjusterAction): Promise<void> | void {
    switch (action.type) {
      case 'setMode': return setMode(action.mode);
      case 'analyse': return analyse();
      case 'setTarget': return setTarget(action.text);
      case 'stepTarget': return stepTarget(action.step);
      case 'apply': return apply();
      case 'save': return save();
      case 'selectRow': return selectRow(action.item);
      case 'setEq': return setEq(action.key, action.value);
      case 'saveEq': return saveEq();
      default: {
        const unhandled: never = action;
        throw new Error(`No handler for adjuster action ${(unhandled as AdjusterAction).type}`);
      }
    }
  }

  return { open, close, shown, selectRow, setMode, analyse, apply, save, setEq, saveEq, setTarget, stepTarget, run };
}

export type VolumeAdjuster = ReturnType<typeof createVolumeAdjuster>;
