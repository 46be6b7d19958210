// Pure playback arithmetic: volume, equaliser gains, time text, seeking,
// transposition hand-overs and speed steps. No audio objects are touched here.

// ---- Volume and equaliser ----

export const DEFAULT_TRANSPOSE_VOLUME_GAIN = 1.15;

export interface StoredAudioFields {
  volumeGain?: number;
  bass?: number;
  mid?: number;
  treble?: number;
  transposeVolumeGain?: number;
  playbackRate?: number;
}

export interface EqValues {
  bass: number;
  mid: number;
  treble: number;
}

export interface EqSettings extends EqValues {
  transposeVolumeGain: number;
}

const clamp = (x: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, x));

// "+" and "-" change the user volume by this much.
export const VOLUME_KEY_STEP = 5;

// Deck volume = userVolume/100 × volumeGain, clamped; a broken gain falls back to the volume alone.
export function deckVolume(userVolume: number, volumeGain?: number): number {
  const base = userVolume / 100;
  const product = base * (volumeGain ?? 1);
  const v = Number.isFinite(product) ? product : base;
  return Number.isFinite(v) ? clamp(v, 0, 1) : 0;
}

// The three equaliser filters of both paths (the decks' and the transposed player's), in Hz.
export type Band = 'bass' | 'mid' | 'treble';
export const EQ_BANDS: readonly { band: Band; type: BiquadFilterType; frequency: number; q?: number }[] = Object.freeze([
  { band: 'bass', type: 'lowshelf', frequency: 250 },
  { band: 'mid', type: 'peaking', frequency: 2500, q: Math.SQRT1_2 },
  { band: 'treble', type: 'highshelf', frequency: 4500 },
]);

// 20·log10(g); 0 gives −∞.
export function gainToDb(gain: number): number {
  return 20 * Math.log10(gain);
}

export function masterTargetDb(userVolume: number): number {
  return gainToDb(clamp(userVolume, 0, 100) / 100);
}

export function transposedPlayerVolumeDb(transposeVolumeGain: number): number {
  return gainToDb(transposeVolumeGain);
}

export const NEUTRAL_EQ_SETTINGS: Readonly<EqSettings> = Object.freeze({
  bass: 0,
  mid: 0,
  treble: 0,
  transposeVolumeGain: DEFAULT_TRANSPOSE_VOLUME_GAIN,
});

// What a (re)load writes into eqSettings; no song means neutral values.
export function storedEqSettings(info: StoredAudioFields | null | undefined): EqSettings {
  if (!info) return { ...NEUTRAL_EQ_SETTINGS };
  return {
    bass: info.bass ?? 0,
    mid: info.mid ?? 0,
    treble: info.treble ?? 0,
    transposeVolumeGain: info.transposeVolumeGain ?? DEFAULT_TRANSPOSE_VOLUME_GAIN,
  };
}

export function storedPlaybackRate(info: StoredAudioFields | null | undefined): number {
  return info?.playbackRate ?? 1;
}

// The stored speed is applied once per new song, so later key/panel changes survive.
export function shouldApplyStoredRate(rateAppliedPath: string | null, songPath: string): boolean {
  return rateAppliedPath !== songPath;
}

// Stored values reach the page filters as they are.
export function pageFilterGains(eq: EqValues): EqValues {
  return { bass: eq.bass, mid: eq.mid, treble: eq.treble };
}

// How the volume adjuster lets its row's equaliser be heard while that row plays, leaving the
// equaliser panel's values as they are.
export interface EqPreviewRules {
  // A cut is heard twice as deep (−6 as −12).
  doubleCuts: boolean;
  // The filters' time constant in seconds.
  timeConstant: number;
  // The transposed player's filters follow too (its level always does).
  transposedFilters: boolean;
}

export const DESKTOP_EQ_PREVIEW: Readonly<EqPreviewRules> = Object.freeze({ doubleCuts: true, timeConstant: 0.05, transposedFilters: false });

export function previewFilterGains(eq: EqValues, doubleCuts: boolean): EqValues {
  const heard = (g: number) => (doubleCuts && g < 0 ? g * 2 : g);
  return { bass: heard(eq.bass), mid: heard(eq.mid), treble: heard(eq.treble) };
}

// ---- Time text, progress and seeking ----

