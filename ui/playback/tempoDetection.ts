// Tempo from the bass pulse: band 100-150 Hz, loudest half-second peaks, and the beat period
// that explains the intervals between nearby peaks as whole numbers of beats.
// The numeric core (tempoEstimate.ts) works on plain sample arrays; here the song is read and
// decoded, an MP3 measured wholly in a worker, a plain WAV read a block at a time.

import { decodeOffline, isMp3Bytes, leadingPart, measureMp3Apart, pcmWavTempo, readSongStart } from './decoding';
import type { DecodedAudio } from './decodedAudio';
import { analysisLength, BAND_HIGH_HZ, BAND_LOW_HZ, estimateBpm, FILTER_Q_DB, MAX_ANALYSIS_SECONDS, renderBassBand } from './tempoEstimate';

export type { DecodedAudio } from './decodedAudio';
export * from './tempoEstimate';

export const ANALYZE_ERROR_MESSAGE = '[Auto BPM Sync Engine] Error analyzing audio file BPM:';

export interface TempoAnalysisDeps {
  readFile: (path: string) => Promise<Uint8Array>;
  decode: (bytes: ArrayBuffer) => Promise<DecodedAudio>;
  // The band-limited mono signal of at most the first 120 s, at the decoded rate.
  render: (decoded: DecodedAudio) => Promise<Float32Array>;
  logError: (message: string, error: unknown) => void;
  // The whole measure of an MP3 away from the page (a worker's decode and analysis); where it
  // fails, the page decodes (by the web view) and analyses the song itself.
  measureMp3?: (bytes: ArrayBuffer) => Promise<number | null>;
}

// --- Web Audio adapter (the benchmark's comparison) ---

export async function renderWithOfflineContext(decoded: DecodedAudio): Promise<Float32Array> {
  const r = decoded.sampleRate;
  const n = analysisLength(decoded.length, r);
  if (n === 0) return new Float32Array(0);
  const context = new OfflineAudioContext(1, n, r);
  const source = context.createBufferSource();
  source.buffer = decoded as AudioBuffer;
  const lowpass = context.createBiquadFilter();
  lowpass.type = 'lowpass';
  lowpass.frequency.value = BAND_HIGH_HZ;
  lowpass.Q.value = FILTER_Q_DB;
  const highpass = context.createBiquadFilter();
  highpass.type = 'highpass';
  highpass.frequency.value = BAND_LOW_HZ;
  highpass.Q.value = FILTER_Q_DB;
  source.connect(lowpass);
  lowpass.connect(highpass);
  highpass.connect(context.destination);
  source.start(0);
  const rendered = await context.startRendering();
  return rendered.getChannelData(0);
}

// The band in plain code, not through an offline context: the window's web view kept part of
// every context rendered (each new song of a long auto-play set measured its tempo, and the
// web process grew by 8 to 13 MB a song, for hours). The filters are the same.
export async function renderInPlainCode(decoded: DecodedAudio): Promise<Float32Array> {
  return renderBassBand(Array.from({ length: decoded.numberOfChannels }, (_, c) => decoded.getChannelData(c)), decoded.sampleRate);
}

export const defaultTempoAnalysisDeps: TempoAnalysisDeps = {
  readFile: (path) => readSongStart(path, MAX_ANALYSIS_SECONDS + 1),
  decode: decodeOffline,
  render: renderInPlainCode,
  logError: (message, error) => console.error(message, error),
  measureMp3: measureMp3Apart,
};

// A worker or a decoder detaches what it gets, so each gets a copy of its own, one at a time.
function ownCopy(bytes: Uint8Array): ArrayBuffer {
  const own = new Uint8Array(bytes.byteLength);
  own.set(bytes);
  return own.buffer;
}

// Never rejects: any failure is logged and answered with null.
export async function analyzeBpm(path: string, deps: Partial<TempoAnalysisDeps> = {}): Promise<number | null> {
  const d: TempoAnalysisDeps = { ...defaultTempoAnalysisDeps, ...deps };
  try {
    // Only the start is analysed, so only the start is decoded (where the format allows a cut).
    const bytes = leadingPart(await d.readFile(path), MAX_ANALYSIS_SECONDS + 1);
    if (d.measureMp3 && isMp3Bytes(bytes)) {
      try {
        return await d.measureMp3(ownCopy(bytes));
      } catch {
        // The page measures it then.
      }
    }
    const pcm = pcmWavTempo(bytes);
    if (pcm !== undefined) return pcm;
    const decoded = await d.decode(ownCopy(bytes));
    const signal = await d.render(decoded);
    return estimateBpm(signal, decoded.sampleRate);
  } catch (error) {
    try {
      d.logError(ANALYZE_ERROR_MESSAGE, error);
    } catch {
      // A broken logger must not turn into a failure of the analysis.
    }
    return null;
  }
}

// Stored form: three decimals, ties upward on the exact value (toFixed rounds that way).
export function formatBpm(bpm: number): string | undefined {
  return Number.isFinite(bpm) ? bpm.toFixed(3) : undefined;
}
