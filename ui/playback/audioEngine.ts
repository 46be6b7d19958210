// The real backend of the audio adapter: one audio context and Signalsmith Stretch engines.
// Each engine's processor runs in the pitch engine's worker, a few seconds ahead of the audio
// clock (stretchWorker.ts); its sound comes back in pieces that are scheduled here on the
// context, so the audio thread only plays samples. The engine's file is emitted as a
// same-origin asset, which the worker imports (the page policy allows 'wasm-unsafe-eval').
import stretchModuleUrl from 'signalsmith-stretch?url';

import type { AudioBackend, StretchEngine } from './audioLib';
import type { FromWorker, ToWorker } from './stretchProtocol';
import type { EngineConfig, Segment } from './stretchRenderer';

// Long analysis blocks with a fine step keep low notes in tune: under a cent from 55 Hz up,
// where the engine's default (120 ms, 30 ms) is 20 cents off and 400 ms blocks 1.4 cents.
// The price: the sound fades in over about half a second around each start or seek, and
// a click smears up to 0.2 s ahead at about -52 dB. Rendered ahead of time, the computation
// need not be spread over the audio blocks. The benchmark reads this line.
export const ENGINE_CONFIG: EngineConfig = { blockMs: 800, intervalMs: 40, splitComputation: false };

// A change of pitch or speed while the song sounds: the sound before and after it cross over
// this long, from when the new sound is ready.
const HAND_OVER_SECONDS = 0.1;
// A stop (a pause, a song's end) fades out this long.
const STOP_SECONDS = 0.05;
// A piece that comes late starts this far after the audio clock, its late part left out.
const LATE_MARGIN_SECONDS = 0.01;
// How often the worker gets a fresh reading of the audio clock while it sends sound (seconds).
const CLOCK_SECONDS = 0.5;
// Sound past the song's end: the processor's latency and its last block.
const TAIL_SECONDS = 2;

let engineFaults = 0;
/** How many engines have stopped on an error in their processor. */
export const stoppedEngines = (): number => engineFaults;
// The pieces that came back from the worker: how many, how many too late to be heard at all,
// and the loudest sample of the last one played (a silent output then tells a clock reckoned
// wrong from a sound that was silent when rendered). The peak is read only when asked.
const pieces = { came: 0, tooLate: 0, lastPlayed: null as Float32Array | null };
export const pieceCounts = () => ({
  came: pieces.came, tooLate: pieces.tooLate,
  lastPeak: (pieces.lastPlayed ?? new Float32Array(0)).reduce((peak: number, x: number) => Math.max(peak, Math.abs(x)), 0),
});

let worker: Worker | null = null;
const listeners = new Map<number, (m: FromWorker) => void>();
let nextId = 1;
const moduleUrl = () => new URL(stretchModuleUrl, location.href).href;

function engineWorker(): Worker {
  if (!worker) {
    const w = new Worker(new URL('./stretchWorker.ts', import.meta.url), { type: 'module' });
    w.onmessage = (e: MessageEvent<FromWorker>) => listeners.get(e.data.id)?.(e.data);
    // A worker that cannot start fails every engine waiting on it; the next one tries anew.
    w.onerror = (e) => {
      e.preventDefault?.();
      const message = e.message || 'the pitch engine could not start';
      for (const [id, listen] of [...listeners]) listen({ type: 'fault', id, message });
      if (worker === w) worker = null;
      w.terminate();
    };
    worker = w;
  }
  return worker;
}

const clockOf = (context: BaseAudioContext) => ({ context: context.currentTime, wallMs: performance.timeOrigin + performance.now() });
const send = (m: ToWorker, transfer: Transferable[] = []) => engineWorker().postMessage(m, transfer);

function request<T extends FromWorker['type']>(m: Extract<ToWorker, { id: number }>, transfer: Transferable[], answer: T): Promise<Extract<FromWorker, { type: T }>> {
  return new Promise((resolve, reject) => {
    listeners.set(m.id, (r) => {
      if (r.type === answer) resolve(r as Extract<FromWorker, { type: T }>);
      else if (r.type === 'fault') reject(new Error(r.message));
    });
    try {
      send(m, transfer);
    } catch (e) {
      reject(e);
    }
  });
}

const songChannels = (buffer: AudioBuffer) => Array.from({ length: Math.max(1, Math.min(2, buffer.numberOfChannels)) }, (_, c) => buffer.getChannelData(c).slice());

/** The engine's whole output for one shift from the song's start, at once (checks and benchmarks). */
export async function renderTransposed(buffer: AudioBuffer, p: { semitones: number; rate: number; seconds: number; config?: EngineConfig }) {
  const id = nextId++;
  const song = songChannels(buffer);
  try {
    const r = await request({ type: 'render', id, moduleUrl: moduleUrl(), sampleRate: buffer.sampleRate, config: p.config ?? ENGINE_CONFIG, song,
      rate: p.rate, semitones: p.semitones, seconds: p.seconds }, song.map((s) => s.buffer), 'rendered');
    return { samples: r.samples, ms: r.ms };
  } finally {
    listeners.delete(id);
  }
}

// The sound of one timeline: its pieces play through a gain of their own, so that a new
// timeline can cross over from the one before.
interface Layer { gen: number; from: number; gain: GainNode; sources: Set<AudioBufferSourceNode>; timeline: Segment[]; sounding: boolean; retired: boolean }

