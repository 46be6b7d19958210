// The rules of the five extra-sound slots as pure functions: rates, levels, the loop restart
// delay, the shapes of stored sets, names and tempos of loaded files, the editor's steps.
import { AUDIO_EXTENSIONS } from '../core/constants';
import type { ExtraSoundSet, ExtraSoundSlot, FileInfo } from '../core/libraryTypes';
import { UNKNOWN_SOUND_NAME } from '../i18n/fixedTexts';

export const SLOT_COUNT = 5;
// Box numbers and keys are the slot index plus this.
export const FIRST_BOX_NUMBER = 5;
export const SOUND_GRAIN_SECONDS = 0.2;
export const SOUND_OVERLAP_SECONDS = 0.1;
export const MIN_RESTART_DELAY_MS = 10;
export const RATE_REPLAY_DELAY_MS = 10;
export const GLOBAL_SAVE_MARK_MS = 2000;
// What the media element and the granular player accept as a rate.
export const MIN_ENGINE_RATE = 0.25;
export const MAX_ENGINE_RATE = 4;
export const MIN_TARGET_BPM = 20;
export const MAX_TARGET_BPM = 400;
export const TRANSPOSE_LIMIT = 6;

const isNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

export const initialSlot = (): ExtraSoundSlot => ({ name: null, path: null, volume: 50, loop: false, bpmSync: false, transpose: 0 });
export const blankSlot = (): ExtraSoundSlot => ({ name: null, path: null, volume: 50, loop: false, transpose: 0, transposeVolumeGain: 1 });
export const initialSet = (): ExtraSoundSet => Array.from({ length: SLOT_COUNT }, initialSlot);

// The engine's rate: target over original tempo when both are above 0, held within what the
// players accept so a hand-typed tempo never makes a slot fail to sound.
export function slotRate(slot: Pick<ExtraSoundSlot, 'originalBpm' | 'targetBpm'>): number {
  const { originalBpm: o, targetBpm: t } = slot;
  if (!isNumber(o) || !isNumber(t) || o <= 0 || t <= 0) return 1;
  return clamp(t / o, MIN_ENGINE_RATE, MAX_ENGINE_RATE);
}

export const gainFactor = (gainDb: number | undefined) => 10 ** ((isNumber(gainDb) ? gainDb : 0) / 20);

export function elementVolume(slot: Pick<ExtraSoundSlot, 'volume' | 'gain'>): number {
  return clamp((slot.volume / 100) * gainFactor(slot.gain), 0, 1);
}

// Linear level of the granular path (gainToDb is applied by the caller's audio library).
export function granularLevel(slot: Pick<ExtraSoundSlot, 'volume' | 'gain' | 'transposeVolumeGain'>): number {
  const extra = isNumber(slot.transposeVolumeGain) ? slot.transposeVolumeGain : 1;
  return clamp((slot.volume / 100) * gainFactor(slot.gain) * extra, 0, 1);
}

// A slot at its own tempo and pitch plays on its media element; a target tempo or a
// transposition goes through the granular player, the engine that keeps transposed songs in tune.
export function needsGranular(slot: Pick<ExtraSoundSlot, 'transpose' | 'originalBpm' | 'targetBpm'>): boolean {
  return (isNumber(slot.transpose) ? slot.transpose : 0) !== 0 || slotRate(slot) !== 1;
}

export const detuneOf = (slot: Pick<ExtraSoundSlot, 'transpose'>) => (isNumber(slot.transpose) ? slot.transpose : 0) * 100;

// Delay until the element's restart: a whole pass, or the rest of this one when asked from
// the current position; never less than 10 ms.
export function restartDelayMs(duration: number, position: number, rate: number, fromCurrent: boolean): number {
  const r = rate > 0 ? rate : 1;
  const d = isNumber(duration) && duration > 0 ? duration : 0;
  const ms = fromCurrent && position > 0 && d > 0 ? ((d - position) * 1000) / r : (d * 1000) / r;
  return Math.max(MIN_RESTART_DELAY_MS, ms);
}

// Position of a granular player from its clock: elapsed time at its rate, wrapped at its length.
export function granularPosition(now: number, startTime: number, rate: number, startOffset: number, bufferDuration: number): number {
  if (!(bufferDuration > 0)) return 0;
  const p = (now - startTime) * rate + startOffset;
  return ((p % bufferDuration) + bufferDuration) % bufferDuration;
}

