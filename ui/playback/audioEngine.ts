// The real backend of the audio adapter: one audio context and Signalsmith Stretch nodes.
// The engine's file is emitted as a same-origin asset and serves twice: imported here for
// its node factory, and loaded by the audio worklet, where it registers its processor and
// compiles its WebAssembly (the page policy allows 'wasm-unsafe-eval' for that).
import stretchModuleUrl from 'signalsmith-stretch?url';

import type { AudioBackend, StretchEngine } from './audioLib';

interface StretchNode extends AudioWorkletNode {
  configure(config: typeof ENGINE_CONFIG): Promise<void>;
  schedule(change: Record<string, number | boolean>): Promise<unknown>;
  addBuffers(channels: Float32Array[], transfer?: Transferable[]): Promise<number>;
  dropBuffers(): Promise<unknown>;
}
type StretchFactory = ((context: BaseAudioContext, options?: AudioWorkletNodeOptions) => Promise<StretchNode>) & { moduleUrl?: string };

// Long analysis blocks with a fine step keep low notes in tune: under a cent from 55 Hz up,
// where the engine's default (120 ms, 30 ms) is 20 cents off and 400 ms blocks 1.4 cents.
// The price: the sound fades in over about half a second around each start or seek, and
// a click smears up to 0.2 s ahead at about -52 dB. The computation is spread over the audio
// blocks so the audio thread has no peaks. The benchmark reads this line.
export const ENGINE_CONFIG = { blockMs: 800, intervalMs: 40, splitComputation: true };

let factory: Promise<StretchFactory> | null = null;
function stretchFactory(): Promise<StretchFactory> {
  factory ??= import(/* @vite-ignore */ stretchModuleUrl).then((m: { default: StretchFactory }) => {
    // The worklet loads the same file by address instead of a blob the page policy would have to allow.
    m.default.moduleUrl = stretchModuleUrl;
    return m.default;
  });
  factory.catch(() => { factory = null; });
  return factory;
}

let engineFaults = 0;
/** How many engines have stopped on an error in their processor. */
export const stoppedEngines = (): number => engineFaults;

/** A stretch node holding the whole song, connected to nothing yet. */
export async function createStretchEngine(context: BaseAudioContext, buffer: AudioBuffer): Promise<StretchEngine> {
  const create = await stretchFactory();
  const channels = Math.max(1, Math.min(2, buffer.numberOfChannels));
  const node = await create(context, { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [channels] });
  // A processor that throws is silent from then on: said, so a silent song can be told apart.
  node.addEventListener('processorerror', (e) => {
    engineFaults += 1;
    console.error('The pitch engine stopped:', (e as ErrorEvent).message || e);
  });
  await node.configure(ENGINE_CONFIG);
  const samples = Array.from({ length: channels }, (_, c) => buffer.getChannelData(c).slice());
  await node.addBuffers(samples, samples.map((s) => s.buffer));
  return {
    node,
    durationSeconds: buffer.duration,
    schedule: (s) => {
      void node.schedule({ output: s.outputTime, input: s.input, rate: s.rate, semitones: s.semitones, active: s.active });
    },
    stopAt: (t) => { void node.schedule({ output: t, active: false }); },
    release: () => { void node.dropBuffers(); },
  };
}

export function createDefaultBackend(): AudioBackend {
  let context: AudioContext | null = null;
  const get = () => (context ??= new AudioContext());
  return {
    context: get,
    loadEngine: async (source) => {
      const c = get();
      let buffer: AudioBuffer;
      if (typeof source === 'string') {
        const response = await fetch(source);
        if (!response.ok) throw new Error(`cannot read the song (${response.status})`);
        buffer = await c.decodeAudioData(await response.arrayBuffer());
      } else {
        buffer = source;
      }
      return createStretchEngine(c, buffer);
    },
  };
}
