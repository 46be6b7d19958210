// Decodes one MP3 and hands its samples back; the page ends the worker then.
import { decodeMp3 } from './mp3Decoding';

export type Mp3WorkerAnswer = { sampleRate: number; channels: Float32Array[] } | { error: string };

self.onmessage = (e: MessageEvent<ArrayBuffer>) => {
  decodeMp3(new Uint8Array(e.data)).then((d) => {
    const channels = Array.from({ length: d.numberOfChannels }, (_, c) => d.getChannelData(c));
    self.postMessage({ sampleRate: d.sampleRate, channels } satisfies Mp3WorkerAnswer, { transfer: channels.map((c) => c.buffer) });
  }, (err: unknown) => self.postMessage({ error: String((err as Error)?.message ?? err) } satisfies Mp3WorkerAnswer));
};
