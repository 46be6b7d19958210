// Decoding a song to measure it (its level, its tempo). An offline context at the file's own
// rate decodes it: nothing is resampled, and no stream to the sound server is opened beside the
// song that plays. Each call has a context of its own, so decodes side by side run side by side.
import { firstMp3Frame, mp3BytesFor } from '../core/mp3Length';
import { openSong, readFile } from '../platform/host';
import { decodedAudio, type DecodedAudio } from './decodedAudio';
import type { Mp3WorkerAnswer } from './mp3Worker';
import { createTempoMeasure } from './tempoEstimate';

// The parts of an AudioBuffer the measures touch, so tests can hand in plain arrays.
export type { DecodedAudio } from './decodedAudio';

// For a format whose rate is not read here (the decoder resamples to it).
export const FALLBACK_RATE = 44100;

const ascii = (b: Uint8Array, at: number, text: string) => [...text].every((c, i) => b[at + i] === c.charCodeAt(0));
const u32le = (b: Uint8Array, at: number) => (b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24)) >>> 0;
const u16le = (b: Uint8Array, at: number) => b[at] | (b[at + 1] << 8);

interface WavLayout {
  rate: number;
  channels: number;
  // 1: integer PCM, 3: IEEE float; the sub-format of an extensible header is read through.
  format: number;
  bits: number;
  blockAlign: number;
  dataAt: number;
  // As the header says; `dataSize` is what the bytes hold of it.
  declaredSize: number;
  dataSize: number;
}

function wavLayout(b: Uint8Array): WavLayout | null {
  if (b.length < 12 || !ascii(b, 0, 'RIFF') || !ascii(b, 8, 'WAVE')) return null;
  let fmt: Omit<WavLayout, 'dataAt' | 'declaredSize' | 'dataSize'> | null = null;
  for (let at = 12; at + 8 <= b.length;) {
    const size = u32le(b, at + 4);
    if (ascii(b, at, 'fmt ') && at + 24 <= b.length) {
      const tag = u16le(b, at + 8);
      fmt = { format: tag === 0xfffe && at + 34 <= b.length ? u16le(b, at + 32) : tag, channels: u16le(b, at + 10),
        rate: u32le(b, at + 12), blockAlign: u16le(b, at + 20), bits: u16le(b, at + 22) };
    } else if (ascii(b, at, 'data')) {
      if (!fmt?.rate || !fmt.blockAlign) return null;
      // A file written while streaming may give no size, or more than it holds.
      return { ...fmt, dataAt: at + 8, declaredSize: size, dataSize: Math.min(size, b.length - at - 8) };
    }
    at += 8 + size + (size & 1);
  }
  return null;
}

// The rate the file's own header gives; null for a format not read here.
export function nativeSampleRate(b: Uint8Array): number | null {
  const wav = wavLayout(b);
  if (wav) return wav.rate;
  if (b.length >= 21 && ascii(b, 0, 'fLaC')) return (b[18] << 12) | (b[19] << 4) | (b[20] >> 4) || null;
  if (b.length >= 28 && ascii(b, 0, 'OggS')) {
    const packet = 27 + b[26];
    if (ascii(b, packet, '\x01vorbis') && packet + 16 <= b.length) return u32le(b, packet + 12) || null;
    if (ascii(b, packet, 'OpusHead')) return 48000;
    return null;
  }
  return firstMp3Frame(b)?.frame.sampleRate ?? null;
}

// The bytes that hold at least the first `seconds` of an MP3 or a WAV (a WAV's header tells
// its new length); the whole of any other file, or of one that is not longer.
// The sample bytes of a WAV's first `seconds`, whole frames.
const wavBytesFor = (wav: WavLayout, seconds: number) => Math.ceil(seconds * wav.rate) * wav.blockAlign;

// A WAV's, FLAC's or Ogg's mark at the start.
const otherContainer = (b: Uint8Array) => ascii(b, 0, 'RIFF') || ascii(b, 0, 'fLaC') || ascii(b, 0, 'OggS');

