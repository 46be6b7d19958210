// The arithmetic of the two crossfades, kept apart from the timers and elements that run them.
import { gainToDb } from './playbackRules';

export const CROSSFADE_TICK_MS = 50;
export const CROSSFADE_MS = 12_000;
export const INCOMING_START_MS = 2_000;
export const INCOMING_RISE_MS = CROSSFADE_MS - INCOMING_START_MS;
export const TRANSPOSE_FADE_TICKS = CROSSFADE_MS / CROSSFADE_TICK_MS;
// The transposed song first grows a little louder, then falls by this much in all.
export const TRANSPOSE_FADE_BOOST_DB = 2.5;
export const TRANSPOSE_FADE_RANGE_DB = 60;

const clamp01 = (x: number) => Math.min(1, Math.max(0, x));

export interface DeckFadeStep {
  outgoing: number | null;  // null: left as it is
  incoming: number | null;
  startIncoming: boolean;   // t has reached the incoming song's start
  finished: boolean;
}

// One counted tick of a deck-to-deck fade at t ms: V0 is the outgoing deck's volume when the
// fade began, target the level the incoming deck rises to.
export function deckFadeStep(t: number, v0: number, target: number): DeckFadeStep {
  return {
    outgoing: t <= CROSSFADE_MS ? v0 * (1 - Math.min(1, t / CROSSFADE_MS)) : null,
    incoming: t >= INCOMING_START_MS ? target * clamp01((t - INCOMING_START_MS) / INCOMING_RISE_MS) : null,
    startIncoming: t >= INCOMING_START_MS,
    finished: t >= CROSSFADE_MS,
  };
}

// One counted tick of the fade out of the transposed player: its level in dB and the deck's volume.
export function transposeFadeStep(ticks: number, transposeVolumeGain: number, target: number) {
  const v = Math.min(1, ticks / TRANSPOSE_FADE_TICKS);
  const g = Number.isFinite(transposeVolumeGain) && transposeVolumeGain > 0 ? transposeVolumeGain : 1.15;
  return {
    playerDb: gainToDb(g) + TRANSPOSE_FADE_BOOST_DB - TRANSPOSE_FADE_RANGE_DB * v,
    incoming: target * v,
    finished: ticks >= TRANSPOSE_FADE_TICKS,
  };
}
