// Measuring songs in the real window: tempo detection on each given file, as a song's load
// starts it, and the volume adjuster's ANALYSE over a folder, pressed as a user does, timed
// from the press to the button's check mark, with the levels the rows show.
import { openSong, readFile } from '../../platform/host';
import { decodeOffline, isMp3Bytes, leadingPart, measureMp3Apart, pcmWavTempo, readSongStart } from '../../playback/decoding';
import { analyzeBpm, estimateBpm, MAX_ANALYSIS_SECONDS, renderInPlainCode, renderWithOfflineContext } from '../../playback/tempoDetection';
import { waitFor } from './chooseTiming';
import { chooseSongsRoot, press } from './costDriver';

export interface AnalysisRequest {
  mode: 'analysis';
  songs: string;
  folder: string;
  tempoFiles: string[];
  // Files read whole, over the channel and from their address on the media server.
  largeFiles?: string[];
  largeOnly?: boolean;
}

export interface LargeRead { path: string; bytes: number; channelMs: number[]; addressMs: number[] }

export interface AnalysisResult {
  tempo: { path: string; ms: number; bpm: number | null }[];
  // Where the time of one analysis goes, step by step, for each file.
  steps: Record<string, Record<string, number>>;
  adjusterMs: number;
  levels: Record<string, string>;
  large: LargeRead[];
}

// Each file three times each way, the ways taking turns; the first read of all warms both paths.
async function readLarge(paths: string[]): Promise<LargeRead[]> {
  const out: LargeRead[] = [];
  for (const path of paths) {
    const address = await openSong(path);
    const viaAddress = async () => new Uint8Array(await (await fetch(address)).arrayBuffer()).length;
    await readFile(path);
    const read: LargeRead = { path, bytes: 0, channelMs: [], addressMs: [] };
    for (let i = 0; i < 3; i++) {
      let t = performance.now();
      read.bytes = (await readFile(path)).length;
      read.channelMs.push(performance.now() - t);
      t = performance.now();
      const n = await viaAddress();
      read.addressMs.push(performance.now() - t);
      if (n !== read.bytes) throw new Error(`${path}: ${n} bytes from the address, ${read.bytes} over the channel`);
    }
    out.push(read);
  }
  return out;
}

export async function runAnalysis(request: AnalysisRequest, answers: string[]): Promise<AnalysisResult> {
  const large = await readLarge(request.largeFiles ?? []);
  if (request.largeOnly) return { tempo: [], steps: {}, adjusterMs: NaN, levels: {}, large };
  const tempo: AnalysisResult['tempo'] = [];
  for (const path of request.tempoFiles) {
    const started = performance.now();
    const bpm = await analyzeBpm(path);
    tempo.push({ path, ms: performance.now() - started, bpm });
  }
  const steps: AnalysisResult['steps'] = {};
  for (const path of request.tempoFiles.slice(0, 4)) {
    const t: Record<string, number> = {};
    let at = performance.now();
    const lap = (name: string) => { const now = performance.now(); t[name] = now - at; at = now; };
    const bytes = leadingPart(await readSongStart(path, MAX_ANALYSIS_SECONDS + 1), MAX_ANALYSIS_SECONDS + 1);
    lap(`read (${(bytes.length / 1e6).toFixed(1)} MB)`);
    const own = new Uint8Array(bytes.length);
    own.set(bytes);
    lap('copy');
    // An MP3 as the program measures it: wholly in its worker (read, decode and analysis).
    if (isMp3Bytes(own)) {
      await measureMp3Apart(own.slice().buffer);
      lap('measure in the worker (decode and analysis)');
    }
    // A plain WAV as the program measures it: read and measured a block at a time in the page.
    if (pcmWavTempo(own) !== undefined) lap('measure a block at a time (a plain WAV)');
    // The page's way, for every other format and where the worker fails: the web view's
    // decoder, the band in plain code and the estimate; then the band through an offline
    // context, as it was rendered before.
    const decoded = await decodeOffline(own.buffer);
    lap('decode by the web view');
    const signal = await renderInPlainCode(decoded);
    lap('render');
    estimateBpm(signal, decoded.sampleRate);
    lap('estimate');
    await renderWithOfflineContext(decoded);
    lap('render through an offline context');
    steps[path] = t;
  }

  await chooseSongsRoot(answers, request.songs, request.folder);
  press('v');
  const analyse = await waitFor(() => document.querySelector<HTMLButtonElement>('.combined-adjuster-view .adjuster-analyse'));
  const started = performance.now();
  analyse.click();
  await waitFor(() => document.querySelector('.adjuster-analyse .bi-check-lg'), 1200000);
  const adjusterMs = performance.now() - started;
  const levels: Record<string, string> = {};
  for (const row of document.querySelectorAll<HTMLElement>('.combined-adjuster-view [data-item-path]'))
    levels[row.dataset.itemPath ?? ''] = row.querySelector('.volume-adjuster-db-info')?.textContent ?? '';
  return { tempo, steps, adjusterMs, levels, large };
}
