// The audio adapter's contract with its engine: chain, level and filters, the transport
// as the song's clock, what the engine is told at each start, seek, pause, speed and
// shift, and the decoded songs it keeps and releases. The engine and the context are fakes.
import { describe, expect, it, vi } from 'vitest';

import { createAudioLibrary, gainToDb, START_LEAD_SECONDS, type AudioBackend, type StretchEngine } from './audioLib';
import { IDLE_SUSPEND_MS } from './pageAudioGraph';

class FakeParam {
  value: number;
  events: [string, number, number][] = [];
  constructor(v: number) { this.value = v; }
  cancelScheduledValues(t: number) { this.events.push(['cancel', 0, t]); }
  setValueAtTime(v: number, t: number) { this.events.push(['set', v, t]); }
  linearRampToValueAtTime(v: number, t: number) { this.events.push(['ramp', v, t]); this.value = v; }
}
class FakeNode {
  outputs = new Set<FakeNode>();
  constructor(readonly kind: string) {}
  connect(n: FakeNode) { this.outputs.add(n); return n; }
  disconnect() { this.outputs.clear(); }
}
class FakeGain extends FakeNode { gain = new FakeParam(1); constructor() { super('gain'); } }
class FakeFilter extends FakeNode {
  type = ''; frequency = new FakeParam(350); Q = new FakeParam(1); gain = new FakeParam(0);
  constructor() { super('filter'); }
}

function setup(opts: { failFirst?: boolean } = {}) {
  const context = {
    currentTime: 0, state: 'running', destination: new FakeNode('destination'),
    createGain: () => new FakeGain(), createBiquadFilter: () => new FakeFilter(),
  };
  const engines: (StretchEngine & { calls: unknown[]; released: boolean; source: unknown })[] = [];
  let failures = opts.failFirst ? 1 : 0;
  const loadEngine = vi.fn(async (source: string | AudioBuffer) => {
    if (failures-- > 0) throw new Error('cannot decode');
    const calls: unknown[] = [];
    const e = {
      node: new FakeNode('engine') as unknown as AudioNode, durationSeconds: 60, calls, released: false, source,
      schedule: (s: unknown) => { calls.push(s); },
      stopAt: (t: number) => { calls.push({ stopAt: t }); },
      release: () => { e.released = true; },
    };
    engines.push(e);
    return e;
  });
  const backend: AudioBackend = { context: () => context as unknown as BaseAudioContext, loadEngine };
  const lib = createAudioLibrary(backend);
  const player = (source = 'blob:song', extra: Partial<Parameters<typeof lib.createTransposedPlayer>[1]> = {}) => {
    const onLoad = vi.fn();
    const onError = vi.fn();
    const p = lib.createTransposedPlayer(source, {
      playbackRate: 1, gains: { bass: 0, mid: 0, treble: 0 }, volumeDb: 0, onLoad, onError, ...extra,
    });
    return { p, onLoad, onError };
  };
  const settle = () => new Promise((r) => setTimeout(r, 0));
  const lastPlay = (i = engines.length - 1) => engines[i].calls.at(-1);
  return { context, engines, loadEngine, lib, player, settle, lastPlay };
}

describe('the transposed chain', () => {
  it('runs engine → level → bass → mid → treble → master output, with the given gains', async () => {
    const s = setup();
    const { onLoad } = s.player('blob:song', { gains: { bass: -8, mid: 3, treble: 0 }, volumeDb: gainToDb(1.15) });
    await s.settle();
    expect(onLoad).toHaveBeenCalledOnce();
    const chain: FakeNode[] = [];
    let n: FakeNode | undefined = s.engines[0].node as unknown as FakeNode;
    while (n) { chain.push(n); n = [...n.outputs][0]; }
    expect(chain.map((x) => x.kind)).toEqual(['engine', 'gain', 'filter', 'filter', 'filter', 'gain', 'destination']);
    const [, level, bass, mid, treble] = chain as [FakeNode, FakeGain, FakeFilter, FakeFilter, FakeFilter];
    expect(level.gain.value).toBeCloseTo(1.15, 10);
    expect([bass, mid, treble].map((f) => [f.type, f.frequency.value, f.gain.value])).toEqual([
      ['lowshelf', 250, -8], ['peaking', 2500, 3], ['highshelf', 4500, 0],
    ]);
    expect(mid.Q.value).toBeCloseTo(Math.SQRT1_2, 12);
  });

  it('changes level and filter gains at once, and disconnects everything when disposed', async () => {
    const s = setup();
    const { p } = s.player();
    await s.settle();
    const engineNode = s.engines[0].node as unknown as FakeNode;
    const level = [...engineNode.outputs][0] as FakeGain;
    p.setVolumeDb(-6);
    expect(level.gain.value).toBeCloseTo(10 ** (-6 / 20), 12);
    p.setFilterGains({ bass: 2, mid: -4, treble: 6 });
    const bass = [...level.outputs][0] as FakeFilter;
    expect(bass.gain.value).toBe(2);
    p.dispose();
    expect(engineNode.outputs.size).toBe(0);
    expect(level.outputs.size).toBe(0);
    expect(s.engines[0].released).toBe(false);  // the decoded song stays for the next transposition
  });
});

