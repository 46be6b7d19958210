// Decodes one MP3 and hands back its samples, or measures its tempo and hands back only that,
// so the song's samples never reach the page; the page ends the worker then.
import { decodeMp3 } from './mp3Decoding';
import { analyzeBpmFromChannels } from './tempoEstimate';

export interface Mp3WorkerRequest { bytes: ArrayBuffer; measure: boolean }
export type Mp3WorkerAnswer = { sampleRate: number; channels: Float32Array[] } | { bpm: number | null } | { error: string };

self.onmessage = (e: MessageEvent<Mp3WorkerRequest>) => {
  const { bytes, measure } = e.data;
  decodeMp3(new Uint8Array(bytes)).then((d) => {
    const channels = Array.from({ length: d.numberOfChannels }, (_, c) => d.getChannelData(c));
    if (measure) self.postMessage({ bpm: analyzeBpmFromChannels(channels, d.sampleRate) } satisfies Mp3WorkerAnswer);
    else self.postMessage({ sampleRate: d.sampleRate, channels } satisfies Mp3WorkerAnswer, { transfer: channels.map((c) => c.buffer) });
  }).catch((err: unknown) => self.postMessage({ error: String((err as Error)?.message ?? err) } satisfies Mp3WorkerAnswer));
};
