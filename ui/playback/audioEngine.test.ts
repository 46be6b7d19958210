// The engine's side of the worker: pieces scheduled on the context, and the audio clock the
// worker reckons from kept close to the context's.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { FromWorker, ToWorker } from './stretchProtocol';

const sent: ToWorker[] = [];
let toPage: ((e: { data: FromWorker }) => void) | null = null;

class FakeWorker {
  onmessage: ((e: { data: FromWorker }) => void) | null = null;
  onerror: unknown = null;
  constructor() {
    queueMicrotask(() => { toPage = (e) => this.onmessage?.(e); });
  }
  postMessage(m: ToWorker) {
    sent.push(m);
    // Every song loads at once.
    if (m.type === 'load') queueMicrotask(() => toPage?.({ data: { type: 'loaded', id: m.id } }));
  }
  terminate() {}
}

const started: { at: number; offset: number }[] = [];
function fakeContext() {
  const param = () => ({ value: 1, setValueAtTime() {}, linearRampToValueAtTime() {}, cancelScheduledValues() {}, cancelAndHoldAtTime() {} });
  return {
    currentTime: 10,
    sampleRate: 44100,
    createGain: () => ({ gain: param(), connect() {}, disconnect() {} }),
    createBuffer: (_channels: number, length: number, rate: number) => ({ duration: length / rate, copyToChannel() {} }),
    createBufferSource: () => ({
      buffer: null, onended: null, connect() {},
      start(at: number, offset: number) { started.push({ at, offset }); },
      stop() {},
    }),
  };
}

const buffer = { sampleRate: 44100, numberOfChannels: 1, duration: 30, getChannelData: () => new Float32Array(16) };
const piece = (id: number, gen: number, time: number): FromWorker => ({ type: 'piece', id, gen, time, samples: [new Float32Array(2048).fill(0.5)] });

describe('the pitch engine on the page', () => {
  beforeEach(() => {
    vi.stubGlobal('Worker', FakeWorker);
    if (typeof location === 'undefined') vi.stubGlobal('location', { href: 'http://127.0.0.1/' });
    sent.length = 0;
    started.length = 0;
  });
  afterEach(() => { vi.unstubAllGlobals(); });

  it('tells the worker the clock at once when a piece came too late to be heard, and plays the next on time', async () => {
    const { createStretchEngine, pieceCounts } = await import('./audioEngine');
    const context = fakeContext();
    const engine = await createStretchEngine(context as unknown as BaseAudioContext, buffer as unknown as AudioBuffer);
    engine.schedule({ outputTime: 10, input: 0, rate: 1, semitones: 1, active: true });
    const play = sent.find((m) => m.type === 'play') as Extract<ToWorker, { type: 'play' }>;
    expect(play.clock.context).toBe(10);
    const clocks = () => sent.filter((m) => m.type === 'clock').length;

    // What leads into the start is late by design: no word for it.
    context.currentTime = 10.2;
    toPage!({ data: piece(play.id, play.gen, 9.6) });
    expect(clocks()).toBe(0);

    // The context ran on 3 s past what the worker reckons: its piece for 10.0 s is gone.
    context.currentTime = 13;
    const before = { ...pieceCounts() };
    toPage!({ data: piece(play.id, play.gen, 10) });
    expect(started).toEqual([]);
    expect(pieceCounts().tooLate).toBe(before.tooLate + 1);
    expect(clocks()).toBe(1);
    const clock = sent.filter((m) => m.type === 'clock').at(-1) as Extract<ToWorker, { type: 'clock' }>;
    expect(clock.clock.context).toBe(13);

    // Another late one within the same half second is told again: the first word may be lost in a busy worker.
    toPage!({ data: piece(play.id, play.gen, 10.05) });
    expect(clocks()).toBe(2);

    // One on time plays where it belongs, and needs no word.
    toPage!({ data: piece(play.id, play.gen, 14) });
    expect(started).toEqual([{ at: 14, offset: 0 }]);
    expect(clocks()).toBe(2);
    expect(pieceCounts().lastPeak).toBe(0.5);
    engine.release();
  });
});
