// The pitch engine's long analysis blocks spread a hit over the block before it: a drum is
// heard starting up to 80 ms early, about 30 dB down, where the song was quiet. The song
// itself says where it was quiet, so each short stretch of the output is held to a few times
// the loudest the song was at that place, from a little before it to a little after: a steady
// sound passes untouched, the smear before a hit and the tail after a hard stop are cut.

/** Output frames a gain holds for; the gain glides from one to the next across them. */
export const GUARD_BLOCK = 64;
// Long enough that the song's loudest within it follows a low note's peaks and a slow beat,
// short enough to end before the smear in front of the next hit.
const LOOK_BACK_SECONDS = 0.05;
// The engine places a hit within a few milliseconds of where the song has it.
const LOOK_AHEAD_SECONDS = 0.008;
// How much louder (in amplitude) the output may be than the song was: 10 dB, well above what
// a transposition does to a steady sound's short-time level.
const HEADROOM = 3.2;
// Quieter output than this (about -100 dBFS) is left alone.
const FLOOR = 1e-5;

/** Where the song stands at an output frame of the piece: its frame, and how fast it goes. */
export type SongPlace = { frame: number; rate: number } | null;

export interface PreEchoGuard {
  /** Scales a piece in place, one array a channel; `placeAt(i)` is the song's place at its frame i. */
  apply(piece: Float32Array[], placeAt: (frame: number) => SongPlace): void;
  /** Starts again at full gain, as after a seek. */
  reset(): void;
}

export function createPreEchoGuard(song: Float32Array[], sampleRate: number): PreEchoGuard {
  const songFrames = song[0]?.length ?? 0;
  const blocks = Math.ceil(songFrames / GUARD_BLOCK);
  // Each song block's level (root mean square over its channels), made when first asked for.
  const levels = new Float32Array(blocks).fill(-1);
  const levelOf = (k: number) => {
    if (k < 0 || k >= blocks) return 0;
    let v = levels[k];
    if (v < 0) {
      const from = k * GUARD_BLOCK, to = Math.min(songFrames, from + GUARD_BLOCK);
      let sum = 0;
      for (const channel of song) for (let i = from; i < to; i++) sum += channel[i] * channel[i];
      v = Math.sqrt(sum / ((to - from) * song.length));
      levels[k] = v;
    }
    return v;
  };
  const songLevel = (place: NonNullable<SongPlace>) => {
    const reach = Math.max(1, Math.abs(place.rate)) * sampleRate;
    const first = Math.floor((place.frame - LOOK_BACK_SECONDS * reach) / GUARD_BLOCK);
    const last = Math.floor((place.frame + LOOK_AHEAD_SECONDS * reach) / GUARD_BLOCK);
    let loudest = 0;
    for (let k = Math.max(0, first); k <= Math.min(blocks - 1, last); k++) loudest = Math.max(loudest, levelOf(k));
    return loudest;
  };

  let gain = 1;
  return {
    reset: () => { gain = 1; },
    apply: (piece, placeAt) => {
      const frames = piece[0]?.length ?? 0;
      for (let from = 0; from < frames; from += GUARD_BLOCK) {
        const to = Math.min(frames, from + GUARD_BLOCK);
        const place = placeAt(from + ((to - from) >> 1));
        let sum = 0;
        for (const channel of piece) for (let i = from; i < to; i++) sum += channel[i] * channel[i];
        const level = Math.sqrt(sum / ((to - from) * piece.length));
        const target = !place || level < FLOOR ? 1 : Math.min(1, (HEADROOM * songLevel(place)) / level);
        if (target === 1 && gain === 1) continue;
        const step = (target - gain) / (to - from);
        for (const channel of piece) {
          let g = gain;
          for (let i = from; i < to; i++) { g += step; channel[i] *= g; }
        }
        gain = target;
      }
    },
  };
}