// ---- stored sets ------------------------------------------------------------------------

// One stored slot with every member checked: a member of the wrong type takes its default,
// members we do not know are dropped. An entry that is no object is an empty slot.
export function normaliseSlot(value: unknown): ExtraSoundSlot {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return blankSlot();
  const v = value as Record<string, unknown>;
  const text = (x: unknown) => (typeof x === 'string' && x !== '' ? x : null);
  const slot: ExtraSoundSlot = {
    name: text(v.name),
    path: text(v.path),
    volume: isNumber(v.volume) ? clamp(v.volume, 0, 100) : 50,
    loop: typeof v.loop === 'boolean' ? v.loop : false,
  };
  if (isNumber(v.originalBpm)) slot.originalBpm = v.originalBpm;
  if (isNumber(v.targetBpm)) slot.targetBpm = v.targetBpm;
  if (typeof v.bpmSync === 'boolean') slot.bpmSync = v.bpmSync;
  if (isNumber(v.gain)) slot.gain = v.gain;
  slot.transpose = isNumber(v.transpose) ? clamp(Math.round(v.transpose), -TRANSPOSE_LIMIT, TRANSPOSE_LIMIT) : 0;
  slot.transposeVolumeGain = isNumber(v.transposeVolumeGain) ? v.transposeVolumeGain : 1;
  // A path without a name still shows what it is.
  if (slot.path && !slot.name) slot.name = soundNameOf(slot.path);
  return slot;
}

// Any stored value as exactly five slots; a value that is no list counts as absent (null).
export function normaliseSet(value: unknown): ExtraSoundSet | null {
  if (!Array.isArray(value)) return null;
  const slots = value.slice(0, SLOT_COUNT).map(normaliseSlot);
  while (slots.length < SLOT_COUNT) slots.push(blankSlot());
  return slots;
}

export type StoredSetRead = { kind: 'absent' } | { kind: 'unparsable'; error: unknown } | { kind: 'notList' } | { kind: 'set'; set: ExtraSoundSet; empty: boolean };

export function readStoredSet(text: string | null): StoredSetRead {
  if (text === null) return { kind: 'absent' };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch (error) {
    return { kind: 'unparsable', error };
  }
  const set = normaliseSet(parsed);
  return set ? { kind: 'set', set, empty: (parsed as unknown[]).length === 0 } : { kind: 'notList' };
}

// ---- loading files --------------------------------------------------------------------

export const slashPath = (path: string) => path.replace(/\\/g, '/');

// The file name up to its last ".", "Unknown" when that leaves nothing.
export function soundNameOf(path: string): string {
  const file = path.split(/[/\\]/).pop() ?? '';
  const dot = file.lastIndexOf('.');
  const name = dot >= 0 ? file.slice(0, dot) : file;
  return name || UNKNOWN_SOUND_NAME;
}

// The tempo a file's record already knows: its bpm, else its tempo, read as a leading decimal.
export function knownTempoOf(info: FileInfo | undefined): number | null {
  const field = info?.bpm || info?.tempo || '';
  const m = /^\s*([+]?\d+(?:\.\d+)?|[+]?\.\d+)/.exec(field);
  const n = m ? Number.parseFloat(m[1]) : NaN;
  return Number.isFinite(n) && n > 0 ? n : null;
}

export const isSoundFileName = (name: string) => {
  const lower = name.toLowerCase();
  return AUDIO_EXTENSIONS.some((ext) => lower.endsWith(ext));
};

const natural = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

// A set folder's sounds: own files with an audio extension, natural order, the first five.
export function setFolderSounds(entries: readonly { name?: string | null; isDirectory?: boolean }[]): string[] {
  return entries
    .filter((e) => !e.isDirectory && !!e.name && isSoundFileName(e.name))
    .map((e) => e.name as string)
    .sort(natural.compare)
    .slice(0, SLOT_COUNT);
}

// ---- the sound editor -----------------------------------------------------------------

export const formatBpmText = (n: number) => n.toFixed(3);

