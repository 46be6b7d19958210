import { describe, expect, it, vi } from 'vitest';

import {
  ANALYZE_ERROR_MESSAGE,
  BPM_MAX,
  BPM_MIN,
  type DecodedAudio,
  analysisLength,
  analyzeBpm,
  analyzeBpmFromChannels,
  applyBiquad,
  beatPeriod,
  biquadCoefficients,
  createTempoMeasure,
  envelopeContrast,
  estimateBpm,
  foldTempo,
  formatBpm,
  keepLoudestHalf,
  mixToMono,
  peakIntervals,
  renderBassBand,
  snapTempo,
  windowLength,
  windowPeaks,
} from './tempoDetection';
import { addNoise, clickTrack, drumPattern, seededRandom, stereo } from './tempoTestSignals';

// Synthetic beats land within a sample or two of their grid, so the vote's mean sits
// well inside this; the algorithm itself only promises the ±1 BPM band around the winner.
const TOLERANCE = 0.5;
const SECONDS = 12;

const folded = (bpm: number) => foldTempo(bpm);
// An analysis is a few hundred milliseconds of arithmetic; a machine busy with other work gets a minute.
const BUDGET = { timeout: 60_000 };

function decodedOf(channels: Float32Array[], sampleRate: number): DecodedAudio {
  return {
    sampleRate,
    length: Math.min(...channels.map((c) => c.length)),
    numberOfChannels: channels.length,
    getChannelData: (k) => channels[k],
  };
}

function depsFor(channels: Float32Array[], sampleRate: number) {
  const logError = vi.fn();
  return {
    logError,
    deps: {
      readFile: async () => new Uint8Array([1, 2, 3]),
      decode: async () => decodedOf(channels, sampleRate),
      logError,
    },
  };
}

describe('known tempi', BUDGET, () => {
  const tempi = [70, 90, 120, 128, 140, 174];
  for (const sampleRate of [22050, 44100, 48000]) {
    for (const bpm of tempi) {
      it(`click track ${bpm} BPM at ${sampleRate} Hz`, () => {
        const got = analyzeBpmFromChannels([clickTrack({ bpm, sampleRate, seconds: SECONDS })], sampleRate);
        expect(got).not.toBeNull();
        expect(Math.abs(got! - folded(bpm))).toBeLessThanOrEqual(TOLERANCE);
      });
      it(`drum pattern ${bpm} BPM at ${sampleRate} Hz with noise`, () => {
        const got = analyzeBpmFromChannels([drumPattern({ bpm, sampleRate, seconds: SECONDS, noise: 0.2 })], sampleRate);
        expect(got).not.toBeNull();
        expect(Math.abs(got! - folded(bpm))).toBeLessThanOrEqual(TOLERANCE);
      });
    }
  }

  it('folds every answer into 75..150: 180 near 90, 60 near 120', () => {
    const sr = 22050;
    const fast = analyzeBpmFromChannels([drumPattern({ bpm: 180, sampleRate: sr, seconds: SECONDS, noise: 0.2 })], sr);
    const slow = analyzeBpmFromChannels([drumPattern({ bpm: 60, sampleRate: sr, seconds: SECONDS, noise: 0.2 })], sr);
    expect(Math.abs(fast! - 90)).toBeLessThanOrEqual(TOLERANCE);
    expect(Math.abs(slow! - 120)).toBeLessThanOrEqual(TOLERANCE);
  });

  it('clicks exactly 0.5 s apart give exactly 120', () => {
    for (const sr of [22050, 44100, 48000]) {
      expect(analyzeBpmFromChannels([clickTrack({ bpm: 120, sampleRate: sr, seconds: SECONDS })], sr)).toBe(120);
      // Also on the rendered signal itself, with the clicks as single samples.
      const s = new Float32Array(sr * 6);
      for (let i = sr / 10; i < s.length; i += sr / 2) s[i] = 1;
      expect(estimateBpm(s, sr)).toBe(120);
    }
  });

  it('mixes stereo as the mean of left and right', () => {
    const sr = 22050;
    const left = clickTrack({ bpm: 128, sampleRate: sr, seconds: SECONDS });
    const got = analyzeBpmFromChannels(stereo(left, new Float32Array(left.length)), sr);
    expect(Math.abs(got! - 128)).toBeLessThanOrEqual(TOLERANCE);
    expect(mixToMono([new Float32Array([1, 0.5]), new Float32Array([0, 0.5])], 2)).toEqual(new Float32Array([0.5, 0.5]));
  });

  it('only the first 120 seconds count', () => {
    const sr = 22050;
    const a = clickTrack({ bpm: 128, sampleRate: sr, seconds: 125 });
    const b = a.slice();
    const late = clickTrack({ bpm: 97, sampleRate: sr, seconds: 5, amplitude: 1 });
    b.set(late, 120 * sr);
    expect(renderBassBand([a], sr).length).toBe(120 * sr);
    expect(analyzeBpmFromChannels([b], sr)).toBe(analyzeBpmFromChannels([a], sr));
  });
});

