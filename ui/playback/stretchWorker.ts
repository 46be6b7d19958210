// The pitch engine's worker: renders each song's transposed sound a few seconds ahead of the
// audio clock and posts it in pieces, which the page schedules on its audio context. The audio
// thread then only plays samples, so a busy machine delays this work instead of silencing it.
import { createStretchRenderer, type Segment, type StretchRenderer } from './stretchRenderer';
import type { FromWorker, ToWorker } from './stretchProtocol';

// Frames a piece: large pieces cost the processor less per second of sound.
export const PIECE_FRAMES = 8192;
// Seconds rendered ahead of the audio clock.
export const AHEAD_SECONDS = 2;

interface Plan {
  gen: number;
  // The context time of the next piece, and the earliest time worth sending.
  next: number;
  from: number;
  until: number;
}

interface Song { renderer: StretchRenderer; plan: Plan | null; timer: ReturnType<typeof setTimeout> | null }

const songs = new Map<number, Song>();
// The audio clock, as the page last read it: context seconds at a wall-clock millisecond.
let clock = { context: 0, wallMs: 0 };
const wallMs = () => performance.timeOrigin + performance.now();
const contextNow = () => clock.context + (wallMs() - clock.wallMs) / 1000;

const post = (m: FromWorker, transfer: Transferable[] = []) => (self as unknown as Worker).postMessage(m, transfer);
// Why an engine failed to start, as far as anything said it: the processor's start rejects
// unheard, so the last rejection nobody handled goes with the next fault.
let unhandled: string | null = null;
self.addEventListener('unhandledrejection', (e: PromiseRejectionEvent) => { unhandled = String((e.reason as Error)?.message ?? e.reason); });
const fault = (id: number, e: unknown) => {
  const message = String((e as Error)?.message ?? e);
  post({ type: 'fault', id, message: unhandled ? `${message} (before it: ${unhandled})` : message });
  unhandled = null;
};
// Nothing more is rendered for the song until it is played again.
const halt = (song: Song | undefined) => {
  if (!song) return;
  if (song.timer !== null) clearTimeout(song.timer);
  song.timer = null;
  song.plan = null;
};

// Work done in one go before the worker looks at its messages again (ms).
const SLICE_MS = 8;

function pump(id: number) {
  const song = songs.get(id);
  if (!song) return;
  song.timer = null;
  const { plan, renderer } = song;
  if (!plan) return;
  const piece = PIECE_FRAMES / renderer.sampleRate;
  const began = performance.now();
  while (plan.next < plan.until) {
    const wait = plan.next - (contextNow() + AHEAD_SECONDS);
    if (wait > 0) {
      song.timer = setTimeout(() => pump(id), wait * 1000);
      return;
    }
    try {
      const samples = renderer.render(plan.next, PIECE_FRAMES);
      // What plays before the change is rendered only to lead the processor into it.
      if (plan.next + piece > plan.from) post({ type: 'piece', id, gen: plan.gen, time: plan.next, samples }, samples.map((s) => s.buffer));
    } catch (e) {
      song.plan = null;
      fault(id, e);
      return;
    }
    plan.next += piece;
    // A change waiting in the queue is taken before the next slice.
    if (performance.now() - began > SLICE_MS) {
      song.timer = setTimeout(() => pump(id), 0);
      return;
    }
  }
}

function play(id: number, gen: number, timeline: Segment[], until: number) {
  const song = songs.get(id);
  if (!song) return;
  if (song.timer !== null) clearTimeout(song.timer);
  const { renderer } = song;
  const change = timeline[timeline.length - 1];
  // A fresh processor taking the change in as it would have, had it come in time: from its
  // latency before the change, after a block of what played before it.
  renderer.reset();
  renderer.setTimeline(timeline);
  const warm = timeline.length > 1 && timeline[0].active ? renderer.blockSeconds : 0;
  const start = change.output - renderer.latencySeconds - warm - PIECE_FRAMES / renderer.sampleRate;
  song.plan = { gen, next: start, from: change.output - renderer.latencySeconds, until };
  pump(id);
}

async function render(m: Extract<ToWorker, { type: 'render' }>): Promise<FromWorker> {
  const renderer = await createStretchRenderer(m.moduleUrl, { sampleRate: m.sampleRate, config: m.config, song: m.song, preEchoGuard: m.preEchoGuard });
  renderer.setTimeline([{ output: 0, input: 0, rate: m.rate, semitones: m.semitones, active: true }]);
  const frames = Math.ceil(m.seconds * m.sampleRate);
  const out = Array.from({ length: renderer.channels }, () => new Float32Array(frames));
  const t0 = performance.now();
  for (let at = 0; at < frames; at += PIECE_FRAMES) {
    const piece = renderer.render(at / m.sampleRate, PIECE_FRAMES);
    out.forEach((c, k) => c.set(piece[k].subarray(0, Math.min(PIECE_FRAMES, frames - at)), at));
  }
  return { type: 'rendered', id: m.id, samples: out, ms: performance.now() - t0 };
}

self.onmessage = (e: MessageEvent<ToWorker>) => {
  const m = e.data;
  switch (m.type) {
    case 'load':
      createStretchRenderer(m.moduleUrl, { sampleRate: m.sampleRate, config: m.config, song: m.song }).then((renderer) => {
        songs.set(m.id, { renderer, plan: null, timer: null });
        post({ type: 'loaded', id: m.id });
      }, (err: unknown) => fault(m.id, err));
      break;
    case 'play':
      clock = m.clock;
      play(m.id, m.gen, m.timeline, m.until);
      break;
    case 'stop':
      halt(songs.get(m.id));
      break;
    case 'clock':
      clock = m.clock;
      // A clock read later than the plan's may let a waiting song go on sooner.
      for (const [id, song] of songs) if (song.plan && song.timer !== null) { clearTimeout(song.timer); pump(id); }
      break;
    case 'release':
      halt(songs.get(m.id));
      songs.delete(m.id);
      break;
    case 'render':
      render(m).then((r) => post(r, r.type === 'rendered' ? r.samples.map((s) => s.buffer) : []), (err: unknown) => fault(m.id, err));
      break;
  }
};
