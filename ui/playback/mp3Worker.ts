// Decodes one MP3 and measures its tempo, handing back only that, so the song's samples never
// reach the page; the page ends the worker then.
import { measureMp3Tempo } from './mp3Decoding';

export type Mp3WorkerAnswer = { bpm: number | null } | { error: string };

self.onmessage = (e: MessageEvent<ArrayBuffer>) => {
  measureMp3Tempo(new Uint8Array(e.data))
    .then((bpm) => self.postMessage({ bpm } satisfies Mp3WorkerAnswer))
    .catch((err: unknown) => self.postMessage({ error: String((err as Error)?.message ?? err) } satisfies Mp3WorkerAnswer));
};