describe('signals without beats and fast tracks', BUDGET, () => {
  const sr = 22050;
  const seconds = 30;
  const rnd = seededRandom(5);
  const sine = (hz: number) => Float32Array.from({ length: sr * seconds }, (_, i) => 0.5 * Math.sin((2 * Math.PI * hz * i) / sr));
  it.each<[string, () => Float32Array]>([
    ['a steady 440 Hz sine', () => sine(440)],
    ['a steady 220 Hz tone', () => sine(220)],
    ['a steady 125 Hz hum in the band', () => sine(125)],
    ['white noise', () => Float32Array.from({ length: sr * seconds }, () => rnd() * 2 - 1)],
    ['a tone with noise', () => addNoise(sine(220), 0.3, 9)],
  ])('%s has no tempo', (_label, signal) => {
    expect(analyzeBpmFromChannels([signal()], sr)).toBeNull();
  });

  it.each([
    [174, 87], [180, 90], [160, 80], [200, 100],
  ])('a click track at %s BPM folds to its half, %s', (bpm, half) => {
    for (const s of [12, 60]) {
      const got = analyzeBpmFromChannels([clickTrack({ bpm, sampleRate: sr, seconds: s })], sr);
      expect(Math.abs(got! - half)).toBeLessThanOrEqual(TOLERANCE);
    }
  });
});

