// Decodes one MP3 and measures its tempo, handing back only that, so the song's samples never
// reach the page; the page ends the worker then.
import { decodeMp3 } from './mp3Decoding';
import { analyzeBpmFromChannels } from './tempoEstimate';

export type Mp3WorkerAnswer = { bpm: number | null } | { error: string };

self.onmessage = (e: MessageEvent<ArrayBuffer>) => {
  decodeMp3(new Uint8Array(e.data)).then((d) => {
    const channels = Array.from({ length: d.numberOfChannels }, (_, c) => d.getChannelData(c));
    self.postMessage({ bpm: analyzeBpmFromChannels(channels, d.sampleRate) } satisfies Mp3WorkerAnswer);
  }).catch((err: unknown) => self.postMessage({ error: String((err as Error)?.message ?? err) } satisfies Mp3WorkerAnswer));
};