describe('the transport as the song clock', () => {
  it('starts after a short lead at the asked position, advances, pauses, seeks and stops', () => {
    const { lib, context } = setup();
    const t = lib.transport;
    expect([t.isStarted(), t.seconds()]).toEqual([false, 0]);
    t.start(10);
    expect(t.isStarted()).toBe(true);
    expect(t.seconds()).toBe(10);  // no jump back while the start is due
    context.currentTime = START_LEAD_SECONDS + 2;
    expect(t.seconds()).toBeCloseTo(12, 12);
    t.pause();
    context.currentTime += 5;
    expect([t.isStarted(), t.seconds()]).toEqual([false, expect.closeTo(12, 12)]);
    t.setSeconds(30);
    expect(t.seconds()).toBe(30);
    t.start(t.seconds());
    context.currentTime += START_LEAD_SECONDS + 1;
    expect(t.seconds()).toBeCloseTo(31, 12);
    t.stop();
    expect([t.isStarted(), t.seconds()]).toEqual([false, 0]);
  });
});

describe('a speed change while transposed', () => {
  it('goes straight on when the caller pauses and starts again from the same place at once', async () => {
    const s = setup();
    const { p } = s.player();
    await s.settle();
    s.lib.transport.start(10);
    s.context.currentTime = START_LEAD_SECONDS + 2;
    const pos = s.lib.transport.seconds();
    s.lib.transport.pause();
    s.lib.transport.setSeconds(pos);
    p.setPlaybackRate(1.5);
    s.lib.transport.start(pos);
    expect(s.lastPlay()).toEqual({ outputTime: s.context.currentTime, input: 12, rate: 1.5, semitones: 0, active: true });
    expect(s.lib.transport.seconds()).toBeCloseTo(12, 12);
    // A start in a later task (a resume) is scheduled a lead ahead, where the engine's fade-in ends.
    s.lib.transport.pause();
    await s.settle();
    s.lib.transport.start(12);
    expect(s.lastPlay()).toMatchObject({ outputTime: s.context.currentTime + START_LEAD_SECONDS, input: 12 });
  });
});

describe('what the engine is told', () => {
  it('plays from the transport position at the player rate, shifted by the detune', async () => {
    const s = setup();
    const { p } = s.player('blob:song', { playbackRate: 1.25 });
    p.setDetune(200);
    await s.settle();
    expect(s.lastPlay()).toEqual({ stopAt: 0 });  // loaded, transport not started: silent
    s.lib.transport.start(70);
    expect(s.lastPlay()).toEqual({ outputTime: START_LEAD_SECONDS, input: 70, rate: 1.25, semitones: 2, active: true });
    s.context.currentTime = START_LEAD_SECONDS + 4;
    expect(p.songSeconds()).toBeCloseTo(75, 12);
    // Speed change mid-song: the position goes on from where it is.
    p.setPlaybackRate(0.5);
    expect(s.lastPlay()).toEqual({ outputTime: START_LEAD_SECONDS + 4, input: 75, rate: 0.5, semitones: 2, active: true });
    s.context.currentTime += 2;
    expect(p.songSeconds()).toBeCloseTo(76, 12);
    p.setDetune(-300);
    expect(s.lastPlay()).toMatchObject({ input: 76, rate: 0.5, semitones: -3, active: true });
    s.lib.transport.pause();
    expect(s.lastPlay()).toEqual({ stopAt: s.context.currentTime });
    s.lib.transport.setSeconds(20);
    s.lib.transport.start(20);
    expect(s.lastPlay()).toMatchObject({ outputTime: s.context.currentTime + START_LEAD_SECONDS, input: 20, active: true });
  });

  it.each([
    [100, 1], [-100, -1], [600, 6], [-600, -6], [1200, 12], [-1200, -12],
  ])('detune %i cents shifts by %i semitones', async (cents, semitones) => {
    const s = setup();
    const { p } = s.player();
    await s.settle();
    s.lib.transport.start(0);
    p.setDetune(cents);
    expect(s.lastPlay()).toMatchObject({ semitones });
  });

  it('a player loaded while the transport runs joins at the running position', async () => {
    const s = setup();
    s.lib.transport.start(10);
    const { p, onLoad } = s.player('blob:song', { playbackRate: 2 });
    s.context.currentTime = START_LEAD_SECONDS + 3;
    await s.settle();
    expect(onLoad).toHaveBeenCalledOnce();
    expect(s.lastPlay()).toMatchObject({ outputTime: START_LEAD_SECONDS + 3, input: 16, rate: 2, active: true });
    expect(p.songSeconds()).toBeCloseTo(16, 12);
    expect(p.durationSeconds()).toBe(60);
  });

  it('a disposed player no longer follows the transport', async () => {
    const s = setup();
    const { p } = s.player();
    await s.settle();
    p.dispose();
    const count = s.engines[0].calls.length;
    s.lib.transport.start(5);
    expect(s.engines[0].calls.length).toBe(count);
  });
});