describe('ending on degenerate input', BUDGET, () => {
  const sr = 44100;

  it('silence gives no result', () => {
    expect(analyzeBpmFromChannels([new Float32Array(sr * 10)], sr)).toBeNull();
    expect(estimateBpm(new Float32Array(sr * 10), sr)).toBeNull();
  });

  it('constant input gives no tempo', () => {
    // The band-pass turns a constant into one start transient followed by exact zeros.
    for (const level of [0.5, -1, 1e-30]) {
      expect(analyzeBpmFromChannels([new Float32Array(sr * 10).fill(level)], sr)).toBeNull();
    }
  });

  // A sound that starts at full level rings in the band's first frame; in a short clip that
  // frame alone looked like beats.
  it.each([
    [2, 660, 44100], [2, 660, 48000], [3, 660, 44100], [2, 1000, 44100], [2.5, 3000, 22050], [2, 440, 48000],
  ])('a steady %s s tone of %s Hz at %s Hz gives no tempo', (seconds, hz, rate) => {
    const tone = Float32Array.from({ length: Math.round(seconds * rate) }, (_, i) => 0.8 * Math.sin((2 * Math.PI * hz * i) / rate));
    expect(analyzeBpmFromChannels([tone, tone], rate)).toBeNull();
  });

  it('a short loop that starts on its first beat keeps its tempo', () => {
    for (const bpm of [120, 128]) {
      const loop = drumPattern({ bpm, sampleRate: sr, seconds: 8, offsetSeconds: 0 });
      expect(Math.abs(analyzeBpmFromChannels([loop], sr)! - bpm)).toBeLessThanOrEqual(TOLERANCE);
    }
  });

  it('NaN and infinite samples neither hang nor leak into the answer', () => {
    const s = clickTrack({ bpm: 128, sampleRate: sr, seconds: SECONDS });
    s[1000] = NaN;
    s[50000] = Infinity;
    s[90000] = -Infinity;
    const got = analyzeBpmFromChannels([s], sr);
    expect(Math.abs(got! - 128)).toBeLessThanOrEqual(TOLERANCE);
    expect(analyzeBpmFromChannels([new Float32Array(sr * 5).fill(NaN)], sr)).toBeNull();
    expect(estimateBpm(new Float32Array(sr * 5).fill(NaN), sr)).toBeNull();
  });

  it('very short input gives no result', () => {
    expect(analyzeBpmFromChannels([], sr)).toBeNull();
    expect(analyzeBpmFromChannels([new Float32Array(0)], sr)).toBeNull();
    expect(analyzeBpmFromChannels([new Float32Array([0.3])], sr)).toBeNull();
    // 1.9 s is three whole windows: one kept peak.
    expect(analyzeBpmFromChannels([clickTrack({ bpm: 120, sampleRate: sr, seconds: 1.9 })], sr)).toBeNull();
  });

  it('a bad sample rate gives no result', () => {
    const s = clickTrack({ bpm: 120, sampleRate: sr, seconds: 4 });
    for (const bad of [0, -1, NaN, Infinity]) expect(analyzeBpmFromChannels([s], bad)).toBeNull();
  });

  it('sparse beats among all-zero windows end and keep distinct pairs', () => {
    const s = new Float32Array(sr * 20);
    for (const sec of [2.1, 9.6]) s[Math.round(sec * sr)] = 1;
    // Only 2 non-zero windows; the zero windows share index 0 and are skipped among themselves.
    const got = estimateBpm(s, sr);
    expect(got === null || (Number.isFinite(got) && got >= BPM_MIN && got <= BPM_MAX)).toBe(true);
  });
});

describe('steps', () => {
  it('window length is half the rate rounded halves upward', () => {
    expect(windowLength(44100)).toBe(22050);
    expect(windowLength(48000)).toBe(24000);
    expect(windowLength(22051)).toBe(11026);
    expect(analysisLength(10, 1)).toBe(10);
    expect(analysisLength(500, 1)).toBe(120);
  });

  it('a window peak is the first sample of the largest magnitude; all-zero windows are level 0 at index 0', () => {
    const s = new Float32Array([0, 0, 0, 0, 0.2, -0.7, 0.7, 0.1]);
    expect(windowPeaks(s, 8)).toEqual([
      { index: 0, level: 0 },
      { index: 5, level: Math.fround(0.7) },
    ]);
  });

  it('keeps the loudest half, equal levels in window order, then sorts by index', () => {
    const peaks = [
      { index: 1, level: 0.5 },
      { index: 12, level: 0.9 },
      { index: 23, level: 0.5 },
      { index: 34, level: 0.1 },
      { index: 45, level: 0.2 },
    ];
    expect(keepLoudestHalf(peaks)).toEqual([peaks[0], peaks[1]]);
  });

  it('intervals look ahead nine peaks and leave out equal indices', () => {
    const kept = [{ index: 0, level: 1 }, { index: 0, level: 1 }, ...Array.from({ length: 11 }, (_, k) => ({ index: (k + 1) * 100, level: 1 }))];
    const d = peakIntervals(kept);
    expect(d.every((x) => x > 0)).toBe(true);
    expect(d.filter((x) => x === 100)).toHaveLength(12);
    expect(foldTempo(180)).toBe(90);
    expect(foldTempo(60)).toBe(120);
    expect(foldTempo(40)).toBe(80);
    expect(foldTempo(150)).toBe(150);
    expect(foldTempo(75)).toBe(75);
  });

  it.each([
    // samples per second, beat intervals (in beats), beat in samples, expected period
    ['the longest period that explains every interval', 1000, [1, 2, 3, 1, 2], 500, 500],
    ['odd multiples keep the period short', 1000, [1, 3, 1, 3, 1], 345, 345],
    ['a beat longer than the range is seen at its half', 1000, [1, 2, 1], 1000, 500],
  ])('beat period: %s', (_label, sr, beats, beat, expected) => {
    const got = beatPeriod(beats.map((k) => k * beat), sr);
    expect(got!.period).toBeCloseTo(expected, 6);
    expect(got!.explained).toBe(1);
  });

  it('level contrast: steady for a tone, high for beats, none for silence', () => {
    const sr = 8000;
    const tone = Float32Array.from({ length: sr * 4 }, (_, i) => Math.sin((2 * Math.PI * 125 * i) / sr));
    expect(envelopeContrast(tone, sr)).toBeLessThan(1.05);
    expect(envelopeContrast(renderBassBand([clickTrack({ bpm: 120, sampleRate: sr, seconds: 4 })], sr), sr)).toBeGreaterThan(5);
    expect(envelopeContrast(new Float32Array(sr), sr)).toBe(0);
  });

  it('snaps a mean within 0.05 of a whole number', () => {
    expect(snapTempo(119.96)).toBe(120);
    expect(snapTempo(119.94)).toBe(119.94);
    expect(snapTempo(120.049)).toBe(120);
    expect(snapTempo(120.06)).toBe(120.06);
  });

  it('filter coefficients are finite at every supported rate', () => {
    for (const sr of [8000, 22050, 44100, 48000, 96000]) {
      for (const type of ['lowpass', 'highpass'] as const) {
        const c = biquadCoefficients(type, type === 'lowpass' ? 150 : 100, 1, sr);
        expect(Object.values(c).every(Number.isFinite)).toBe(true);
      }
    }
  });
});

