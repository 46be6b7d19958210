import { fileURLToPath } from 'node:url';

import { describe, expect, it } from 'vitest';

// @ts-expect-error plain JavaScript shared with the end-to-end tests
import { cents, peakHz, rmsDb } from '../e2e/audioAnalysis.mjs';
// @ts-expect-error plain JavaScript shared with the end-to-end tests
import { clickSamples } from '../e2e/audioFiles.mjs';
import { ENGINE_CONFIG } from './audioEngine';
import { createStretchRenderer, type Segment } from './stretchRenderer';

// The package's own file, as the worker imports it.
const moduleUrl = fileURLToPath(import.meta.resolve('signalsmith-stretch'));
const RATE = 44100;
const PIECE = 2048;

const tone = (seconds: number, hz: (t: number) => number) => {
  const out = new Float32Array(Math.round(seconds * RATE));
  let phase = 0;
  for (let i = 0; i < out.length; i++) {
    phase += (2 * Math.PI * hz(i / RATE)) / RATE;
    out[i] = 0.25 * Math.sin(phase);
  }
  return out;
};

async function render(song: Float32Array, timeline: Segment[], seconds: number, change?: { at: number; timeline: Segment[] }) {
  const r = await createStretchRenderer(moduleUrl, { sampleRate: RATE, config: ENGINE_CONFIG, song: [song] });
  r.setTimeline(timeline);
  const out = new Float32Array(Math.round(seconds * RATE));
  for (let at = 0; at < out.length; at += PIECE) {
    if (change && at / RATE >= change.at) {
      r.setTimeline(change.timeline);
      change = undefined;
    }
    out.set(r.render(at / RATE, PIECE)[0].subarray(0, Math.min(PIECE, out.length - at)), at);
  }
  return out;
}

const span = (out: Float32Array, from: number, to: number) => out.subarray(Math.round(from * RATE), Math.round(to * RATE));
const play = (p: Partial<Segment> = {}): Segment => ({ output: 0, input: 0, rate: 1, semitones: 0, active: true, ...p });

describe('the pitch engine rendered ahead', () => {
  it.each([
    { hz: 440, semitones: 1, rate: 1 },
    { hz: 110, semitones: -12, rate: 1 },
    { hz: 440, semitones: 3, rate: 1.5 },
  ])('is in tune in pieces: $hz Hz, $semitones semitones at $rate x', async ({ hz, semitones, rate }) => {
    const out = await render(tone(6, () => hz), [play({ semitones, rate })], 3);
    const target = hz * 2 ** (semitones / 12);
    expect(Math.abs(cents(peakHz(span(out, 1, 2.5), RATE, target), target))).toBeLessThan(1);
  });

  // A click in the song at 2 s is heard where the timeline puts that moment of the song.
  it.each([
    { output: 0.5, input: 0, rate: 1, heard: 2.5 },
    { output: 0.5, input: 1, rate: 1, heard: 1.5 },
    { output: 0, input: 0, rate: 2, heard: 1 },
  ])('follows its timeline: from $output s at song $input s at $rate x, the click is heard at $heard s', async ({ output, input, rate, heard }) => {
    const song = new Float32Array(RATE * 4);
    for (let i = 0; i < 64; i++) song[2 * RATE + i] = 0.9 * (1 - i / 64);
    const out = await render(song, [play({ output, input, rate })], 3.5);
    let peak = 0;
    for (let i = 1; i < out.length; i++) if (Math.abs(out[i]) > Math.abs(out[peak])) peak = i;
    expect(Math.abs(peak / RATE - heard)).toBeLessThan(0.01);
  });

  it('goes over to a new pitch without a gap, and to a new place in the song', async () => {
    // 440 Hz for the first 5 s of the song, then 660 Hz.
    const song = tone(10, (t) => (t < 5 ? 440 : 660));
    const up = (st: number) => 440 * 2 ** (st / 12);
    // At 2 s the pitch goes from +1 to +3, the song going on where it was.
    const shifted = await render(song, [play({ semitones: 1 })], 4, { at: 1.5, timeline: [play({ semitones: 1 }), play({ output: 2, input: 2, semitones: 3 })] });
    expect(Math.abs(cents(peakHz(span(shifted, 0.8, 1.6), RATE, up(1)), up(1)))).toBeLessThan(1);
    expect(Math.abs(cents(peakHz(span(shifted, 2.8, 3.8), RATE, up(3)), up(3)))).toBeLessThan(1);
    const levels = Array.from({ length: 40 }, (_, k) => rmsDb(span(shifted, 1 + k * 0.05, 1.05 + k * 0.05)));
    expect(Math.min(...levels)).toBeGreaterThan(Math.max(...levels) - 3);
    // At 2 s it jumps to the song's 6 s: 660 Hz from then on.
    const jumped = await render(song, [play()], 4, { at: 1.5, timeline: [play(), play({ output: 2, input: 6 })] });
    expect(Math.abs(cents(peakHz(span(jumped, 2.8, 3.8), RATE, 660), 660))).toBeLessThan(1);
  });

  // A kick drum: 60 ms of 125 Hz, twice a second, in silence. The long blocks spread it over
  // the 80 ms before it, 30 dB down, unless the output is held to the song.
  it.each([
    { semitones: 3, rate: 1 },
    { semitones: -5, rate: 1 },
    { semitones: 3, rate: 1.5 },
  ])('does not sound a hit before it is in the song: $semitones semitones at $rate x', async ({ semitones, rate }) => {
    const song = clickSamples(6, 120, RATE) as Float32Array;
    const out = await render(song, [play({ semitones, rate })], 6 / rate);
    for (let beat = 2; beat < 10; beat++) {
      const heard = beat / 2 / rate;
      expect(rmsDb(span(out, heard - 0.06, heard - 0.01))).toBe(-Infinity);
      expect(Math.abs(rmsDb(span(out, heard, heard + 0.03 / rate)) - rmsDb(span(song, beat / 2, beat / 2 + 0.03)))).toBeLessThan(1.5);
    }
  });

  it('is silent where the timeline is, and past the song', async () => {
    const out = await render(tone(1, () => 440), [play({ active: false }), play({ output: 1.5 })], 4.5);
    expect(rmsDb(span(out, 0, 0.9))).toBe(-Infinity);
    expect(rmsDb(span(out, 1.8, 2.2))).toBeGreaterThan(-20);
    expect(rmsDb(span(out, 3.7, 4.5))).toBeLessThan(-80);
  });
});

describe('an engine that does not start', () => {
  it('is given up after a bound with an error, so a song or sound waiting for it is told', async () => {
    const url = fileURLToPath(new URL('./__fixtures__/neverStartingProcessor.mjs', import.meta.url));
    const made = createStretchRenderer(url, { sampleRate: RATE, config: ENGINE_CONFIG, song: [new Float32Array(RATE)], startBoundMs: 200 });
    await expect(made).rejects.toThrow('the pitch engine did not start within 0.2 s');
  });
});