describe('the decoded songs', () => {
  it('keeps a song between transpositions and decodes it again only after a release', async () => {
    const s = setup();
    const first = s.player('blob:a');
    first.p.dispose();  // gone before it loaded: its late load changes nothing
    await s.settle();
    expect(first.onLoad).not.toHaveBeenCalled();
    const second = s.player('blob:a');
    await s.settle();
    expect(second.onLoad).toHaveBeenCalledOnce();
    expect(s.loadEngine).toHaveBeenCalledTimes(1);
    second.p.dispose();
    s.lib.releaseSong('blob:a');
    await s.settle();
    expect(s.engines[0].released).toBe(true);
    s.player('blob:a');
    expect(s.loadEngine).toHaveBeenCalledTimes(2);
  });

  it('prepares a song ahead and keeps at most two, releasing the oldest not playing', async () => {
    const s = setup();
    await s.lib.prepareSong('blob:a');
    const b = s.player('blob:b');
    await s.settle();
    await s.lib.prepareSong('blob:c');
    await s.settle();
    expect(s.engines.map((e) => [e.source, e.released])).toEqual([['blob:a', true], ['blob:b', false], ['blob:c', false]]);
    b.p.dispose();
  });

  it('reports a failed decoding and tries again next time', async () => {
    const s = setup({ failFirst: true });
    const first = s.player('blob:a');
    await s.settle();
    expect(first.onError).toHaveBeenCalledWith(expect.objectContaining({ message: 'cannot decode' }));
    expect(first.onLoad).not.toHaveBeenCalled();
    const again = s.player('blob:a');
    await s.settle();
    expect(again.onLoad).toHaveBeenCalledOnce();
  });
});

describe('levels', () => {
  it.each([[1, 0], [10, 20], [0.1, -20], [0, -Infinity]])('gainToDb(%f) = %f dB', (g, db) => {
    expect(gainToDb(g)).toBeCloseTo(db, 12);
  });

  it('ramps the master output from where it stands and reports the target', () => {
    const s = setup();
    s.context.currentTime = 3;
    s.lib.rampMasterVolume(-6, 0.1);
    expect(s.lib.masterVolumeDb()).toBe(-6);
    s.lib.rampMasterVolume(-Infinity, 0.1);
    expect(s.lib.masterVolumeDb()).toBe(-Infinity);
  });
});

