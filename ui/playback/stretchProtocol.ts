// The messages between the page and the pitch engine's worker.
import type { EngineConfig, Segment } from './stretchRenderer';

type Clock = { context: number; wallMs: number };

export type ToWorker =
  | { type: 'load'; id: number; moduleUrl: string; sampleRate: number; config: EngineConfig; song: Float32Array[] }
  // From the last segment's time on, the timeline replaces what was rendered; `until` is the
  // context time after which nothing more sounds.
  | { type: 'play'; id: number; gen: number; timeline: Segment[]; until: number; clock: Clock }
  | { type: 'stop'; id: number }
  | { type: 'clock'; clock: Clock }
  | { type: 'release'; id: number }
  // The whole output of one segment from its start, at once (checks and benchmarks).
  | { type: 'render'; id: number; moduleUrl: string; sampleRate: number; config: EngineConfig; song: Float32Array[];
    rate: number; semitones: number; seconds: number; preEchoGuard?: boolean };

export type FromWorker =
  | { type: 'loaded'; id: number }
  | { type: 'piece'; id: number; gen: number; time: number; samples: Float32Array[] }
  | { type: 'rendered'; id: number; samples: Float32Array[]; ms: number }
  | { type: 'fault'; id: number; message: string };
