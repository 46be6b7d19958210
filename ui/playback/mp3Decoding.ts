// MP3s to be measured are decoded in plain code (libmpg123 built to WebAssembly), not by the
// web view: the window's own decoder kept part of every song it decoded while that song was
// loading into a deck, megabytes a song over an auto-play set. Run in a worker that ends
// with the decode, all it took goes with it.
import { MPEGDecoder } from 'mpg123-decoder';

import { decodedAudio, type DecodedAudio } from './decodedAudio';

export async function decodeMp3(bytes: Uint8Array): Promise<DecodedAudio> {
  const decoder = new MPEGDecoder();
  await decoder.ready;
  try {
    const { channelData, samplesDecoded, sampleRate } = decoder.decode(bytes);
    if (!samplesDecoded || !sampleRate || !channelData.length) throw new Error('no MP3 frames could be decoded');
    return decodedAudio(channelData.map((c) => (c.length === samplesDecoded ? c : c.slice(0, samplesDecoded))), sampleRate);
  } finally {
    decoder.free();
  }
}