export function leadingPart(b: Uint8Array, seconds: number): Uint8Array {
  const wav = wavLayout(b);
  if (wav) {
    const keep = Math.min(wavBytesFor(wav, seconds), wav.dataSize);
    if (keep >= wav.declaredSize) return b;
    const out = new Uint8Array(wav.dataAt + keep);
    out.set(b.subarray(0, out.length));
    const view = new DataView(out.buffer);
    view.setUint32(4, out.length - 8, true);
    view.setUint32(wav.dataAt - 4, keep, true);
    return out;
  }
  if (otherContainer(b)) return b;
  const end = mp3BytesFor(b, seconds);
  return end === null || end >= b.length ? b : b.subarray(0, end);
}

// Enough of the start of a file for a WAV's header.
const HEAD_BYTES = 65536;

// The first `bytes` bytes at a song's address on the host's media server (all of them without).
export async function readAddressStart(address: string, bytes?: number): Promise<Uint8Array> {
  const answer = await fetch(address, bytes === undefined ? {} : { headers: { Range: `bytes=0-${bytes - 1}` } });
  if (!answer.ok) throw new Error(`the song's address answered ${answer.status}`);
  return new Uint8Array(await answer.arrayBuffer());
}

// Bytes that hold a song's first `seconds`, for leadingPart to cut. A WAV's start alone comes
// from its address on the host's media server, which answers a long file faster than the
// channel; an MP3 comes whole from there too: each new song of an auto-play set is measured
// as it loads, and a whole read over the channel cost the window's web view memory it kept.
// Every other song, or one whose address cannot be had or read, comes whole through the
// channel. (Addresses are few and the decks' songs hold theirs, so the rarer formats take none.)
export async function readSongStart(path: string, seconds: number): Promise<Uint8Array> {
  if (!/\.(wav|mp3)$/i.test(path)) return readFile(path);
  try {
    const address = await openSong(path);
    const part = (end?: number) => readAddressStart(address, end);
    // An MP3 is cut at a frame once read (leadingPart); no header tells where beforehand.
    if (!/\.wav$/i.test(path)) return await part();
    const head = await part(HEAD_BYTES);
    const wav = wavLayout(head);
    if (wav) return part(wav.dataAt + Math.min(wavBytesFor(wav, seconds), wav.declaredSize));
    return head.length < HEAD_BYTES ? head : part();
  } catch {
    return readFile(path);
  }
}

const LITTLE_ENDIAN = new Uint8Array(new Uint16Array([1]).buffer)[0] === 1;

// Plain PCM needs no decoder: the samples are read as they stand (as a decoder scales them),
// which for a long WAV is many times faster than the web view's decoding.
interface PcmFrames {
  rate: number;
  channels: number;
  frames: number;
  // Frames `from` to `from + count` into `data` (one array a channel), from their start.
  readInto(data: readonly Float32Array[], from: number, count: number): void;
}

function pcmFrames(b: Uint8Array): PcmFrames | null {
  const wav = wavLayout(b);
  if (!wav || wav.channels < 1) return null;
  const { channels, bits, format } = wav;
  const width = bits / 8;
  const read = format === 1 && bits === 16 ? (v: DataView, at: number) => v.getInt16(at, true) / 32768
    : format === 1 && bits === 24 ? (v: DataView, at: number) => ((v.getUint8(at + 2) << 24 | v.getUint8(at + 1) << 16 | v.getUint8(at) << 8) >> 8) / 8388608
      : format === 1 && bits === 32 ? (v: DataView, at: number) => v.getInt32(at, true) / 2147483648
        : format === 1 && bits === 8 ? (v: DataView, at: number) => (v.getUint8(at) - 128) / 128
          : format === 3 && bits === 32 ? (v: DataView, at: number) => v.getFloat32(at, true)
            : format === 3 && bits === 64 ? (v: DataView, at: number) => v.getFloat64(at, true) : null;
  if (!read || wav.blockAlign !== width * channels) return null;
  const frames = Math.floor(wav.dataSize / wav.blockAlign);
  if (frames === 0) return null;
  const start = b.byteOffset + wav.dataAt;
  // Most songs: whole arrays of samples, many times faster than a read at a time.
  const samples = bits === 16 && LITTLE_ENDIAN ? (start % 2 === 0 ? new Int16Array(b.buffer, start, frames * channels)
    : new Int16Array(b.slice(wav.dataAt, wav.dataAt + frames * wav.blockAlign).buffer)) : null;
  const view = new DataView(b.buffer, start, frames * wav.blockAlign);
  return {
    rate: wav.rate, channels, frames,
    readInto(data, from, count) {
      if (samples) {
        for (let c = 0; c < channels; c++) {
          const out = data[c];
          for (let i = 0, at = from * channels + c; i < count; i++, at += channels) out[i] = samples[at] / 32768;
        }
        return;
      }
      for (let i = 0, at = from * wav.blockAlign; i < count; i++) for (let c = 0; c < channels; c++, at += width) data[c][i] = read(view, at);
    },
  };
}

