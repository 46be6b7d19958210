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
