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


const roundHalfUp = (x: number) => Math.floor(x + 0.5);

export function windowLength(sampleRate: number): number {
  return roundHalfUp(sampleRate / 2);
}

export function analysisLength(frames: number, sampleRate: number): number {
  return Math.max(0, Math.min(Math.floor(frames), Math.floor(MAX_ANALYSIS_SECONDS * sampleRate)));
}

// Non-finite samples count as silence, so one NaN cannot hide a window's peak.
export function windowPeaks(signal: ArrayLike<number>, sampleRate: number): WindowPeak[] {
  const w = windowLength(sampleRate);
  if (!(w > 0)) return [];
  const count = Math.floor(signal.length / w);
  const peaks: WindowPeak[] = [];
  for (let k = 0; k < count; k++) {
    const start = k * w;
    let level = 0;
    let index = 0;
    for (let i = start; i < start + w; i++) {
      const v = signal[i];
      if (!Number.isFinite(v)) continue;
      const a = Math.abs(v);
      if (a > level) {
        level = a;
        index = i;
      }
    }
    peaks.push({ index, level });
  }
  return peaks;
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
  const frame = Math.max(1, Math.round(ENVELOPE_FRAME_SECONDS * sampleRate));
  const levels: number[] = [];
  for (let start = Math.round(ENVELOPE_SETTLE_SECONDS * sampleRate); start + frame <= signal.length; start += frame) {
    let sum = 0;
    for (let i = start; i < start + frame; i++) {
      const v = signal[i];
      if (Number.isFinite(v)) sum += v * v;
    }
    levels.push(Math.sqrt(sum / frame));
  }
  if (levels.length < 2) return 0;
  levels.sort((x, y) => x - y);
  const at = (q: number) => levels[Math.min(levels.length - 1, Math.floor(q * levels.length))];
  const median = at(0.5);
  const high = at(0.99);
  if (!(high > 0)) return 0;
  return median > 0 ? high / median : Infinity;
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
  if (!Number.isFinite(sampleRate) || sampleRate <= 0) return null;
  // A window without any level is silence, not a beat: a constant input (which the band-pass
  // turns into one start transient and then zeros) must not vote for a tempo.
  const kept = keepLoudestHalf(windowPeaks(signal, sampleRate)).filter((p) => p.level > 0);
  if (kept.length < 2) return null;
  if (envelopeContrast(signal, sampleRate) < MIN_ENVELOPE_CONTRAST) return null;
  const beat = beatPeriod(peakIntervals(kept), sampleRate);
  if (!beat || beat.explained < MIN_EXPLAINED_SHARE) return null;
  const answer = snapTempo(foldTempo((60 * sampleRate) / beat.period));
  return Number.isFinite(answer) ? answer : null;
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

// `out` may be `input` itself: each sample is read before its place is written.
export function applyBiquad(input: Float32Array, c: BiquadCoefficients, out: Float32Array = new Float32Array(input.length)): Float32Array {
  let x1 = 0;
  let x2 = 0;
  let y1 = 0;
  let y2 = 0;
  for (let i = 0; i < input.length; i++) {
    const x = input[i];
    const y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    out[i] = y;
  }
  return out;
}

// Speaker-rule down-mix to mono; counts without a speaker layout keep the first channel.
export function mixToMono(channels: readonly Float32Array[], length: number): Float32Array {
  const out = new Float32Array(length);
  const ch = (k: number) => channels[k];
  const at = (k: number, i: number) => {
    const v = ch(k)[i];
    return Number.isFinite(v) ? v : 0;
  };
  const count = channels.length;
  for (let i = 0; i < length; i++) {
    if (count === 2) out[i] = 0.5 * (at(0, i) + at(1, i));
    else if (count === 4) out[i] = 0.25 * (at(0, i) + at(1, i) + at(2, i) + at(3, i));
    else if (count === 6) out[i] = Math.SQRT1_2 * (at(0, i) + at(1, i)) + at(2, i) + 0.5 * (at(4, i) + at(5, i));
    else if (count >= 1) out[i] = at(0, i);
  }
  return out;
}

export function renderBassBand(channels: readonly Float32Array[], sampleRate: number): Float32Array {
  if (!Number.isFinite(sampleRate) || sampleRate <= 0 || channels.length === 0) return new Float32Array(0);
  const frames = Math.min(...channels.map((c) => c.length));
  const n = analysisLength(frames, sampleRate);
  // Both filters in the mono mix's own array: two minutes at 48 kHz are 23 MB an array, and
  // the window's web view gave back such garbage slowly.
  const mono = mixToMono(channels, n);
  applyBiquad(mono, biquadCoefficients('lowpass', BAND_HIGH_HZ, FILTER_Q_DB, sampleRate), mono);
  return applyBiquad(mono, biquadCoefficients('highpass', BAND_LOW_HZ, FILTER_Q_DB, sampleRate), mono);
}

// Whole analysis on decoded channels, without any audio engine.
export function analyzeBpmFromChannels(channels: readonly Float32Array[], sampleRate: number): number | null {
  return estimateBpm(renderBassBand(channels, sampleRate), sampleRate);
}
