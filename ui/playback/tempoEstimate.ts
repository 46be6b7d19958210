// The tempo's numeric core: plain sample arrays in, a tempo out; no audio engine, no host,
// so the page and a worker both run it.

export const BPM_MIN = 75;
export const BPM_MAX = 150;
export const MAX_ANALYSIS_SECONDS = 120;
export const BAND_LOW_HZ = 100;
export const BAND_HIGH_HZ = 150;
export const FILTER_Q_DB = 1;
export const MAX_PEAK_LOOKAHEAD = 9;

export interface WindowPeak {
  index: number;
  level: number;
}

const validRate = (sampleRate: number) => Number.isFinite(sampleRate) && sampleRate > 0;

const roundHalfUp = (x: number) => Math.floor(x + 0.5);

export function windowLength(sampleRate: number): number {
  return roundHalfUp(sampleRate / 2);
}

export function analysisLength(frames: number, sampleRate: number): number {
  return Math.max(0, Math.min(Math.floor(frames), Math.floor(MAX_ANALYSIS_SECONDS * sampleRate)));
}

// What the estimate needs of the band, gathered as the signal goes by: each half-second
// window's loudest sample and the 20 ms levels. A song is measured without its samples kept:
// two minutes held whole were over 100 MB a measure, which the window's web process kept
// part of, song after song.
export interface BandStats {
  push(signal: ArrayLike<number>, count?: number): BandStats;
  peaks(): WindowPeak[];
  contrast(): number;
  estimate(): number | null;
}

export function createBandStats(sampleRate: number): BandStats {
  const w = windowLength(sampleRate);
  const frame = Math.max(1, Math.round(ENVELOPE_FRAME_SECONDS * sampleRate));
  const settle = Math.round(ENVELOPE_SETTLE_SECONDS * sampleRate);
  const peaks: WindowPeak[] = [];
  const levels: number[] = [];
  // Where the signal is, and the open window's and frame's figures, carried from push to push.
  const at = { seen: 0, inWindow: 0, level: 0, index: 0, inFrame: 0, sum: 0 };
  const stats: BandStats = {
    push(signal, count = signal.length) {
      // Two plain loops on locals, as the whole-array forms ran: one loop doing both on captured
      // variables ran 1.3 to 1.5 times slower in both engines.
      const start = at.seen;
      if (w > 0) {
        let { inWindow, level, index } = at;
        for (let j = 0; j < count; j++) {
          const v = signal[j];
          // Non-finite samples count as silence, so one NaN cannot hide a window's peak.
          if (Number.isFinite(v)) {
            const a = Math.abs(v);
            if (a > level) {
              level = a;
              index = start + j;
            }
          }
          if (++inWindow === w) {
            peaks.push({ index, level });
            inWindow = 0;
            level = 0;
            index = 0;
          }
        }
        Object.assign(at, { inWindow, level, index });
      }
      let { inFrame, sum } = at;
      for (let j = Math.max(0, settle - start); j < count; j++) {
        const v = signal[j];
        if (Number.isFinite(v)) sum += v * v;
        if (++inFrame === frame) {
          levels.push(Math.sqrt(sum / frame));
          inFrame = 0;
          sum = 0;
        }
      }
      Object.assign(at, { inFrame, sum, seen: start + count });
      return stats;
    },
    peaks: () => peaks.slice(),
    contrast() {
      if (levels.length < 2) return 0;
      const sorted = levels.slice().sort((x, y) => x - y);
      const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
      const median = at(0.5);
      const high = at(0.99);
      if (!(high > 0)) return 0;
      return median > 0 ? high / median : Infinity;
    },
    estimate() {
      if (!validRate(sampleRate)) return null;
      // A window without any level is silence, not a beat: a constant input (which the band-pass
      // turns into one start transient and then zeros) must not vote for a tempo.
      const kept = keepLoudestHalf(peaks).filter((p) => p.level > 0);
      if (kept.length < 2) return null;
      if (stats.contrast() < MIN_ENVELOPE_CONTRAST) return null;
      const beat = beatPeriod(peakIntervals(kept), sampleRate);
      if (!beat || beat.explained < MIN_EXPLAINED_SHARE) return null;
      const answer = snapTempo(foldTempo((60 * sampleRate) / beat.period));
      return Number.isFinite(answer) ? answer : null;
    },
  };
  return stats;
}

export function windowPeaks(signal: ArrayLike<number>, sampleRate: number): WindowPeak[] {
  return createBandStats(sampleRate).push(signal).peaks();
}

export function keepLoudestHalf(peaks: readonly WindowPeak[]): WindowPeak[] {
  // Array sort is stable, so equal levels stay in window order.
  const byLevel = [...peaks].sort((a, b) => b.level - a.level);
  return byLevel.slice(0, Math.floor(peaks.length * 0.5)).sort((a, b) => a.index - b.index);
}

export function foldTempo(t: number): number {
  if (!Number.isFinite(t) || t <= 0) return NaN;
  while (t < BPM_MIN) t *= 2;
  while (t > BPM_MAX) t /= 2;
  return t;
}

