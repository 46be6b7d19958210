// Runs the pitch engine (Signalsmith Stretch's WebAssembly, made by the package's own worklet
// processor) outside the audio thread, on a clock of our own: what it would play from a
// context time on is computed ahead, in large pieces, wherever this module runs (the pitch
// engine's worker, or a test in Node). The package's processor seeks at every audio block,
// copying a whole analysis block of input each time; here the input streams, and a seek
// happens only where the song jumps: half the work, and in tune at any piece size.

import { createPreEchoGuard, type SongPlace } from './preEchoGuard';

/** One stretch of the song's timeline: from context time `output` on, play from `input` at `rate`. */
export interface Segment {
  output: number;
  input: number;
  rate: number;
  semitones: number;
  active: boolean;
}

export interface EngineConfig { blockMs: number; intervalMs: number; splitComputation: boolean }

interface WasmModule {
  _reset(): void;
  _seek(samples: number, rate: number): void;
  _process(inputSamples: number, outputSamples: number): void;
  _setTransposeSemitones(semitones: number, tonality: number): void;
  exports?: { memory: WebAssembly.Memory };
  HEAP8?: Int8Array;
}
interface Processor {
  wasmReady: boolean;
  wasmModule: WasmModule | null;
  inputLatencySeconds: number;
  outputLatencySeconds: number;
  bufferLength: number;
  buffersIn: number[];
  buffersOut: number[];
  port: { onmessage: ((e: { data: unknown[] }) => void) | null; postMessage(m: unknown): void };
}
type ProcessorClass = new (options: object) => Processor;

export interface StretchRenderer {
  readonly sampleRate: number;
  readonly channels: number;
  /** How far ahead of a change's time the processor starts taking it in (seconds). */
  readonly latencySeconds: number;
  /** The analysis block's length (seconds). */
  readonly blockSeconds: number;
  /** Forgets all it holds of the sound so far, as a fresh processor would. */
  reset(): void;
  /** The timeline from now on (the first segment holds until the next one's time). */
  setTimeline(segments: readonly Segment[]): void;
  /** What the processor plays from context time `time` for `frames` frames, one array a channel. */
  render(time: number, frames: number): Float32Array[];
}

type Scope = typeof globalThis & { sampleRate?: number; currentTime?: number; AudioWorkletProcessor?: unknown; registerProcessor?: unknown };

const classes = new Map<string, Promise<ProcessorClass>>();

// The module registers its processor once, when it is first evaluated.
function processorClass(moduleUrl: string): Promise<ProcessorClass> {
  let loading = classes.get(moduleUrl);
  if (!loading) {
    const scope = globalThis as Scope;
    let registered: ProcessorClass | null = null;
    scope.AudioWorkletProcessor ??= class {
      port = { onmessage: null, postMessage: () => {} };
    };
    scope.registerProcessor = (_name: string, cls: ProcessorClass) => { registered = cls; };
    scope.sampleRate ??= 48000;
    scope.currentTime ??= 0;
    loading = import(/* @vite-ignore */ moduleUrl).then(() => {
      if (!registered) throw new Error('the pitch engine registered no processor');
      return registered;
    });
    classes.set(moduleUrl, loading);
    loading.catch(() => classes.delete(moduleUrl));
  }
  return loading;
}

const TONALITY_HZ = 8000;
// An engine starts in well under a second, even on a busy machine.
export const START_BOUND_MS = 10000;
// Where the timeline's input is further than this from where the stream is, the engine seeks.
const JUMP_SECONDS = 0.002;