const pad2 = (n: number) => String(n).padStart(2, '0');

export function formatTime(seconds: unknown): string {
  if (typeof seconds !== 'number' || !Number.isFinite(seconds) || seconds < 0) return '00:00';
  const s = Math.floor(seconds);
  return `${pad2(Math.floor(s / 60))}:${pad2(s % 60)}`;
}

export function countdownText(duration: number, currentTime: number): string {
  const left = duration - currentTime;
  return `-${formatTime(Number.isFinite(left) ? Math.max(0, left) : left)}`;
}

export const hasUsableDuration = (duration: number): boolean => Number.isFinite(duration) && duration > 0;

// Per cent of the duration; 0 while the duration is unknown.
export function progressPercent(position: number, duration: number): number {
  if (!hasUsableDuration(duration) || !Number.isFinite(position)) return 0;
  return (position / duration) * 100;
}

export const SEEK_SLIDER_STEP = 0.1;

// The slider value a pointer at this fraction of the track would give (range 0..100, step 0.1).
export function sliderValueFromFraction(fraction: number): number {
  if (!Number.isFinite(fraction)) return 0;
  const value = clamp(fraction, 0, 1) * 100;
  return Math.round(value * 10) / 10;
}

export interface SeekResult {
  time: number;
  progress: number;
}

// Null when the duration is unknown: a seek then changes nothing.
export function seekTarget(value: number, duration: number): SeekResult | null {
  if (!hasUsableDuration(duration) || !Number.isFinite(value)) return null;
  return { time: (value / 100) * duration, progress: value };
}

export function seekFromPointerFraction(fraction: number, duration: number): SeekResult | null {
  return seekTarget(sliderValueFromFraction(fraction), duration);
}

export function transposeLabel(semitones: number): string {
  if (semitones > 0) return `+${semitones}`;
  if (semitones < 0) return `-${-semitones}`;
  return '0';
}

// ---- Transposition ----

export const TRANSPOSE_MIN = -6;
export const TRANSPOSE_MAX = 6;
export const CENTS_PER_SEMITONE = 100;
export const GRAIN_SIZE_SECONDS = 0.1;
export const GRAIN_OVERLAP_SECONDS = 0.1;

// Steps past the range (±range semitones) are ignored, not clamped.
export function nextTranspose(current: number, delta: number, range = TRANSPOSE_MAX): number | null {
  const next = current + delta;
  return next < -range || next > range ? null : next;
}

export const detuneCents = (semitones: number): number => semitones * CENTS_PER_SEMITONE;

export type TransposeTransition = 'toGranular' | 'toDeck' | 'retune' | 'none';

export function transposeTransition(from: number, to: number): TransposeTransition {
  if (from === to) return 'none';
  if (from === 0) return 'toGranular';
  if (to === 0) return 'toDeck';
  return 'retune';
}

// Grain settings are (re)set on entering the transposed path and on a change of sign.
export function needsGrainReset(from: number, to: number): boolean {
  return to !== 0 && (from === 0 || Math.sign(from) !== Math.sign(to));
}

export const transposeButtonsDisabled = (
  semitones: number,
  listAutoPlayRunning: boolean,
  range = TRANSPOSE_MAX,
): { down: boolean; up: boolean } => ({
  down: listAutoPlayRunning || semitones <= -range,
  up: listAutoPlayRunning || semitones >= range,
});

// The song clock of the transposed path. The transport runs in real seconds while the
// granular player moves through the song at `rate` song-seconds per transport second,
// so the song place is derived from an anchor (a hand-over, seek or speed change).
export interface TransposedClock {
  transportAt: number;
  songAt: number;
  rate: number;
}

export function anchorClock(transportAt: number, songAt: number, rate: number): TransposedClock {
  return { transportAt, songAt, rate };
}

export function songPositionAt(clock: TransposedClock, transportPosition: number): number {
  return clock.songAt + (transportPosition - clock.transportAt) * clock.rate;
}

// The clock, or one that puts the song at `songAt` now if it was behind it.
export function clockAtLeast(clock: TransposedClock, transportPosition: number, songAt: number): TransposedClock {
  return songPositionAt(clock, transportPosition) >= songAt ? clock : anchorClock(transportPosition, songAt, clock.rate);
}

