import { describe, expect, it } from 'vitest';

import { createPreEchoGuard, GUARD_BLOCK, type SongPlace } from './preEchoGuard';

const RATE = 44100;
const PIECE = 8192;

const sine = (seconds: number, hz: number, amplitude: number, phase = 0) =>
  Float32Array.from({ length: Math.round(seconds * RATE) }, (_, i) => amplitude * Math.sin((2 * Math.PI * hz * i) / RATE + phase));

// The guard over a whole output, piece by piece, the song standing at `placeAt`.
function guarded(song: Float32Array[], out: Float32Array[], placeAt: (frame: number) => SongPlace = (f) => ({ frame: f, rate: 1 })) {
  const guard = createPreEchoGuard(song, RATE);
  const copy = out.map((c) => c.slice());
  for (let at = 0; at < copy[0].length; at += PIECE) {
    guard.apply(copy.map((c) => c.subarray(at, Math.min(c.length, at + PIECE))), (i) => placeAt(at + i));
  }
  return copy;
}

const level = (s: Float32Array, from: number, to: number) => {
  const part = s.subarray(Math.round(from * RATE), Math.round(to * RATE));
  return 10 * Math.log10(part.reduce((a, x) => a + x * x, 0) / part.length);
};

describe('the pre-echo guard', () => {
  // What a transposition does to steady sound: other phases, other frequencies, a level a
  // little off, two channels unlike each other.
  it.each([
    { name: 'a tone moved up a fifth, in another phase', song: [sine(3, 110, 0.3)], out: [sine(3, 164.8, 0.33, 1)] },
    { name: 'a low tone moved down an octave', song: [sine(3, 55, 0.2)], out: [sine(3, 27.5, 0.2, 2)] },
    { name: 'two channels, one of them quiet', song: [sine(3, 440, 0.3), sine(3, 440, 0.01)], out: [sine(3, 466, 0.3), sine(3, 466, 0.012)] },
  ])('leaves steady sound as it is: $name', ({ song, out }) => {
    const after = guarded(song, out);
    after.forEach((c, k) => expect(c.every((x, i) => x === out[k][i])).toBe(true));
  });

  it('cuts what comes before a hit where the song is silent, and keeps the hit', () => {
    const song = new Float32Array(2 * RATE);
    const out = new Float32Array(2 * RATE);
    const hit = RATE;
    for (let i = 0; i < 0.06 * RATE; i++) song[hit + i] = out[hit + i] = 0.6 * Math.sin((2 * Math.PI * 125 * i) / RATE) * Math.exp(-i / (0.015 * RATE));
    // The smear: the hit's tone 30 dB down over the 80 ms before it.
    for (let i = hit - 0.08 * RATE; i < hit; i++) out[i] = 0.02 * Math.sin((2 * Math.PI * 125 * i) / RATE);
    const [after] = guarded([song], [out]);
    expect(level(after, 0.94, 0.99)).toBe(-Infinity);
    expect(level(after, 1, 1.03)).toBeCloseTo(level(out, 1, 1.03), 5);
    // The gain glides: no step in the sound where it closes.
    for (let i = hit - 0.08 * RATE; i < hit; i++) expect(Math.abs(after[i] - after[i - 1])).toBeLessThan(0.02);
  });

  it('holds the output to the song where it is quiet, not to nothing', () => {
    const song = [sine(2, 200, 0.01)];
    const out = [sine(2, 200, 0.2)];
    const [after] = guarded(song, out);
    // 3.2 times the song's loudest short stretch: 10 dB, and 2.6 more over its mean level.
    expect(level(after, 0.5, 1.5) - level(song[0], 0.5, 1.5)).toBeCloseTo(12.6, 0);
  });

  it('reads the song where the timeline has it, and leaves alone what plays nowhere', () => {
    // The song is loud in its second half; the output plays that half from its start.
    const song = new Float32Array(2 * RATE);
    song.set(sine(1, 300, 0.3), RATE);
    const out = sine(1, 300, 0.3);
    const [moved] = guarded([song], [out], (f) => ({ frame: f + RATE, rate: 1 }));
    expect(moved.every((x, i) => x === out[i])).toBe(true);
    const [nowhere] = guarded([song], [out], () => null);
    expect(nowhere.every((x, i) => x === out[i])).toBe(true);
    const [atStart] = guarded([song], [out]);
    expect(level(atStart, 0.2, 0.9)).toBe(-Infinity);
  });

  it('takes pieces of any length, and a last block shorter than the rest', () => {
    const song = [new Float32Array(RATE)];
    const out = [sine(1, 300, 0.3)];
    const guard = createPreEchoGuard(song, RATE);
    const piece = out[0].subarray(0, GUARD_BLOCK * 3 + 5);
    guard.apply([piece], (f) => ({ frame: f, rate: 1 }));
    expect(Math.max(...piece.subarray(GUARD_BLOCK).map(Math.abs))).toBe(0);
  });
});