export async function createStretchRenderer(moduleUrl: string, p: { sampleRate: number; config: EngineConfig; song: Float32Array[]; startBoundMs?: number; preEchoGuard?: boolean }): Promise<StretchRenderer> {
  const Cls = await processorClass(moduleUrl);
  const scope = globalThis as Scope;
  const { sampleRate, song } = p;
  const channels = song.length;
  const songFrames = song[0]?.length ?? 0;
  // The processor reads the rate when it is made and configured.
  scope.sampleRate = sampleRate;
  scope.currentTime = 0;
  const proc = new Cls({ numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [channels] });
  // The processor starts its engine on its own and says nothing when that fails: without a
  // bound a song or sound would wait for it, silent, for ever.
  const began = Date.now();
  const bound = p.startBoundMs ?? START_BOUND_MS;
  while (!proc.wasmReady) {
    if (Date.now() - began > bound) throw new Error(`the pitch engine did not start within ${bound / 1000} s`);
    await new Promise((r) => setTimeout(r, 1));
  }
  // Its remote methods answer once it is ready.
  await new Promise((r) => setTimeout(r, 0));
  scope.sampleRate = sampleRate;
  proc.port.onmessage?.({ data: [0, 'configure', p.config] });
  const wasm = proc.wasmModule!;
  const memory = () => (wasm.exports ? wasm.exports.memory.buffer : wasm.HEAP8!.buffer);
  const inLatency = proc.inputLatencySeconds;
  const outLatency = proc.outputLatencySeconds;
  const windowFrames = proc.bufferLength;

  const guard = p.preEchoGuard === false ? null : createPreEchoGuard(song, sampleRate);
  // The song's place heard at a piece's frame: the timeline's there.
  const placeIn = (time: number) => (frame: number): SongPlace => {
    const t = time + frame / sampleRate;
    const seg = segmentAt(t);
    return seg?.active ? { frame: inputAt(seg, t) * sampleRate, rate: seg.rate } : null;
  };

  let timeline: Segment[] = [];
  // The input fed so far ends here (frames, fractional), or null: the next piece seeks.
  let fedTo: number | null = null;
  let fedSegment: Segment | null = null;
  let semitones = NaN;

  const inputAt = (seg: Segment, time: number) => seg.input + (time - seg.output) * (seg.active ? seg.rate : 0);
  const segmentAt = (time: number) => {
    let seg = timeline[0];
    for (const s of timeline) if (s.output <= time) seg = s;
    return seg;
  };
  // Song frames [from, from + count) into the engine's input buffers; outside the song, silence.
  const feed = (from: number, count: number) => {
    const buffer = memory();
    for (let c = 0; c < channels; c++) {
      const into = new Float32Array(buffer, proc.buffersIn[c], count);
      const start = Math.max(0, Math.min(songFrames, from));
      const end = Math.max(0, Math.min(songFrames, from + count));
      into.fill(0);
      if (end > start) into.set(song[c].subarray(start, end), start - from);
    }
  };
  const output = (frames: number) => {
    const buffer = memory();
    return Array.from({ length: channels }, (_, c) => new Float32Array(buffer, proc.buffersOut[c], frames).slice());
  };

  return {
    sampleRate,
    channels,
    latencySeconds: outLatency,
    blockSeconds: p.config.blockMs / 1000,
    reset: () => {
      wasm._reset();
      guard?.reset();
      fedTo = null;
      fedSegment = null;
      semitones = NaN;
    },
    setTimeline: (segments) => {
      timeline = [...segments];
    },
    render: (time, frames) => {
      if (frames > windowFrames) throw new Error(`a piece of ${frames} frames is longer than the engine's buffers`);
      // As the package's processor does: the sound heard at a time is the timeline's there,
      // so the input taken in leads by the engine's latencies.
      const seg = segmentAt(time + outLatency);
      if (!seg?.active) {
        fedTo = null;
        fedSegment = null;
        return Array.from({ length: channels }, () => new Float32Array(frames));
      }
      if (seg.semitones !== semitones) {
        semitones = seg.semitones;
        wasm._setTransposeSemitones(semitones, TONALITY_HZ / sampleRate);
      }
      const end = (inputAt(seg, time + frames / sampleRate + outLatency) + inLatency) * sampleRate;
      // A new segment that does not go on from where the input stands is a jump.
      if (fedTo !== null && fedSegment !== seg && fedSegment) {
        const there = inputAt(fedSegment, seg.output);
        if (Math.abs(there - seg.input) > JUMP_SECONDS) fedTo = null;
      }
      const count = fedTo === null ? 0 : Math.round(end) - Math.round(fedTo);
      if (fedTo === null || count < 0 || count > windowFrames) {
        // Seek: the engine takes a whole block of input ending where it is to be.
        feed(Math.round(end) - windowFrames, windowFrames);
        wasm._seek(windowFrames, seg.rate);
        guard?.reset();
        wasm._process(0, frames);
      } else {
        feed(Math.round(fedTo), count);
        wasm._process(count, frames);
      }
      fedTo = end;
      fedSegment = seg;
      const piece = output(frames);
      guard?.apply(piece, placeIn(time));
      return piece;
    },
  };
}