// A seek puts transport and song at the same place again.
export function seekClock(clock: TransposedClock, songPosition: number): TransposedClock {
  return anchorClock(songPosition, songPosition, clock.rate);
}

export interface HandOverInput {
  deckPlaying: boolean;
  deckPosition: number;
  rate: number;
  /** Seconds from a transport start to the transposed player's first sound. */
  startLeadSeconds: number;
}

export interface HandOverPlan {
  startTransport: boolean;
  transportFrom: number;
  clock: TransposedClock;
  /** Seconds the deck sounds on before it pauses (0: at once). */
  deckPausesAfter: number;
}

// Deck → transposed player, taken when the player is ready: the deck's place at that moment
// (not at the key press: the deck played on while the player loaded) becomes the transport's
// place, so the song never jumps back; a playing deck starts the transport there. The player
// sounds only a lead after the start: it takes the song from where the deck will be by then,
// and the deck plays on until that moment, so there is no gap either.
export function handOverToGranular(input: HandOverInput): HandOverPlan {
  const lead = input.deckPlaying ? Math.max(0, input.startLeadSeconds) : 0;
  const from = Math.max(0, input.deckPosition) + lead * input.rate;
  return { startTransport: input.deckPlaying, transportFrom: from, clock: anchorClock(from, from, input.rate), deckPausesAfter: lead };
}

export interface HandBackInput {
  transportStarted: boolean;
  transportPosition: number;
  clock: TransposedClock;
}

// Transposed player → deck: the song clock holds the place (a seek while paused moved the
// clock, not the deck); a running transport resumes the deck.
export function handBackToDeck(input: HandBackInput): { position: number; resume: boolean } {
  return { position: Math.max(0, songPositionAt(input.clock, input.transportPosition)), resume: input.transportStarted };
}

export const FADE_LEAD_SECONDS = 8.1;

export interface TransposedPollInput {
  // The transposed player has the song (transposed, or untransposed while its deck comes back).
  onPlayer: boolean;
  transportStarted: boolean;
  transportPosition: number;
  duration: number;
  clock: TransposedClock;
}

export interface TransposedPollResult {
  songPosition: number;
  // Null once the place passed the duration: the shown time is then left alone.
  shown: { currentTime: number; progress: number } | null;
  remaining: number;
  ended: boolean;
}

// One tick of the 100 ms poll; null when the poll has nothing to read.
export function pollTransposed(input: TransposedPollInput): TransposedPollResult | null {
  if (!input.onPlayer || !input.transportStarted || !(input.duration > 0)) return null;
  const p = songPositionAt(input.clock, input.transportPosition);
  return {
    songPosition: p,
    shown: p <= input.duration ? { currentTime: p, progress: (p / input.duration) * 100 } : null,
    remaining: input.duration - p,
    ended: p >= input.duration,
  };
}

// ---- Speed ----

export const SPEED_MIN = 0.5;
export const SPEED_MAX = 2;
export const SPEED_STEP = 0.05;

// Hundredths keep repeated 0.05 steps free of float drift.
const toHundredths = (x: number) => Math.round(x * 100) / 100;

export function clampSpeed(rate: number): number {
  if (!Number.isFinite(rate)) return 1;
  return toHundredths(clamp(rate, SPEED_MIN, SPEED_MAX));
}

export function stepSpeed(rate: number, direction: 1 | -1): number {
  const base = Number.isFinite(rate) ? rate : 1;
  const next = direction > 0 ? Math.min(SPEED_MAX, base + SPEED_STEP) : Math.max(SPEED_MIN, base - SPEED_STEP);
  return toHundredths(next);
}

// H and Y held together reset the speed; either alone steps it.
export function speedFromKeys(rate: number, keys: { h: boolean; y: boolean }): number {
  if (keys.h && keys.y) return 1;
  if (keys.h) return stepSpeed(rate, 1);
  if (keys.y) return stepSpeed(rate, -1);
  return rate;
}

export const formatSpeed = (rate: number): string => `${rate.toFixed(2)}x`;

// Song-seconds end at the duration whatever the speed; real time to get there shrinks with rate.
export function realSecondsToEnd(songPosition: number, duration: number, rate: number): number {
  return Math.max(0, duration - songPosition) / rate;
}
