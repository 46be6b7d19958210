// The length of an MP3 from its own frames. Some players learn a variable-bit-rate file's
// length only at its end; the bytes are in memory anyway, so the program reads it itself.

const BITRATES_KBPS: Record<string, readonly number[]> = {
  // MPEG-1 layers I, II, III; then MPEG-2 and 2.5 layer I, and layers II and III.
  '1-1': [0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448],
  '1-2': [0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384],
  '1-3': [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
  '2-1': [0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256],
  '2-23': [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160],
};
const SAMPLE_RATES: Record<number, readonly number[]> = { 1: [44100, 48000, 32000], 2: [22050, 24000, 16000], 25: [11025, 12000, 8000] };

export interface Mp3Frame {
  length: number;
  samples: number;
  sampleRate: number;
}

// The frame whose header starts at `at`, or null when no valid header is there.
export function mp3FrameAt(b: Uint8Array, at: number): Mp3Frame | null {
  if (at + 4 > b.length || b[at] !== 0xff || (b[at + 1] & 0xe0) !== 0xe0) return null;
  const versionBits = (b[at + 1] >> 3) & 3;
  const layerBits = (b[at + 1] >> 1) & 3;
  const bitrateIndex = b[at + 2] >> 4;
  const rateIndex = (b[at + 2] >> 2) & 3;
  const padding = (b[at + 2] >> 1) & 1;
  if (versionBits === 1 || layerBits === 0 || bitrateIndex === 0 || bitrateIndex === 15 || rateIndex === 3) return null;
  const version = versionBits === 3 ? 1 : versionBits === 2 ? 2 : 25;
  const layer = 4 - layerBits;
  const table = version === 1 ? `1-${layer}` : layer === 1 ? '2-1' : '2-23';
  const bitrate = BITRATES_KBPS[table][bitrateIndex] * 1000;
  const sampleRate = SAMPLE_RATES[version][rateIndex];
  if (layer === 1) return { length: (Math.floor((12 * bitrate) / sampleRate) + padding) * 4, samples: 384, sampleRate };
  const samples = layer === 3 && version !== 1 ? 576 : 1152;
  return { length: Math.floor(((samples / 8) * bitrate) / sampleRate) + padding, samples, sampleRate };
}

// Past an ID3v2 tag (and its footer) at the start, if any.
function audioStart(b: Uint8Array): number {
  if (b.length < 10 || b[0] !== 0x49 || b[1] !== 0x44 || b[2] !== 0x33) return 0;
  const size = ((b[6] & 0x7f) << 21) | ((b[7] & 0x7f) << 14) | ((b[8] & 0x7f) << 7) | (b[9] & 0x7f);
  return 10 + size + ((b[5] & 0x10) ? 10 : 0);
}

// The frame count a Xing/Info or VBRI header in the first frame gives, when there is one.
function headerFrameCount(b: Uint8Array, at: number, frame: Mp3Frame): number | null {
  const text = (p: number, s: string) => [...s].every((c, i) => b[p + i] === c.charCodeAt(0));
  const u32 = (p: number) => ((b[p] << 24) | (b[p + 1] << 16) | (b[p + 2] << 8) | b[p + 3]) >>> 0;
  const end = Math.min(b.length, at + frame.length);
  for (let p = at + 4; p + 12 <= end; p++) {
    if ((text(p, 'Xing') || text(p, 'Info')) && (b[p + 7] & 1)) return u32(p + 8);
    if (text(p, 'VBRI') && p + 18 <= end) return u32(p + 14);
  }
  return null;
}

// The first frame whose successor follows where it says (or that ends the bytes): a stray
// 0xFF byte in a tag or in the audio is not taken for a header.
export function firstMp3Frame(b: Uint8Array): { at: number; frame: Mp3Frame } | null {
  for (let at = audioStart(b); at + 4 <= b.length; at++) {
    const frame = mp3FrameAt(b, at);
    if (!frame || frame.length < 4) continue;
    const next = at + frame.length;
    if (next + 4 <= b.length && !mp3FrameAt(b, next)) continue;
    return { at, frame };
  }
  return null;
}

// How much of a file's start is read for its first frame's header: most tags fit; a longer
// ID3v2 tag (a large cover picture) is read past by `mp3HeadBytes`.
export const MP3_HEAD_BYTES = 65536;
// Room for the first frame and the next one's header: two of the longest frames (layer II at
// 384 kb/s and 32 kHz, 1,729 bytes) and more.
const FIRST_FRAMES = 4096;

// The bytes a file's start must hold for its first frame and the header in it.
export const mp3HeadBytes = (head: Uint8Array) => Math.max(MP3_HEAD_BYTES, audioStart(head) + FIRST_FRAMES);

// The length the first frame's Xing/Info or VBRI header gives, from the file's start alone;
// null when that frame carries no such header.
export function mp3HeaderLength(head: Uint8Array): number | null {
  const first = firstMp3Frame(head);
  if (!first) return null;
  const counted = headerFrameCount(head, first.at, first.frame);
  return counted ? (counted * first.frame.samples) / first.frame.sampleRate : null;
}

// Seconds, or null when the bytes hold no run of MPEG audio frames.
export function mp3Length(b: Uint8Array): number | null {
  const first = firstMp3Frame(b);
  if (!first) return null;
  const counted = headerFrameCount(b, first.at, first.frame);
  if (counted) return (counted * first.frame.samples) / first.frame.sampleRate;
  let at = first.at;
  let frames = 0;
  let samples = 0;
  while (at + 4 <= b.length) {
    const frame = mp3FrameAt(b, at);
    if (!frame || frame.length < 4) {
      at++;
      continue;
    }
    frames++;
    samples += frame.samples;
    at += frame.length;
  }
  return frames >= 2 ? samples / first.frame.sampleRate : null;
}

// The byte count that holds the frames of the first `seconds` (whole frames), or null when
// the bytes hold no MPEG audio or end sooner.
export function mp3BytesFor(b: Uint8Array, seconds: number): number | null {
  const first = firstMp3Frame(b);
  if (!first) return null;
  const wanted = seconds * first.frame.sampleRate;
  let at = first.at;
  let samples = 0;
  while (at + 4 <= b.length) {
    const frame = mp3FrameAt(b, at);
    if (!frame || frame.length < 4) return null;
    samples += frame.samples;
    at += frame.length;
    if (samples >= wanted) return Math.min(at, b.length);
  }
  return null;
}
