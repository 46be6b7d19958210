import { describe, expect, it } from 'vitest';

import { MP3_HEAD_BYTES, mp3FrameAt, mp3HeadBytes, mp3HeaderLength, mp3Length } from './mp3Length';

// One frame: its header, then zero bytes up to its length.
function frame(bitrateIndex: number, opts: { version?: 1 | 2; padding?: boolean; body?: (b: Uint8Array) => void } = {}): Uint8Array {
  const v = opts.version ?? 1;
  const header = [0xff, v === 1 ? 0xfb : 0xf3, (bitrateIndex << 4) | (opts.padding ? 2 : 0), 0x44];
  const probe = new Uint8Array(header);
  const out = new Uint8Array(mp3FrameAt(probe, 0)!.length);
  out.set(header);
  opts.body?.(out);
  return out;
}
const join = (...parts: Uint8Array[]) => {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) { out.set(p, at); at += p.length; }
  return out;
};
const repeat = (n: number, make: (k: number) => Uint8Array) => join(...Array.from({ length: n }, (_, k) => make(k)));

describe('MP3 length from the frames', () => {
  it('reads MPEG-1 layer III headers', () => {
    expect(mp3FrameAt(frame(9), 0)).toEqual({ length: 417, samples: 1152, sampleRate: 44100 });
    expect(mp3FrameAt(frame(9, { padding: true }), 0)?.length).toBe(418);
    expect(mp3FrameAt(frame(9, { version: 2 }), 0)).toEqual({ length: 261, samples: 576, sampleRate: 22050 });
    expect(mp3FrameAt(new Uint8Array([0xff, 0xfb, 0xf0, 0x44]), 0)).toBeNull();
    expect(mp3FrameAt(new Uint8Array([0x49, 0x44, 0x33, 0]), 0)).toBeNull();
  });

  it.each([
    ['constant bit rate', () => repeat(100, () => frame(9)), (100 * 1152) / 44100],
    ['variable bit rate without a length header', () => repeat(120, (k) => frame([5, 9, 14][k % 3])), (120 * 1152) / 44100],
    ['MPEG-2 at 22050 Hz', () => repeat(50, () => frame(9, { version: 2 })), (50 * 576) / 22050],
    ['behind an ID3v2 tag, with a trailing ID3v1 tag', () => join(
      new Uint8Array([0x49, 0x44, 0x33, 4, 0, 0, 0, 0, 0, 20]), new Uint8Array(20).fill(0xff),
      repeat(40, () => frame(9)), new TextEncoder().encode('TAG'.padEnd(128, ' '))), (40 * 1152) / 44100],
  ])('%s', (_label, bytes, seconds) => {
    expect(mp3Length(bytes())).toBeCloseTo(seconds, 6);
  });

  it('takes the frame count of a Xing header', () => {
    const xing = frame(9, { body: (b) => { b.set([...'Xing'].map((c) => c.charCodeAt(0)), 36); b.set([0, 0, 0, 1, 0, 0, 0x03, 0xe8], 40); } });
    expect(mp3Length(join(xing, repeat(10, () => frame(9))))).toBeCloseTo((1000 * 1152) / 44100, 6);
  });

  it('answers nothing for bytes without frames', () => {
    expect(mp3Length(new Uint8Array(0))).toBeNull();
    expect(mp3Length(new TextEncoder().encode('ID3'))).toBeNull();
    expect(mp3Length(new Uint8Array(5000).fill(0x20))).toBeNull();
  });
});

describe('MP3 length from the start of the file', () => {
  const info = (word: string) => frame(9, { body: (b) => { b.set([...word].map((c) => c.charCodeAt(0)), 36); b.set([0, 0, 0, 1, 0, 0, 0x03, 0xe8], 40); } });
  const id3 = (size: number) => join(new Uint8Array([0x49, 0x44, 0x33, 4, 0, 0, (size >> 21) & 0x7f, (size >> 14) & 0x7f, (size >> 7) & 0x7f, size & 0x7f]), new Uint8Array(size));

  it.each([
    ['an Info header (a single-rate encoder\'s)', () => join(info('Info'), repeat(5, () => frame(9))), (1000 * 1152) / 44100],
    ['a Xing header behind an ID3v2 tag', () => join(id3(3000), info('Xing'), repeat(5, () => frame(9))), (1000 * 1152) / 44100],
    ['frames without a header: the element times them', () => repeat(100, () => frame(9)), null],
    ['no frames', () => new Uint8Array(3000).fill(0x20), null],
  ])('%s', (_label, bytes, seconds) => {
    const found = mp3HeaderLength(bytes());
    if (seconds === null) expect(found).toBeNull();
    else expect(found).toBeCloseTo(seconds, 6);
  });

  it('asks for more than the usual start only past a longer ID3v2 tag', () => {
    expect(mp3HeadBytes(join(id3(3000), info('Xing')))).toBe(MP3_HEAD_BYTES);
    const pictured = join(id3(200000), info('Xing'));
    expect(mp3HeadBytes(pictured.subarray(0, MP3_HEAD_BYTES))).toBeGreaterThan(200010);
    expect(mp3HeaderLength(pictured.subarray(0, mp3HeadBytes(pictured.subarray(0, MP3_HEAD_BYTES))))).toBeCloseTo((1000 * 1152) / 44100, 6);
  });
});
