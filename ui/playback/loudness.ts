// Loudness of a song: the root-mean-square level of its first channel in dB full scale.
import { readFile } from '../platform/host';
import { decodeOffline, type DecodedAudio } from './decoding';

// 20·log10 of the root mean square of the samples; -Infinity for silence or no samples.
export function rmsDb(samples: Float32Array): number {
  let sum = 0;
  for (let i = 0; i < samples.length; i++) sum += samples[i] * samples[i];
  if (samples.length === 0 || sum === 0) return -Infinity;
  return 20 * Math.log10(Math.sqrt(sum / samples.length));
}

export interface MeasureDeps {
  readFile(path: string): Promise<Uint8Array>;
  decode(bytes: ArrayBuffer): Promise<DecodedAudio>;
}

// Channel 0 of the decoded file; a read or decoding failure rejects.
export async function measureRmsDb(path: string, deps: MeasureDeps = { readFile, decode: decodeOffline }): Promise<number> {
  const bytes = await deps.readFile(path);
  const own = new Uint8Array(bytes.byteLength);
  own.set(bytes);
  const decoded = await deps.decode(own.buffer);
  return rmsDb(decoded.getChannelData(0));
}

