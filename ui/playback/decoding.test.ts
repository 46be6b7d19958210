import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { afterAll, afterEach, describe, expect, it, vi } from 'vitest';

import { firstMp3Frame, mp3FrameAt } from '../core/mp3Length';
// @ts-expect-error the generator is plain JavaScript shared with the end-to-end tests
import { levelWav, wavSamples } from '../e2e/audioFiles.mjs';
import { setHostBridge } from '../platform/host';
import { leadingPart, nativeSampleRate, pcmWav, pcmWavTempo, readSongStart } from './decoding';
import { measureMp3Tempo } from './mp3Decoding';
import { analyzeBpm, analyzeBpmFromChannels } from './tempoDetection';
import { drumPattern } from './tempoTestSignals';
// @ts-expect-error plain JavaScript shared with the end-to-end tests
import { wavFile } from '../e2e/audioFiles.mjs';

const dir = mkdtempSync(join(tmpdir(), 'lyrova-decoding-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const wav = (seconds: number, rate = 44100) => new Uint8Array(levelWav(seconds, { rate }) as Buffer);

function mp3(seconds: number, rate: number): Uint8Array {
  const source = join(dir, `tone-${rate}.wav`);
  const out = join(dir, `tone-${rate}.mp3`);
  writeFileSync(source, wav(seconds, rate));
  execFileSync('lame', ['--quiet', '-b', '128', source, out]);
  return new Uint8Array(readFileSync(out));
}

const bytes = (...parts: (string | number[])[]) =>
  new Uint8Array(parts.flatMap((p) => (typeof p === 'string' ? [...p].map((c) => c.charCodeAt(0)) : p)));

describe('the rate a song is decoded at', () => {
  it.each([
    ['a WAV at 22050 Hz', () => wav(1, 22050), 22050],
    ['an MP3 at 48 kHz', () => mp3(1, 48000), 48000],
    ['an MP3 at 44.1 kHz', () => mp3(1, 44100), 44100],
    // STREAMINFO: 96000 Hz in the 20 bits after the block and frame sizes.
    ['a FLAC', () => bytes('fLaC', [0, 0, 0, 34], [0x10, 0, 0x10, 0, 0, 0, 0, 0, 0, 0], [0x17, 0x70, 0x00], new Array(21).fill(0)), 96000],
    ['an Ogg Vorbis', () => bytes('OggS', new Array(22).fill(0), [1, 30], '\x01vorbis', [0, 0, 0, 0, 2], [0x22, 0x56, 0, 0], new Array(12).fill(0)), 22050],
    ['an Ogg Opus', () => bytes('OggS', new Array(22).fill(0), [1, 19], 'OpusHead', new Array(11).fill(0)), 48000],
    ['bytes of no known format', () => bytes('....ftypM4A ', new Array(64).fill(0)), null],
  ])('%s', (_label, make, rate) => {
    expect(nativeSampleRate(make())).toBe(rate);
  });
});

describe('the start of a song, for an analysis of its first seconds', () => {
  it('a WAV keeps its header with the new length and the first samples unchanged', () => {
    const whole = wav(5);
    const part = leadingPart(whole, 2);
    const view = new DataView(part.buffer, part.byteOffset);
    expect(part.length).toBe(44 + 2 * 44100 * 2);
    expect(view.getUint32(4, true)).toBe(part.length - 8);
    expect(view.getUint32(40, true)).toBe(2 * 44100 * 2);
    const all = wavSamples(Buffer.from(whole)) as Float32Array;
    expect(wavSamples(Buffer.from(part))).toEqual(all.subarray(0, 2 * 44100));
  });

  it('an MP3 is cut after the whole frame that holds the wanted second', () => {
    const whole = mp3(5, 44100);
    const part = leadingPart(whole, 2);
    expect(part.length).toBeLessThan(whole.length);
    // Frame by frame (the encoder's header in the first frame gives the whole song's length).
    let at = firstMp3Frame(part)!.at;
    let samples = 0;
    while (at < part.length) {
      const frame = mp3FrameAt(part, at)!;
      samples += frame.samples;
      at += frame.length;
    }
    expect(at).toBe(part.length);
    expect(samples).toBeGreaterThanOrEqual(2 * 44100);
    expect(samples).toBeLessThan(2 * 44100 + 1152);
    expect(part).toEqual(whole.subarray(0, part.length));
  });

  it.each([
    ['a WAV no longer than asked', () => wav(1)],
    ['an MP3 no longer than asked', () => mp3(1, 44100)],
    ['a FLAC', () => bytes('fLaC', new Array(5000).fill(0xff))],
    ['bytes of no known format', () => new Uint8Array(5000).fill(0x20)],
  ])('%s is decoded whole', (_label, make) => {
    const b = make();
    expect(leadingPart(b, 2)).toBe(b);
  });
});

// A WAV of the given sample format holding `frames` (one array of values a channel).
function pcmFile(format: 1 | 3, bits: number, channels: number[][], extensible = false): Uint8Array {
  const width = bits / 8;
  const frames = channels[0].length;
  const fmtSize = extensible ? 40 : 16;
  const out = new Uint8Array(12 + 8 + fmtSize + 8 + frames * width * channels.length);
  const v = new DataView(out.buffer);
  out.set(bytes('RIFF'), 0); v.setUint32(4, out.length - 8, true); out.set(bytes('WAVEfmt '), 8);
  v.setUint32(16, fmtSize, true); v.setUint16(20, extensible ? 0xfffe : format, true); v.setUint16(22, channels.length, true);
  v.setUint32(24, 48000, true); v.setUint32(28, 48000 * width * channels.length, true); v.setUint16(32, width * channels.length, true);
  v.setUint16(34, bits, true);
  if (extensible) { v.setUint16(36, 22, true); v.setUint16(44, format, true); }
  const data = 20 + fmtSize;
  out.set(bytes('data'), data); v.setUint32(data + 4, frames * width * channels.length, true);
  let at = data + 8;
  for (let i = 0; i < frames; i++) for (const ch of channels) {
    const x = ch[i];
    if (format === 3 && bits === 32) v.setFloat32(at, x, true);
    else if (format === 3) v.setFloat64(at, x, true);
    else if (bits === 8) v.setUint8(at, Math.round(x * 128) + 128);
    else if (bits === 16) v.setInt16(at, Math.round(x * 32768), true);
    else if (bits === 24) { const n = Math.round(x * 8388608); v.setUint8(at, n & 255); v.setUint8(at + 1, (n >> 8) & 255); v.setUint8(at + 2, (n >> 16) & 255); }
    else v.setInt32(at, Math.round(x * 2147483648), true);
    at += width;
  }
  return out;
}

describe('a PCM WAV read without a decoder', () => {
  const left = [0, 0.5, -0.5, -1, 0.25];
  const right = [-0.25, 0.125, 0.75, 0.5, -0.75];

  it.each([
    ['8-bit', 1, 8, false], ['16-bit', 1, 16, false], ['24-bit', 1, 24, false], ['32-bit integer', 1, 32, false],
    ['32-bit float', 3, 32, false], ['64-bit float', 3, 64, false], ['16-bit, extensible header', 1, 16, true],
  ] as const)('%s stereo: both channels, scaled as a decoder scales them', (_label, format, bits, extensible) => {
    const decoded = pcmWav(pcmFile(format, bits, [left, right], extensible))!;
    expect([decoded.sampleRate, decoded.length, decoded.numberOfChannels]).toEqual([48000, 5, 2]);
    expect([...decoded.getChannelData(0)]).toEqual(left);
    expect([...decoded.getChannelData(1)]).toEqual(right);
  });

  it('a generated song reads as the generator wrote it', () => {
    const whole = wav(1);
    expect(pcmWav(whole)!.getChannelData(0)).toEqual(wavSamples(Buffer.from(whole)));
  });

  it.each([
    ['a compressed WAV (A-law)', () => { const b = pcmFile(1, 8, [left]); new DataView(b.buffer).setUint16(20, 6, true); return b; }],
    ['a WAV without samples', () => pcmFile(1, 16, [[]])],
    ['an MP3', () => mp3(1, 44100)],
  ])('%s is left to the decoder', (_label, make) => {
    expect(pcmWav(make())).toBeNull();
  });
});

describe('a PCM WAV measured a block at a time', () => {
  // A drum track of many blocks, odd-sized.
  const drums = drumPattern({ bpm: 113, sampleRate: 48000, seconds: 20.3, noise: 0.2 });
  it.each([['16-bit', 1, 16], ['24-bit', 1, 24], ['32-bit float', 3, 32]] as const)('%s: the tempo of the whole samples', (_label, format, bits) => {
    const file = pcmFile(format, bits, [[...drums], [...drums].map((x) => -0.5 * x)]);
    const whole = pcmWav(file)!;
    const expected = analyzeBpmFromChannels([whole.getChannelData(0), whole.getChannelData(1)], whole.sampleRate);
    expect(Math.abs(expected! - 113)).toBeLessThan(0.5);
    expect(pcmWavTempo(file)).toBe(expected);
  });

  it('is not for a file of another kind', () => {
    expect(pcmWavTempo(mp3(1, 44100))).toBeUndefined();
  });
});

describe('reading the start of a song for its tempo', () => {
  afterEach(() => { setHostBridge(null); vi.unstubAllGlobals(); });

  // A host whose media server answers `song` by its address, with ranges, unless `broken`.
  function host(song: Uint8Array, broken = false) {
    const ranges: (string | null)[] = [];
    const commands: string[] = [];
    setHostBridge({
      windowLabel: 'main', registerCallback: () => 0, unregisterCallback: () => {},
      invoke: async (command) => {
        commands.push(command);
        return command === 'open_media' ? { url: 'http://127.0.0.1:9/__media__/abc' } : song.slice().buffer;
      },
    });
    vi.stubGlobal('fetch', async (_url: string, init?: RequestInit) => {
      if (broken) throw new TypeError('Load failed');
      const range = (init?.headers as Record<string, string> | undefined)?.Range ?? null;
      ranges.push(range);
      const end = range ? Number(/-(\d+)$/.exec(range)![1]) + 1 : song.length;
      return new Response(song.slice(0, end), { status: range ? 206 : 200 });
    });
    return { ranges, commands };
  }

  it('a WAV: its header, then only the samples of the asked seconds', async () => {
    const song = wav(5);
    const { ranges, commands } = host(song);
    const start = await readSongStart('/songs/a.wav', 2);
    expect(ranges).toEqual(['bytes=0-65535', `bytes=0-${44 + 2 * 44100 * 2 - 1}`]);
    expect(commands).toEqual(['open_media']);
    expect(start).toEqual(song.subarray(0, 44 + 2 * 44100 * 2));
    expect(leadingPart(start, 2)).toEqual(leadingPart(song, 2));
  });

  it('a WAV whose header is past the first bytes read comes whole', async () => {
    const song = wav(5);
    const long = new Uint8Array(song.length + 8 + 70000);
    long.set(song.subarray(0, 12));
    long.set([...'JUNK'].map((c) => c.charCodeAt(0)), 12);
    new DataView(long.buffer).setUint32(16, 70000, true);
    long.set(song.subarray(12), 20 + 70000);
    new DataView(long.buffer).setUint32(4, long.length - 8, true);
    const { ranges } = host(long);
    expect(await readSongStart('/songs/a.wav', 2)).toEqual(long);
    expect(ranges).toEqual(['bytes=0-65535', null]);
  });

  it.each([
    ['an MP3 comes whole from its address, in one read', '/songs/a.mp3', [null], ['open_media']],
    ['a FLAC comes whole through the channel', '/songs/a.flac', [], ['plugin:fs|read_file']],
  ])('%s', async (_label, path, expectedRanges, expectedCommands) => {
    const song = mp3(8, 44100);
    const { ranges, commands } = host(song);
    expect(await readSongStart(path, 2)).toEqual(song);
    expect([ranges, commands]).toEqual([expectedRanges, expectedCommands]);
  });

  it('where the address cannot be read, the channel reads the file', async () => {
    const song = wav(3);
    const { commands } = host(song, true);
    expect(await readSongStart('/songs/a.wav', 2)).toEqual(song);
    expect(commands).toEqual(['open_media', 'plugin:fs|read_file']);
  });
});

// The worker, as the page makes it, running the decoder and the analysis here; or one that
// fails to start.
function fakeWorkers(starts: boolean) {
  const made: string[] = [];
  class FakeWorker {
    onmessage: ((e: { data: unknown }) => void) | null = null;
    onerror: ((e: { message: string }) => void) | null = null;
    constructor(url: URL) { made.push(String(url).replace(/.*\//, '').replace(/\?.*/, '')); }
    postMessage(bytes: ArrayBuffer) {
      if (!starts) { setTimeout(() => this.onerror?.({ message: '' })); return; }
      measureMp3Tempo(new Uint8Array(bytes)).then((bpm) => this.onmessage?.({ data: { bpm } }),
        (err: Error) => this.onmessage?.({ data: { error: err.message } }));
    }
    terminate() {}
  }
  vi.stubGlobal('Worker', FakeWorker);
  // The web view's decoder, where the page falls back on it.
  const offline: number[] = [];
  vi.stubGlobal('OfflineAudioContext', class {
    constructor(_c: number, _l: number, rate: number) { offline.push(rate); }
    decodeAudioData = async () => ({ sampleRate: 1, length: 0, numberOfChannels: 0, getChannelData: () => new Float32Array(0) });
  });
  return { made, offline };
}

describe('measuring a song\'s tempo', () => {
  afterEach(() => vi.unstubAllGlobals());

  // A drum track at 104 BPM, as an MP3 and as a WAV.
  const drums = () => {
    const source = join(dir, 'drums.wav'), out = join(dir, 'drums.mp3');
    writeFileSync(source, wavFile(drumPattern({ bpm: 104, sampleRate: 44100, seconds: 20 }), 44100));
    execFileSync('lame', ['--quiet', '-b', '192', source, out]);
    return { mp3: new Uint8Array(readFileSync(out)), wav: new Uint8Array(readFileSync(source)) };
  };

  // STREAMINFO of a FLAC at 96 kHz, and nothing after it.
  const flac = () => bytes('fLaC', [0, 0, 0, 34], [0x10, 0, 0x10, 0, 0, 0, 0, 0, 0, 0], [0x17, 0x70, 0x00], new Array(21).fill(0));

  it.each([
    ['an MP3 is measured wholly in its worker', 'mp3', true, ['mp3Worker.ts'], []],
    ['an MP3 whose worker fails is measured by the web view', 'mp3', false, ['mp3Worker.ts'], [44100]],
    ['a WAV is measured in the page, no worker made', 'wav', true, [], []],
    ['a FLAC is decoded by the web view, no worker made', 'flac', true, [], [96000]],
  ] as const)('%s', async (_label, kind, starts, workers, offlineRates) => {
    const { made, offline } = fakeWorkers(starts);
    const song = kind === 'flac' ? flac() : drums()[kind];
    const bpm = await analyzeBpm('song', { readFile: async () => song, logError: () => {} });
    expect([made, offline]).toEqual([workers, offlineRates]);
    // The stand-in web view decodes to nothing: no tempo there.
    if (offlineRates.length) expect(bpm).toBeNull();
    else expect(Math.abs(bpm! - 104)).toBeLessThan(0.5);
  });
});
