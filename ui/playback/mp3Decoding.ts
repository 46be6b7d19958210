// MP3s to be measured are decoded in plain code (libmpg123 built to WebAssembly), not by the
// web view: the window's own decoder kept part of every song it decoded while that song was
// loading into a deck, megabytes a song over an auto-play set. Run in a worker that ends
// with the decode, all it took goes with it.
import { MPEGDecoder } from 'mpg123-decoder';

import { createTempoMeasure, type TempoMeasure } from './tempoEstimate';

// Fed this much at a time (its own input buffer), the decoder hands back a few seconds a call.
const FEED_BYTES = 1 << 16;

// Each block as it is decoded, until `take` wants no more; the rate of the stream's start.
export async function decodeMp3Blocks(bytes: Uint8Array, take: (channels: Float32Array[], frames: number, sampleRate: number) => boolean): Promise<void> {
  const decoder = new MPEGDecoder();
  await decoder.ready;
  let any = false;
  let rate = 0;
  try {
    for (let at = 0; at < bytes.length; at += FEED_BYTES) {
      const { channelData, samplesDecoded, sampleRate } = decoder.decode(bytes.subarray(at, at + FEED_BYTES));
      if (!samplesDecoded || !sampleRate || !channelData.length) continue;
      any = true;
      rate ||= sampleRate;
      if (!take(channelData, samplesDecoded, rate)) return;
    }
    if (!any) throw new Error('no MP3 frames could be decoded');
  } finally {
    decoder.free();
  }
}

// The tempo of an MP3's first two minutes, decoded a block at a time and measured as it comes:
// no more than a block of its sound is ever held.
export async function measureMp3Tempo(bytes: Uint8Array): Promise<number | null> {
  let measure: TempoMeasure | null = null;
  await decodeMp3Blocks(bytes, (channels, frames, sampleRate) => {
    measure ??= createTempoMeasure(sampleRate);
    return measure.push(channels, frames);
  });
  return measure!.result();
}
