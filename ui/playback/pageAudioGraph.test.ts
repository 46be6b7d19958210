// The page graph's contexts sleep while their elements are silent and wake for a play.
import { afterEach, describe, expect, it, vi } from 'vitest';

import { createPageAudioGraph, createSoundElementRouting, IDLE_SUSPEND_MS } from './pageAudioGraph';

const node = () => ({ connect: (n: unknown) => n, gain: { value: 1, setTargetAtTime: () => {} }, frequency: { value: 0 }, Q: { value: 0 }, type: '' });
const contexts: FakeContext[] = [];
class FakeContext {
  state = 'running';
  currentTime = 0;
  destination = node();
  calls: string[] = [];
  constructor() { contexts.push(this); }
  createBiquadFilter = node;
  createGain = node;
  createMediaElementSource = node;
  suspend = async () => { this.calls.push('suspend'); this.state = 'suspended'; };
  resume = async () => { this.calls.push('resume'); this.state = 'running'; };
}

class FakeElement extends EventTarget {
  paused = true;
  volume = 1;
  src = 'blob:song';
  crossOrigin: string | null = null;
  // Events a task later, as a real element sends them.
  lateEvents = false;
  private send(type: string) {
    if (this.lateEvents) setTimeout(() => this.dispatchEvent(new Event(type)), 0);
    else this.dispatchEvent(new Event(type));
  }
  play() { this.paused = false; this.send('play'); return Promise.resolve(); }
  pause() { this.paused = true; this.send('pause'); }
}

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  contexts.length = 0;
});

describe('page audio graph contexts', () => {
  it('a deck\'s context sleeps once it has been silent a while, and wakes for a play', () => {
    vi.useFakeTimers();
    vi.stubGlobal('AudioContext', FakeContext);
    const el = new FakeElement();
    const deck = createPageAudioGraph().routeDeck(el as unknown as HTMLMediaElement);
    const [context] = contexts;
    expect(el.crossOrigin).toBe('anonymous');
    vi.advanceTimersByTime(IDLE_SUSPEND_MS);
    expect(context.calls).toEqual(['suspend']);
    void deck.play();
    expect(context.calls).toEqual(['suspend', 'resume']);
    vi.advanceTimersByTime(IDLE_SUSPEND_MS * 3);
    expect(context.calls).toEqual(['suspend', 'resume']);
    deck.pause();
    vi.advanceTimersByTime(IDLE_SUSPEND_MS - 1);
    expect(context.calls).toEqual(['suspend', 'resume']);
    vi.advanceTimersByTime(1);
    expect(context.calls).toEqual(['suspend', 'resume', 'suspend']);
  });

  it('a deck without a song, started and stopped at once (the touch layout\'s unlock), leaves its context asleep', () => {
    vi.useFakeTimers();
    vi.stubGlobal('AudioContext', FakeContext);
    const el = Object.assign(new FakeElement(), { src: '', lateEvents: true });
    const deck = createPageAudioGraph().routeDeck(el as unknown as HTMLMediaElement);
    const [context] = contexts;
    vi.advanceTimersByTime(IDLE_SUSPEND_MS);
    expect(context.calls).toEqual(['suspend']);
    void deck.play();
    deck.pause();
    vi.advanceTimersByTime(IDLE_SUSPEND_MS * 2);
    expect(context.calls).toEqual(['suspend']);
    // With its song it wakes.
    el.src = 'blob:song';
    void deck.play();
    expect(context.calls).toEqual(['suspend', 'resume']);
  });

  it('a play while the suspend is still under way ends with the context running', async () => {
    vi.stubGlobal('AudioContext', FakeContext);
    const el = new FakeElement();
    vi.useFakeTimers();
    const deck = createPageAudioGraph().routeDeck(el as unknown as HTMLMediaElement);
    const [context] = contexts;
    let finishSuspend = () => {};
    // The context reports "running" until its suspend is done.
    context.suspend = () => new Promise<void>((done) => {
      context.calls.push('suspend');
      finishSuspend = () => { context.state = 'suspended'; done(); };
    });
    vi.advanceTimersByTime(IDLE_SUSPEND_MS);
    void deck.play();
    finishSuspend();
    vi.useRealTimers();
    await vi.waitFor(() => expect(context.state).toBe('running'));
    expect(context.calls).toEqual(['suspend', 'resume']);
  });

  it('the extra sounds\' context stays awake while any of its elements plays', () => {
    vi.useFakeTimers();
    vi.stubGlobal('AudioContext', FakeContext);
    const routing = createSoundElementRouting();
    const [a, b] = [new FakeElement(), new FakeElement()].map((e) => routing.route(e as unknown as HTMLMediaElement));
    const [context] = contexts;
    void a.play();
    void b.play();
    a.pause();
    vi.advanceTimersByTime(IDLE_SUSPEND_MS * 2);
    expect(context.calls).toEqual([]);
    b.pause();
    vi.advanceTimersByTime(IDLE_SUSPEND_MS);
    expect(context.calls).toEqual(['suspend']);
    void a.play();
    expect(context.calls).toEqual(['suspend', 'resume']);
  });
});