describe('stored form', () => {
  it('three decimals, ties upward', () => {
    expect(formatBpm(123.046875)).toBe('123.047');
    expect(formatBpm(120)).toBe('120.000');
    expect(formatBpm(snapTempo(119.96))).toBe('120.000');
    expect(formatBpm(snapTempo(119.94))).toBe('119.940');
    expect(formatBpm(87.0625)).toBe('87.063');
    expect(formatBpm(NaN)).toBeUndefined();
    expect(formatBpm(Infinity)).toBeUndefined();
  });
});

describe('analyzeBpm adapter', () => {
  const sr = 22050;

  it('runs read, decode and render and answers the estimate', async () => {
    const { deps, logError } = depsFor([clickTrack({ bpm: 90, sampleRate: sr, seconds: SECONDS })], sr);
    const got = await analyzeBpm('/songs/a.mp3', deps);
    expect(Math.abs(got! - 90)).toBeLessThanOrEqual(TOLERANCE);
    expect(logError).not.toHaveBeenCalled();
  });

  it('hands the decoder its own copy of the bytes', async () => {
    const bytes = new Uint8Array([9, 8, 7, 6]);
    let seen: ArrayBuffer | null = null;
    const { deps } = depsFor([new Float32Array(sr * 3)], sr);
    await analyzeBpm('/a.wav', {
      ...deps,
      readFile: async () => bytes,
      decode: async (b) => {
        seen = b;
        return decodedOf([new Float32Array(sr * 3)], sr);
      },
    });
    expect(seen).not.toBe(bytes.buffer);
    expect(new Uint8Array(seen!)).toEqual(bytes);
  });

  it('an undecodable file is logged and gives no result', async () => {
    const { deps, logError } = depsFor([], sr);
    const error = new Error('EncodingError');
    const got = await analyzeBpm('/songs/notes.mp3', { ...deps, decode: async () => Promise.reject(error) });
    expect(got).toBeNull();
    expect(logError).toHaveBeenCalledWith(ANALYZE_ERROR_MESSAGE, error);
  });

  it('unreadable files and failed renders are logged too; a throwing logger changes nothing', async () => {
    const { deps, logError } = depsFor([new Float32Array(sr * 3)], sr);
    expect(await analyzeBpm('/x.mp3', { ...deps, readFile: () => Promise.reject(new Error('denied')) })).toBeNull();
    expect(await analyzeBpm('/x.mp3', { ...deps, render: () => Promise.reject(new Error('render')) })).toBeNull();
    expect(logError).toHaveBeenCalledTimes(2);
    const throwing = () => {
      throw new Error('log');
    };
    await expect(analyzeBpm('/x.mp3', { ...deps, readFile: () => Promise.reject(new Error('denied')), logError: throwing })).resolves.toBeNull();
  });

  it('a 1.9 s sound gives no result without a log', async () => {
    const { deps, logError } = depsFor([clickTrack({ bpm: 120, sampleRate: sr, seconds: 1.9 })], sr);
    expect(await analyzeBpm('/fx/hit.wav', deps)).toBeNull();
    expect(logError).not.toHaveBeenCalled();
  });

  it('silence through the adapter gives no result without a log', async () => {
    const { deps, logError } = depsFor(stereo(new Float32Array(sr * 8)), sr);
    expect(await analyzeBpm('/songs/silent.flac', deps)).toBeNull();
    expect(logError).not.toHaveBeenCalled();
  });
});