export function pcmWav(b: Uint8Array): DecodedAudio | null {
  const pcm = pcmFrames(b);
  if (!pcm) return null;
  // A real buffer where the page has one, so an audio graph can play what this gives.
  let buffer: DecodedAudio;
  try {
    buffer = typeof AudioBuffer === 'function' ? new AudioBuffer({ numberOfChannels: pcm.channels, length: pcm.frames, sampleRate: pcm.rate })
      : plainBuffer(pcm.channels, pcm.frames, pcm.rate);
  } catch {
    return null;
  }
  pcm.readInto(Array.from({ length: pcm.channels }, (_, c) => buffer.getChannelData(c)), 0, pcm.frames);
  return buffer;
}

const PCM_BLOCK_FRAMES = 16384;

// A plain PCM WAV's tempo, read a block at a time, so its samples are never held whole
// (two minutes of stereo are 42 MB as floats); undefined for any other file.
export function pcmWavTempo(b: Uint8Array): number | null | undefined {
  const pcm = pcmFrames(b);
  if (!pcm) return undefined;
  const measure = createTempoMeasure(pcm.rate);
  const block = Array.from({ length: pcm.channels }, () => new Float32Array(Math.min(PCM_BLOCK_FRAMES, pcm.frames)));
  for (let from = 0; from < pcm.frames;) {
    const count = Math.min(PCM_BLOCK_FRAMES, pcm.frames - from);
    pcm.readInto(block, from, count);
    from += count;
    if (!measure.push(block, count)) break;
  }
  return measure.result();
}

const plainBuffer = (channels: number, frames: number, sampleRate: number): DecodedAudio =>
  decodedAudio(Array.from({ length: channels }, () => new Float32Array(frames)), sampleRate);

// An MP3's tempo measured apart from the web view and the page, in a worker of its own that
// ends with it (mp3Worker.ts); the song's samples never reach the page.
export function measureMp3Apart(bytes: ArrayBuffer): Promise<number | null> {
  if (typeof Worker === 'undefined') return Promise.reject(new Error('no workers here'));
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./mp3Worker.ts', import.meta.url), { type: 'module' });
    worker.onmessage = (e: MessageEvent<Mp3WorkerAnswer>) => {
      worker.terminate();
      if ('error' in e.data) reject(new Error(e.data.error));
      else resolve(e.data.bpm);
    };
    worker.onerror = (e) => { worker.terminate(); reject(new Error(e.message || 'the MP3 decoder did not start')); };
    worker.postMessage(bytes, [bytes]);
  });
}

// An MP3 by its bytes: no other format's mark at the start, and MP3 frames.
export const isMp3Bytes = (b: Uint8Array) => !otherContainer(b) && firstMp3Frame(b) !== null;

// `bytes` is the decoder's to keep: it detaches the buffer.
export async function decodeOffline(bytes: ArrayBuffer): Promise<DecodedAudio> {
  const pcm = pcmWav(new Uint8Array(bytes));
  if (pcm) return pcm;
  const rate = nativeSampleRate(new Uint8Array(bytes));
  // A context takes rates from 8 to 192 kHz everywhere; a header outside that is not believed.
  const context = new OfflineAudioContext(1, 1, rate && rate >= 8000 && rate <= 192000 ? rate : FALLBACK_RATE);
  return context.decodeAudioData(bytes);
}