// A context whose clock the test moves; buffer sources end when the test says so.
class SoundContext extends FakeContext {
  sources: FakeSource[] = [];
  createBufferSource = () => { const s = new FakeSource(); this.sources.push(s); return s; };
  decodeAudioData = async (bytes: ArrayBuffer) => ({ duration: bytes.byteLength / 10 }) as AudioBuffer;
}
class FakeSource {
  buffer: AudioBuffer | null = null;
  onended: (() => void) | null = null;
  startedAt: number | null = null;
  stopped = false;
  connect() {}
  disconnect() {}
  start(_when: number, offset: number) { this.startedAt = offset; }
  stop() { this.stopped = true; }
  end() { this.onended?.(); }
}
class SoundElement extends FakeElement {
  duration = 0.6;
  ended = false;
  private time = 0;
  seeks: number[] = [];
  playCalls = 0;
  get currentTime() { return this.time; }
  set currentTime(t: number) { this.time = t; this.seeks.push(t); }
  override play() { this.playCalls++; return super.play(); }
  load() {}
  removeAttribute(name: string) { if (name === 'src') this.src = ''; }
}

describe('extra sounds from their decoded samples', () => {
  async function routed(duration = 0.6) {
    vi.stubGlobal('AudioContext', SoundContext);
    // The fetched bytes' length stands for the sound's length: a tenth of a second a byte.
    vi.stubGlobal('fetch', async () => ({ arrayBuffer: async () => new ArrayBuffer(Math.round(duration * 10)) }));
    const el = Object.assign(new SoundElement(), { duration });
    const events: string[] = [];
    for (const type of ['play', 'playing', 'pause', 'ended']) el.addEventListener(type, () => events.push(type));
    const sound = createSoundElementRouting().route(el as unknown as HTMLMediaElement);
    const context = contexts[0] as SoundContext;
    // The first press plays on the element and has the sound decoded.
    await sound.play();
    sound.pause();
    for (let i = 0; i < 20; i++) await Promise.resolve();
    expect([el.playCalls, context.sources.length]).toEqual([1, 0]);
    events.length = 0;
    el.playCalls = 0;
    return { el, sound, context, events };
  }
  afterEach(() => vi.unstubAllGlobals());
  // A 0.6 s sound, routed and never played.
  function unplayed() {
    vi.stubGlobal('AudioContext', SoundContext);
    vi.stubGlobal('fetch', async () => ({ arrayBuffer: async () => new ArrayBuffer(6) }));
    const el = new SoundElement();
    const sound = createSoundElementRouting().route(el as unknown as HTMLMediaElement);
    return { el, sound, context: contexts[0] as SoundContext };
  }

  it('a short sound pressed again after its end starts again from its samples, never by a seek of the element', async () => {
    const { el, sound, context, events } = await routed();
    for (let press = 0; press < 2; press++) {
      sound.currentTime = 0;
      await sound.play();
      expect([sound.paused, context.sources.length, context.sources[press].startedAt]).toEqual([false, press + 1, 0]);
      context.currentTime += 0.6;
      context.sources[press].end();
      expect([sound.paused, sound.ended, sound.currentTime]).toEqual([true, true, 0.6]);
    }
    expect(events).toEqual(['play', 'playing', 'pause', 'ended', 'play', 'playing', 'pause', 'ended']);
    expect([el.playCalls, el.seeks]).toEqual([0, []]);
  });

  it('decoded while its first press still plays, it takes the next press\'s place without a seek of the element', async () => {
    const { el, sound, context } = unplayed();
    await sound.play();
    for (let i = 0; i < 20; i++) await Promise.resolve();
    // The element's end: WebKit may leave it reporting its end, not ended.
    el.pause();
    el.currentTime = 0.6;
    el.seeks = [];
    sound.currentTime = 0;
    await sound.play();
    expect([el.seeks, el.playCalls, context.sources.length, context.sources[0]?.startedAt]).toEqual([[], 1, 1, 0]);
  });

  it('a pause keeps its place, a play goes on from there, and a seek while it plays starts it there', async () => {
    const { sound, context } = await routed();
    await sound.play();
    context.currentTime += 0.25;
    sound.pause();
    expect([sound.paused, sound.currentTime, context.sources[0].stopped]).toEqual([true, 0.25, true]);
    await sound.play();
    expect(context.sources[1].startedAt).toBe(0.25);
    context.currentTime += 0.1;
    expect(sound.currentTime).toBeCloseTo(0.35);
    sound.currentTime = 0;
    expect([context.sources[1].stopped, context.sources[2].startedAt, sound.paused]).toEqual([true, 0, false]);
    // A stopped source's end is not the sound's.
    context.sources[1].end();
    expect(sound.ended).toBe(false);
  });

  it('a sound over a minute long plays on its element, and so does one given a new source until that is decoded', async () => {
    const long = await routed(61);
    await long.sound.play();
    expect([long.el.playCalls, long.context.sources.length]).toEqual([1, 0]);
    long.sound.pause();
    contexts.length = 0;

    const { el, sound, context } = await routed();
    el.src = 'blob:other';
    sound.src = 'blob:other';
    await sound.play();
    expect([el.playCalls, context.sources.length, sound.paused]).toEqual([1, 0, false]);
  });

  it('the extra sounds\' context stays awake while a decoded sound plays', async () => {
    vi.useFakeTimers();
    const { sound, context } = await routed();
    await sound.play();
    vi.advanceTimersByTime(IDLE_SUSPEND_MS * 2);
    expect(context.calls).toEqual([]);
    context.sources[0].end();
    vi.advanceTimersByTime(IDLE_SUSPEND_MS);
    expect(context.calls).toEqual(['suspend']);
  });
});

describe('extra sounds decoded by the audio library', () => {
  it('the first press plays on the element and takes the samples the library decoded: nothing is decoded again, the next press plays from them', async () => {
    vi.stubGlobal('AudioContext', SoundContext);
    const fetched = vi.fn();
    vi.stubGlobal('fetch', fetched);
    const buffer = { duration: 0.6 } as AudioBuffer;
    const el = new SoundElement();
    const sound = createSoundElementRouting((src) => (src === 'blob:song' ? Promise.resolve(buffer) : null)).route(el as unknown as HTMLMediaElement);
    const context = contexts[0] as SoundContext;
    await sound.play();
    sound.pause();
    for (let i = 0; i < 5; i++) await Promise.resolve();
    expect([el.playCalls, context.sources.length, fetched.mock.calls.length]).toEqual([1, 0, 0]);
    sound.currentTime = 0;
    await sound.play();
    expect([el.playCalls, context.sources.length, context.sources[0]?.buffer]).toEqual([1, 1, buffer]);
  });
});