// The "-" and "+" buttons of the target field.
export function stepTargetText(text: string, step: 1 | -1): string {
  const t = Number.parseFloat(text);
  if (!Number.isFinite(t)) return '120.000';
  // Hundredths, so 20.005 - 0.01 lands on 20.000 without binary drift.
  const next = Math.round(t * 1000 + step * 10) / 1000;
  return formatBpmText(step < 0 ? Math.max(MIN_TARGET_BPM, next) : Math.min(MAX_TARGET_BPM, next));
}

export type TargetCheck = { ok: true; value: number } | { ok: false };

// A target the editor saves: a number from 20 to 400.
export function checkTarget(text: string): TargetCheck {
  const trimmed = text.trim();
  const value = /^[+]?(\d+(\.\d*)?|\.\d+)$/.test(trimmed) ? Number.parseFloat(trimmed) : NaN;
  if (!Number.isFinite(value) || value < MIN_TARGET_BPM || value > MAX_TARGET_BPM) return { ok: false };
  return { ok: true, value };
}

// The preview's rate, or null when the typed target does not give one the players accept.
export function previewRateOf(text: string, originalBpm: number): number | null {
  const t = Number.parseFloat(text);
  if (!(t > 0) || !(originalBpm > 0)) return null;
  const r = t / originalBpm;
  return r >= MIN_ENGINE_RATE && r <= MAX_ENGINE_RATE ? r : null;
}

// Whole decibels of 10 × log10, halves rounded upward.
export function transposeLevelDbOf(factor: number | undefined): number {
  if (!isNumber(factor) || factor <= 0) return 0;
  // The small allowance keeps a half that the logarithm lands just below a half.
  return clamp(Math.floor(10 * Math.log10(factor) + 0.5 + 1e-9), -10, 10);
}

export const transposeLevelFactor = (db: number) => 10 ** (db / 10);

export function formatGainDb(db: number): string {
  return `${db > 0 ? '+' : ''}${db.toFixed(1)}`;
}

export const formatSigned = (n: number) => (n > 0 ? `+${n}` : String(n));

export interface EditorFields {
  gain: number;
  originalBpm: number;
  targetText: string;
  loop: boolean;
  transpose: number;
  transposeLevelDb: number;
}

// What the editor opens with for a slot.
export function editorFieldsOf(slot: ExtraSoundSlot): EditorFields {
  const original = isNumber(slot.originalBpm) && slot.originalBpm > 0 ? slot.originalBpm : 120;
  const target = isNumber(slot.targetBpm) ? slot.targetBpm : original;
  return {
    gain: isNumber(slot.gain) ? slot.gain : 0,
    originalBpm: original,
    targetText: formatBpmText(target),
    loop: typeof slot.loop === 'boolean' ? slot.loop : true,
    transpose: isNumber(slot.transpose) ? slot.transpose : 0,
    transposeLevelDb: transposeLevelDbOf(slot.transposeVolumeGain),
  };
}

// The level factor saved: the slot's own until its control was moved, so opening and saving
// unchanged never makes a slot louder (1.15 shows as +1 dB but stays 1.15).
export function savedTransposeGain(slot: ExtraSoundSlot, levelDb: number, levelChanged: boolean): number {
  if (!levelChanged) return isNumber(slot.transposeVolumeGain) && slot.transposeVolumeGain > 0 ? slot.transposeVolumeGain : 1;
  return transposeLevelFactor(levelDb);
}

// Where a layout's panel looks or answers differently; the desktop's are the defaults.
export interface ExtraSoundsPanelRules {
  // The song's-own-set mark gives way to the save icon while the pointer is over its button.
  markYieldsToHover: boolean;
  // The box number plays and stops the slot as the name does.
  numberPlays: boolean;
  // An empty slot's name: the message with its built-in fallback, or the message alone.
  emptyNameFallback: boolean;
  // The name's tooltip: the name as shown, or the sound's own name (empty for an empty slot).
  tooltip: 'shownName' | 'soundName';
  // The transposition value: bold or not, and its colour at 0.
  transposeBold: boolean;
  transposeZeroColour: string;
}

export const DESKTOP_EXTRA_SOUNDS_PANEL: Readonly<ExtraSoundsPanelRules> = Object.freeze({
  markYieldsToHover: true, numberPlays: true, emptyNameFallback: true, tooltip: 'shownName', transposeBold: false, transposeZeroColour: '#ffffff',
});