// Beat periods looked for: 200 ms (300 BPM, twice the top of the range, so fast songs are seen
// at their own pulse and fold to its half) to 800 ms (75 BPM).
export const PERIOD_MIN_SECONDS = 0.2;
export const PERIOD_MAX_SECONDS = 60 / BPM_MIN;
export const PERIOD_STEP_SECONDS = 0.001;
// An interval is a whole number of beats when it lies this close to one.
export const PERIOD_TOLERANCE_SECONDS = 0.015;
// The share of intervals the beat period must explain: peaks of noise fall anywhere.
export const MIN_EXPLAINED_SHARE = 0.45;
// Beats make the band's level rise and fall: a steady tone or hum does not (the 99th over the
// 50th percentile of 20 ms levels; the 99th still sees sparse beats, and not a start transient).
export const ENVELOPE_FRAME_SECONDS = 0.02;
export const MIN_ENVELOPE_CONTRAST = 1.25;
// The band-pass starts from rest, so any sound that starts at once rings in its first frame;
// in a clip of a few seconds that one frame is the 99th percentile and a steady tone would
// pass for beats.
export const ENVELOPE_SETTLE_SECONDS = 0.04;

// Intervals in samples between each kept peak and the nine after it; equal indices (all-zero
// windows) say nothing and are left out.
export function peakIntervals(kept: readonly WindowPeak[]): number[] {
  const out: number[] = [];
  for (let i = 0; i < kept.length; i++) {
    for (let j = 1; j <= MAX_PEAK_LOOKAHEAD && i + j < kept.length; j++) {
      const d = kept[i + j].index - kept[i].index;
      if (d > 0) out.push(d);
    }
  }
  return out;
}

export function envelopeContrast(signal: ArrayLike<number>, sampleRate: number): number {
  return createBandStats(sampleRate).push(signal).contrast();
}

export interface BeatPeriod {
  // Samples per beat, refined over the intervals it explains.
  period: number;
  // The share of all intervals that are whole numbers of beats.
  explained: number;
}

// The beat period that explains most intervals as whole numbers of beats; of near-equal ones
// the longest, since every half of a period explains its intervals too.
export function beatPeriod(intervals: readonly number[], sampleRate: number): BeatPeriod | null {
  if (intervals.length === 0 || !(sampleRate > 0)) return null;
  const tolerance = PERIOD_TOLERANCE_SECONDS * sampleRate;
  const fits = (d: number, p: number) => {
    const k = Math.round(d / p);
    return k >= 1 && Math.abs(d - k * p) <= tolerance;
  };
  const scores: { p: number; n: number }[] = [];
  let best = 0;
  for (let s = PERIOD_MIN_SECONDS; s <= PERIOD_MAX_SECONDS + 1e-9; s += PERIOD_STEP_SECONDS) {
    const p = s * sampleRate;
    let n = 0;
    for (const d of intervals) if (fits(d, p)) n++;
    scores.push({ p, n });
    if (n > best) best = n;
  }
  if (best === 0) return null;
  let chosen = 0;
  for (const { p, n } of scores) if (n >= best * 0.97) chosen = p;
  // The mean of d / k over the intervals the chosen period explains.
  let sum = 0;
  let count = 0;
  for (const d of intervals) {
    if (!fits(d, chosen)) continue;
    sum += d / Math.round(d / chosen);
    count++;
  }
  return count ? { period: sum / count, explained: best / intervals.length } : null;
}

export function snapTempo(mean: number): number {
  const nearest = roundHalfUp(mean);
  return Math.abs(mean - nearest) < 0.05 ? nearest : mean;
}

// Steps after rendering: the signal is the band-limited mono render.
export function estimateBpm(signal: ArrayLike<number>, sampleRate: number): number | null {
  return validRate(sampleRate) ? createBandStats(sampleRate).push(signal).estimate() : null;
}

// --- Offline render in plain code, matching the Web Audio graph sample for sample in intent ---

export interface BiquadCoefficients {
  b0: number;
  b1: number;
  b2: number;
  a1: number;
  a2: number;
}

// Web Audio's lowpass/highpass: Q is a resonance in dB.
export function biquadCoefficients(type: 'lowpass' | 'highpass', frequency: number, qDb: number, sampleRate: number): BiquadCoefficients {
  const w0 = (2 * Math.PI * frequency) / sampleRate;
  const cos = Math.cos(w0);
  const alpha = Math.sin(w0) / (2 * Math.pow(10, qDb / 20));
  const a0 = 1 + alpha;
  const b0 = type === 'lowpass' ? (1 - cos) / 2 : (1 + cos) / 2;
  const b1 = type === 'lowpass' ? 1 - cos : -(1 + cos);
  return { b0: b0 / a0, b1: b1 / a0, b2: b0 / a0, a1: (-2 * cos) / a0, a2: (1 - alpha) / a0 };
}

// A filter's last two inputs and outputs, so a signal filtered block by block is filtered as
// one array is.
export interface BiquadState {
  x1: number;
  x2: number;
  y1: number;
  y2: number;
}

