import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { afterAll, describe, expect, it } from 'vitest';

// @ts-expect-error plain JavaScript shared with the end-to-end tests
import { cents, peakHz } from '../e2e/audioAnalysis.mjs';
// @ts-expect-error plain JavaScript shared with the end-to-end tests
import { harmonicWav, wavFile } from '../e2e/audioFiles.mjs';
import { decodedAudio, type DecodedAudio } from './decodedAudio';
import { decodeMp3Blocks, measureMp3Tempo } from './mp3Decoding';
import { analyzeBpm, analyzeBpmFromChannels } from './tempoDetection';
import { drumPattern } from './tempoTestSignals';

const dir = mkdtempSync(join(tmpdir(), 'lyrova-mp3-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

let files = 0;
function mp3(wav: Buffer, lameArgs: string[] = ['-b', '192']): Uint8Array {
  const source = join(dir, `${files}.wav`), out = join(dir, `${files++}.mp3`);
  writeFileSync(source, wav);
  execFileSync('lame', ['--quiet', ...lameArgs, source, out]);
  return new Uint8Array(readFileSync(out));
}

// The whole song, joined from the decoder's blocks.
async function decodeMp3(bytes: Uint8Array): Promise<DecodedAudio> {
  const blocks: Float32Array[][] = [];
  let rate = 0;
  await decodeMp3Blocks(bytes, (channels, frames, sampleRate) => {
    blocks.push(channels.map((c) => c.subarray(0, frames)));
    rate = sampleRate;
    return true;
  });
  const length = blocks.reduce((n, b) => n + b[0].length, 0);
  const channels = blocks[0].map(() => new Float32Array(length));
  let at = 0;
  for (const block of blocks) {
    block.forEach((c, k) => channels[k].set(c, at));
    at += block[0].length;
  }
  return decodedAudio(channels, rate);
}

describe('an MP3 decoded in plain code', () => {
  it.each([
    { rate: 44100, args: ['-b', '192'] },
    { rate: 48000, args: ['-V', '4'] },
    // No Xing or Info frame: the length comes from the frames alone.
    { rate: 44100, args: ['-V', '4', '-t'] },
  ])('has its rate, its length and its tone: $rate Hz, lame $args', async ({ rate, args }) => {
    const decoded = await decodeMp3(mp3(harmonicWav(3, 440, [0.25], rate), args));
    expect(decoded.sampleRate).toBe(rate);
    // The encoder's delay and padding are taken off where its header tells them.
    expect(Math.abs(decoded.length - 3 * rate)).toBeLessThanOrEqual(args.includes('-t') ? 2 * 1152 : 0);
    const left = decoded.getChannelData(0);
    expect(Math.abs(cents(peakHz(left.subarray(rate, 2 * rate), rate, 440), 440))).toBeLessThan(1);
  });

  it('refuses bytes that hold no MP3', async () => {
    await expect(decodeMp3(new Uint8Array(4096).fill(7))).rejects.toThrow('no MP3 frames could be decoded');
    await expect(measureMp3Tempo(new Uint8Array(4096).fill(7))).rejects.toThrow('no MP3 frames could be decoded');
  });

  it('measured a block at a time, as its worker does: the tempo of the whole decode, and the decode stops once the measure has enough', async () => {
    const bytes = mp3(wavFile(drumPattern({ bpm: 91, sampleRate: 22050, seconds: 40, noise: 0.2 }), 22050), ['-b', '64']);
    const whole = await decodeMp3(bytes);
    const expected = analyzeBpmFromChannels([whole.getChannelData(0), whole.getChannelData(1)], whole.sampleRate);
    expect(Math.abs(expected! - 91)).toBeLessThan(0.5);
    expect(await measureMp3Tempo(bytes)).toBe(expected);
    let frames = 0;
    await decodeMp3Blocks(bytes, (_c, n) => (frames += n) < 10 * 22050);
    expect(frames).toBeGreaterThanOrEqual(10 * 22050);
    // At most one feed past it (64 KB, about 8 s at 64 kbps).
    expect(frames).toBeLessThan(19 * 22050);
  });

  it('gives a tempo measure the beat the song has', async () => {
    const beat = drumPattern({ bpm: 104, sampleRate: 44100, seconds: 30 });
    const bytes = mp3(wavFile(beat, 44100));
    const bpm = await analyzeBpm('song.mp3', { readFile: async () => bytes, decode: (b) => decodeMp3(new Uint8Array(b)) });
    expect(bpm).not.toBeNull();
    expect(Math.abs(bpm! - 104)).toBeLessThan(0.5);
  });
});
