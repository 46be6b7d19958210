// Synthetic audio for the tempo tests: click tracks and a small drum kit, all generated, seeded.

export interface SignalOptions {
  bpm: number;
  sampleRate: number;
  seconds: number;
  // White noise level (linear peak) added over the whole track.
  noise?: number;
  seed?: number;
  // Time of the first beat, so it does not sit on sample 0.
  offsetSeconds?: number;
  amplitude?: number;
}

export interface ClickOptions extends SignalOptions {
  // Frequency of the click's tone; the default lies inside the analysed bass band.
  clickHz?: number;
  decaySeconds?: number;
}

// mulberry32: small, fast and repeatable across runs.
export function seededRandom(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function beatPositions(bpm: number, sampleRate: number, frames: number, offsetSeconds = 0.05, subdivision = 1): number[] {
  const period = (60 * sampleRate) / bpm / subdivision;
  const start = offsetSeconds * sampleRate;
  const out: number[] = [];
  for (let k = 0; ; k++) {
    const at = Math.round(start + k * period);
    if (at >= frames) break;
    out.push(at);
  }
  return out;
}

export function addNoise(signal: Float32Array, level: number, seed = 1): Float32Array {
  if (level <= 0) return signal;
  const rnd = seededRandom(seed);
  for (let i = 0; i < signal.length; i++) signal[i] += level * (2 * rnd() - 1);
  return signal;
}

function addTone(out: Float32Array, at: number, sampleRate: number, hz: number, decay: number, amp: number, endHz = hz) {
  const len = Math.min(out.length - at, Math.ceil(decay * 6 * sampleRate));
  let phase = 0;
  for (let i = 0; i < len; i++) {
    const t = i / sampleRate;
    const f = endHz + (hz - endHz) * Math.exp(-t / (decay * 0.5));
    phase += (2 * Math.PI * f) / sampleRate;
    out[at + i] += amp * Math.exp(-t / decay) * Math.sin(phase);
  }
}

function addNoiseBurst(out: Float32Array, at: number, sampleRate: number, decay: number, amp: number, rnd: () => number, bright: boolean) {
  const len = Math.min(out.length - at, Math.ceil(decay * 6 * sampleRate));
  let prev = 0;
  for (let i = 0; i < len; i++) {
    const v = 2 * rnd() - 1;
    // A first difference tilts the noise upward, like a hi-hat.
    const s = bright ? (v - prev) * 0.5 : v;
    prev = v;
    out[at + i] += amp * Math.exp(-i / sampleRate / decay) * s;
  }
}

export function clickTrack(options: ClickOptions): Float32Array {
  const { bpm, sampleRate, seconds, noise = 0, seed = 7, offsetSeconds = 0.05, amplitude = 0.8 } = options;
  const frames = Math.floor(seconds * sampleRate);
  const out = new Float32Array(frames);
  const hz = options.clickHz ?? 125;
  const decay = options.decaySeconds ?? 0.02;
  for (const at of beatPositions(bpm, sampleRate, frames, offsetSeconds)) addTone(out, at, sampleRate, hz, decay, amplitude);
  return addNoise(out, noise, seed);
}

export type DrumHit = 'kick' | 'snare' | 'hat';

// One bar of 4/4 in eighths: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
export const ROCK_PATTERN: readonly (readonly DrumHit[])[] = [
  ['kick', 'hat'],
  ['hat'],
  ['snare', 'hat'],
  ['hat'],
  ['kick', 'hat'],
  ['hat'],
  ['snare', 'hat'],
  ['hat'],
];

export interface DrumOptions extends SignalOptions {
  pattern?: readonly (readonly DrumHit[])[];
}

export function drumPattern(options: DrumOptions): Float32Array {
  const { bpm, sampleRate, seconds, noise = 0, seed = 11, offsetSeconds = 0.05, amplitude = 0.8 } = options;
  const pattern = options.pattern ?? ROCK_PATTERN;
  const frames = Math.floor(seconds * sampleRate);
  const out = new Float32Array(frames);
  const rnd = seededRandom(seed);
  const steps = beatPositions(bpm, sampleRate, frames, offsetSeconds, 2);
  steps.forEach((at, k) => {
    for (const hit of pattern[k % pattern.length]) {
      if (hit === 'kick') addTone(out, at, sampleRate, 160, 0.12, amplitude, 50);
      else if (hit === 'snare') {
        addTone(out, at, sampleRate, 190, 0.06, amplitude * 0.35);
        addNoiseBurst(out, at, sampleRate, 0.07, amplitude * 0.45, rnd, false);
      } else addNoiseBurst(out, at, sampleRate, 0.025, amplitude * 0.2, rnd, true);
    }
  });
  return addNoise(out, noise, seed + 1);
}

export function stereo(left: Float32Array, right: Float32Array = left.slice()): Float32Array[] {
  return [left, right];
}