/** An engine holding the whole song, connected to nothing yet. */
export async function createStretchEngine(context: BaseAudioContext, buffer: AudioBuffer): Promise<StretchEngine> {
  const id = nextId++;
  const song = songChannels(buffer);
  const channels = song.length;
  // Pieces at the song's own rate: the context plays them at its own.
  const { sampleRate } = buffer;
  await request({ type: 'load', id, moduleUrl: moduleUrl(), sampleRate, config: ENGINE_CONFIG, song }, song.map((s) => s.buffer), 'loaded')
    .catch((e: unknown) => { listeners.delete(id); throw e; });
  const duration = buffer.duration;
  const node = context.createGain();
  const layers: Layer[] = [];
  let clockSentAt = -Infinity;
  let gen = 0;
  let current: Layer | null = null;
  let released = false;

  const retire = (layer: Layer, at: number, seconds: number) => {
    if (layer.retired) return;
    layer.retired = true;
    const g = layer.gain.gain;
    if (g.cancelAndHoldAtTime) g.cancelAndHoldAtTime(at);
    else { g.cancelScheduledValues(at); g.setValueAtTime(g.value, at); }
    g.linearRampToValueAtTime(0, at + seconds);
    for (const s of layer.sources) s.stop(at + seconds);
    if (!layer.sources.size) drop(layer);
  };
  const drop = (layer: Layer) => {
    layer.gain.disconnect();
    const i = layers.indexOf(layer);
    if (i >= 0) layers.splice(i, 1);
  };
  const stopAll = (at: number) => {
    gen += 1;
    current = null;
    for (const layer of [...layers]) retire(layer, at, STOP_SECONDS);
  };

  // The worker reckons the audio clock from the page's reading; a fresh one now and then keeps it close.
  const sendClock = (now = false) => {
    if (!now && context.currentTime - clockSentAt <= CLOCK_SECONDS) return;
    clockSentAt = context.currentTime;
    send({ type: 'clock', clock: clockOf(context) });
  };
  const onPiece = (m: Extract<FromWorker, { type: 'piece' }>) => {
    const layer = current;
    if (released || !layer || m.gen !== layer.gen) return;
    const earliest = context.currentTime + LATE_MARGIN_SECONDS;
    const late = Math.max(0, earliest - m.time);
    pieces.came += 1;
    // A piece too late to be heard at all is neither copied nor scheduled.
    if (late >= m.samples[0].length / sampleRate) {
      // A worker that reckons the clock behind sends every piece too late: it is told at once.
      // (What leads into a start comes before the start's time, and is late by design.)
      pieces.tooLate += 1;
      if (m.time >= layer.from) sendClock(true);
      return;
    }
    pieces.lastPlayed = m.samples[0];
    const piece = context.createBuffer(channels, m.samples[0].length, sampleRate);
    m.samples.forEach((s, c) => piece.copyToChannel(s as Float32Array<ArrayBuffer>, c));
    const source = context.createBufferSource();
    source.buffer = piece;
    source.connect(layer.gain);
    source.start(m.time + late, late);
    layer.sources.add(source);
    source.onended = () => {
      layer.sources.delete(source);
      if (layer.retired && !layer.sources.size) drop(layer);
    };
    if (!layer.sounding) {
      // The first piece: what sounded before gives way to it.
      layer.sounding = true;
      const at = m.time + late;
      const before = layers.filter((l) => l !== layer && !l.retired && l.sounding);
      if (before.length) {
        layer.gain.gain.setValueAtTime(0, at);
        layer.gain.gain.linearRampToValueAtTime(1, at + HAND_OVER_SECONDS);
      }
      for (const l of before) retire(l, at, HAND_OVER_SECONDS);
    }
    sendClock();
  };
  listeners.set(id, (m) => {
    if (m.type === 'piece') onPiece(m);
    else if (m.type === 'fault') {
      engineFaults += 1;
      console.error('The pitch engine stopped:', m.message);
    }
  });

  const stopAt = (t: number) => {
    if (released) return;
    stopAll(Math.max(context.currentTime, t));
    send({ type: 'stop', id });
  };

  return {
    node,
    durationSeconds: duration,
    schedule: (s) => {
      if (released) return;
      if (!s.active) return stopAt(s.outputTime);
      const change: Segment = { output: s.outputTime, input: s.input, rate: s.rate, semitones: s.semitones, active: true };
      // What plays up to the change is rendered before it, so the processor goes over as it does in one run.
      const before = current?.timeline.filter((seg) => seg.output < change.output).at(-1);
      const timeline = before?.active ? [before, change] : [change];
      gen += 1;
      // A timeline that never sounded (changes in quick succession) is dropped for this one.
      for (const l of [...layers]) if (!l.sounding) drop(l);
      const gain = context.createGain();
      gain.connect(node);
      current = { gen, from: change.output, gain, sources: new Set(), timeline, sounding: false, retired: false };
      layers.push(current);
      const until = change.output + Math.max(0, duration - change.input) / change.rate + TAIL_SECONDS;
      send({ type: 'play', id, gen, timeline, until, clock: clockOf(context) });
    },
    stopAt,
    release: () => {
      if (released) return;
      released = true;
      stopAll(context.currentTime);
      listeners.delete(id);
      send({ type: 'release', id });
    },
  };
}

export function createDefaultBackend(): AudioBackend {
  let context: AudioContext | null = null;
  const get = () => (context ??= new AudioContext());
  const decode = async (url: string) => {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot read the song (${response.status})`);
    return get().decodeAudioData(await response.arrayBuffer());
  };
  return {
    context: get,
    loadEngine: async (source) => createStretchEngine(get(), typeof source === 'string' ? await decode(source) : source),
    decode,
  };
}