describe('the band filter of an analysis', () => {
  // The window's web view kept part of every offline context rendered: a long set of new songs
  // grew it by megabytes a song. The program's analysis makes none.
  it('filters in place exactly as into a new array', () => {
    const signal = clickTrack({ bpm: 120, sampleRate: 44100, seconds: 2 });
    for (const kind of ['lowpass', 'highpass'] as const) {
      const c = biquadCoefficients(kind, 150, 1, 44100);
      const apart = applyBiquad(signal, c);
      const own = signal.slice();
      expect(applyBiquad(own, c, own)).toBe(own);
      expect(own).toEqual(apart);
    }
  });

  // Two minutes held whole were over 100 MB a measure, which the window's web process kept part
  // of song after song; the band is now filtered and measured a block at a time.
  it('in blocks gives the samples and the tempo of the whole arrays', BUDGET, () => {
    const sr = 8000;
    const left = addNoise(drumPattern({ bpm: 97, sampleRate: sr, seconds: 125, noise: 0.2 }), 0.1, 4);
    const right = clickTrack({ bpm: 97, sampleRate: sr, seconds: 125 });
    const whole = mixToMono([left, right], 120 * sr);
    applyBiquad(whole, biquadCoefficients('lowpass', 150, 1, sr), whole);
    applyBiquad(whole, biquadCoefficients('highpass', 100, 1, sr), whole);
    expect(renderBassBand([left, right], sr)).toEqual(whole);
    const expected = estimateBpm(whole, sr);
    expect(Math.abs(expected! - 97)).toBeLessThan(TOLERANCE);
    expect(analyzeBpmFromChannels([left, right], sr)).toBe(expected);
    for (const step of [1, 1153, 44100]) {
      const measure = createTempoMeasure(sr);
      let at = 0;
      let more = true;
      // Single samples only for the first half second; the rest in large blocks.
      const sizeAt = (from: number) => (step === 1 && from > sr / 2 ? 65536 : step);
      while (more && at < left.length) {
        const n = sizeAt(at);
        more = measure.push([left.subarray(at, at + n), right.subarray(at, at + n)], n);
        at += n;
      }
      expect(more).toBe(false);
      expect(at).toBeLessThan(121 * sr + 65536);
      expect(measure.result()).toBe(expected);
    }
  });

  it('is rendered without an audio context', async () => {
    const made = vi.fn();
    vi.stubGlobal('OfflineAudioContext', class { constructor() { made(); throw new Error('no audio context here'); } });
    try {
      const { deps, logError } = depsFor([clickTrack({ bpm: 128, sampleRate: 44100, seconds: SECONDS })], 44100);
      expect(folded((await analyzeBpm('/song.mp3', deps))!)).toBeCloseTo(128, 0);
      expect(made).not.toHaveBeenCalled();
      expect(logError).not.toHaveBeenCalled();
    } finally {
      vi.unstubAllGlobals();
    }
  }, 60_000);
});