export const restingBiquad = (): BiquadState => ({ x1: 0, x2: 0, y1: 0, y2: 0 });

// `out` may be `input` itself: each sample is read before its place is written. The first
// `count` samples, from `state` on, which is left where the filter stops.
export function applyBiquad(input: Float32Array, c: BiquadCoefficients, out: Float32Array = new Float32Array(input.length),
  state: BiquadState = restingBiquad(), count = input.length): Float32Array {
  let x1 = state.x1;
  let x2 = state.x2;
  let y1 = state.y1;
  let y2 = state.y2;
  for (let i = 0; i < count; i++) {
    const x = input[i];
    const y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    out[i] = y;
  }
  state.x1 = x1;
  state.x2 = x2;
  state.y1 = y1;
  state.y2 = y2;
  return out;
}

const finite = (v: number) => (Number.isFinite(v) ? v : 0);

// Speaker-rule down-mix to mono of frames `from` to `from + count` into `out`; counts without
// a speaker layout keep the first channel.
function mixInto(channels: readonly Float32Array[], from: number, count: number, out: Float32Array): void {
  const [c0, c1, c2, c3, c4, c5] = channels;
  const n = channels.length;
  if (n === 2) for (let k = 0, i = from; k < count; k++, i++) out[k] = 0.5 * (finite(c0[i]) + finite(c1[i]));
  else if (n === 4) for (let k = 0, i = from; k < count; k++, i++) out[k] = 0.25 * (finite(c0[i]) + finite(c1[i]) + finite(c2[i]) + finite(c3[i]));
  else if (n === 6) {
    for (let k = 0, i = from; k < count; k++, i++) out[k] = Math.SQRT1_2 * (finite(c0[i]) + finite(c1[i])) + finite(c2[i]) + 0.5 * (finite(c4[i]) + finite(c5[i]));
  } else if (n >= 1) for (let k = 0, i = from; k < count; k++, i++) out[k] = finite(c0[i]);
}

export function mixToMono(channels: readonly Float32Array[], length: number): Float32Array {
  const out = new Float32Array(length);
  mixInto(channels, 0, length, out);
  return out;
}

const BAND_BLOCK = 16384;

// The band of the first 120 s, block by block as the decoded sound arrives: the mono mix,
// then the low-pass, then the high-pass, in the block's own array.
export interface BassBand {
  // Whether more is wanted: false once 120 s have gone through.
  push(channels: readonly Float32Array[], frames: number): boolean;
}

export function createBassBand(sampleRate: number, sink: (block: Float32Array, count: number) => void): BassBand {
  const lp = biquadCoefficients('lowpass', BAND_HIGH_HZ, FILTER_Q_DB, sampleRate);
  const hp = biquadCoefficients('highpass', BAND_LOW_HZ, FILTER_Q_DB, sampleRate);
  const limit = analysisLength(Infinity, sampleRate);
  const block = new Float32Array(BAND_BLOCK);
  let done = 0;
  // Each filter's last inputs and outputs, carried from block to block.
  const low = restingBiquad();
  const high = restingBiquad();
  return {
    push(channels, frames) {
      if (channels.length === 0) return done < limit;
      const n = Math.max(0, Math.min(Math.floor(frames), ...channels.map((c) => c.length), limit - done));
      for (let from = 0; from < n; from += BAND_BLOCK) {
        const count = Math.min(BAND_BLOCK, n - from);
        mixInto(channels, from, count, block);
        applyBiquad(block, lp, block, low, count);
        applyBiquad(block, hp, block, high, count);
        sink(block, count);
      }
      done += n;
      return done < limit;
    },
  };
}

export function renderBassBand(channels: readonly Float32Array[], sampleRate: number): Float32Array {
  if (!validRate(sampleRate) || channels.length === 0) return new Float32Array(0);
  const out = new Float32Array(analysisLength(Math.min(...channels.map((c) => c.length)), sampleRate));
  let at = 0;
  createBassBand(sampleRate, (block, count) => { out.set(block.subarray(0, count), at); at += count; }).push(channels, out.length);
  return out;
}

// A song's tempo from its decoded sound as it arrives, in blocks of any length.
export interface TempoMeasure {
  push(channels: readonly Float32Array[], frames: number): boolean;
  result(): number | null;
}

export function createTempoMeasure(sampleRate: number): TempoMeasure {
  if (!validRate(sampleRate)) return { push: () => false, result: () => null };
  const stats = createBandStats(sampleRate);
  const band = createBassBand(sampleRate, (block, count) => { stats.push(block, count); });
  return { push: (channels, frames) => band.push(channels, frames), result: () => stats.estimate() };
}

// Whole analysis on decoded channels, without any audio engine.
export function analyzeBpmFromChannels(channels: readonly Float32Array[], sampleRate: number): number | null {
  const measure = createTempoMeasure(sampleRate);
  if (channels.length) measure.push(channels, Math.min(...channels.map((c) => c.length)));
  return measure.result();
}