describe('the context sleeps while nothing may sound', () => {
  const sleeping = () => {
    const s = setup();
    const calls: string[] = [];
    Object.assign(s.context, {
      suspend: async () => { calls.push('suspend'); s.context.state = 'suspended'; },
      resume: async () => { calls.push('resume'); s.context.state = 'running'; },
    });
    return { ...s, calls };
  };

  it('suspends a while after the transport pauses and resumes at its next start', () => {
    vi.useFakeTimers();
    try {
      const { lib, calls, context } = sleeping();
      lib.transport.start(0);
      lib.transport.pause();
      vi.advanceTimersByTime(IDLE_SUSPEND_MS - 1);
      expect(calls).toEqual([]);
      lib.transport.start(3);
      vi.advanceTimersByTime(IDLE_SUSPEND_MS * 2);
      expect(calls).toEqual([]);
      lib.transport.stop();
      vi.advanceTimersByTime(IDLE_SUSPEND_MS);
      expect(calls).toEqual(['suspend']);
      expect(context.state).toBe('suspended');
      lib.transport.start(0);
      expect(calls).toEqual(['suspend', 'resume']);
    } finally {
      vi.useRealTimers();
    }
  });

  it('a resume left unanswered is asked again until the context runs, and the start goes on after a bounded wait', async () => {
    vi.useFakeTimers();
    try {
      for (const answersAt of [2, Infinity]) {
        const s = setup();
        s.context.state = 'suspended';
        let asked = 0;
        // Every resume before the answering one stays unanswered, the context suspended.
        Object.assign(s.context, {
          resume: () => {
            asked += 1;
            if (asked < answersAt) return new Promise<void>(() => {});
            s.context.state = 'running';
            return Promise.resolve();
          },
        });
        let started = false;
        void s.lib.startAudioLibrary().then(() => { started = true; });
        await vi.advanceTimersByTimeAsync(2000);
        expect([started, asked, s.context.state]).toEqual(answersAt === 2 ? [true, 2, 'running'] : [true, 4, 'suspended']);
      }
    } finally {
      vi.useRealTimers();
    }
  });

  it('a start while the suspend is still under way ends with the context running', async () => {
    const s = setup();
    const calls: string[] = [];
    let finishSuspend = () => {};
    Object.assign(s.context, {
      // The context reports "running" until its suspend is done.
      suspend: () => new Promise<void>((done) => {
        calls.push('suspend');
        finishSuspend = () => { s.context.state = 'suspended'; done(); };
      }),
      resume: async () => { calls.push('resume'); s.context.state = 'running'; },
    });
    vi.useFakeTimers();
    try {
      s.lib.transport.start(0);
      s.lib.transport.stop();
      vi.advanceTimersByTime(IDLE_SUSPEND_MS);
      expect(calls).toEqual(['suspend']);
      s.lib.transport.start(0);
      finishSuspend();
      await vi.waitFor(() => expect(s.context.state).toBe('running'));
      expect(calls).toEqual(['suspend', 'resume']);
    } finally {
      vi.useRealTimers();
    }
  });

  it('a sound in its run keeps it awake; its end lets it sleep', async () => {
    const { lib, calls, settle } = sleeping();
    const onStop = vi.fn();
    const sound = lib.createSoundPlayer('blob:clap', {
      playbackRate: 1, loop: false, detune: 0, volumeDb: 0, onLoad: () => {}, onError: () => {}, onStop,
    });
    await settle();
    vi.useFakeTimers();
    try {
      sound.startAt(0);
      vi.advanceTimersByTime(30000);  // the sound (60 s) still plays
      expect(calls).toEqual([]);
      sound.stop();
      vi.advanceTimersByTime(IDLE_SUSPEND_MS);
      expect(calls).toEqual(['suspend']);
      sound.startAt(0);
      expect(calls).toEqual(['suspend', 'resume']);
      sound.dispose();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('a sound decoded once for both contexts', () => {
  function sounds() {
    const s = setup();
    const decode = vi.fn(async (url: string) => ({ duration: url.includes('long') ? 61 : 0.6 }) as AudioBuffer);
    const lib = createAudioLibrary({ context: () => s.context as unknown as BaseAudioContext, loadEngine: s.loadEngine, decode });
    const make = (url: string) => lib.createSoundPlayer(url, { playbackRate: 1, loop: false, detune: 0, volumeDb: 0, onLoad: () => {}, onError: () => {}, onStop: () => {} });
    return { ...s, lib, decode, make };
  }

  it('the player\'s engine is made from the decoded samples, which the routing gets for the same address while a player holds them', async () => {
    const { lib, decode, loadEngine, make, settle } = sounds();
    expect(lib.decodedSound('blob:clap')).toBeNull();
    const a = make('blob:clap');
    const b = make('blob:clap');
    const shared = lib.decodedSound('blob:clap');
    await settle();
    expect(decode).toHaveBeenCalledTimes(1);
    expect(loadEngine.mock.calls.map(([source]) => source)).toEqual([await shared, await shared]);
    a.dispose();
    expect(lib.decodedSound('blob:clap')).toBe(shared);
    b.dispose();
    expect(lib.decodedSound('blob:clap')).toBeNull();
  });

  it('a sound over a minute long, or one that cannot be decoded, is not kept', async () => {
    const { lib, decode, make, settle } = sounds();
    make('blob:long');
    await settle();
    expect(lib.decodedSound('blob:long')).toBeNull();
    decode.mockRejectedValueOnce(new Error('cannot decode'));
    const broken = make('blob:broken');
    await settle();
    expect(lib.decodedSound('blob:broken')).toBeNull();
    // A player made after the failed decode gets a fresh one, and the failed player's end leaves it be.
    make('blob:broken');
    const again = lib.decodedSound('blob:broken');
    broken.dispose();
    expect(lib.decodedSound('blob:broken')).toBe(again);
  });
});
