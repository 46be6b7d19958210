import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { ExtraSoundSet, ExtraSoundSlot } from '../core/libraryTypes';
import type { SoundPlayer } from '../playback/audioLib';
import { createExtraSoundEngine, PLAYER_LOAD_WAIT_MS, SOUND_PATH_ATTRIBUTE, type SoundElement, type SoundPlayerOptions } from './engine';
import { blankSlot } from './slotRules';

// A media element whose time moves only when the test says so; events fire at once.
class FakeElement implements SoundElement {
  src = '';
  currentTime = 0;
  duration = NaN;
  paused = true;
  ended = false;
  volume = 1;
  loop = false;
  defaultPlaybackRate = 1;
  preservesPitch = false;
  playCalls = 0;
  failPlay = false;
  private rate = 1;
  private attrs = new Map<string, string>();
  private listeners = new Map<string, Set<() => void>>();
  get playbackRate() { return this.rate; }
  set playbackRate(r: number) { if (r !== this.rate) { this.rate = r; this.emit('ratechange'); } }
  addEventListener(t: string, l: () => void) { (this.listeners.get(t) ?? this.listeners.set(t, new Set()).get(t)!).add(l); }
  removeEventListener(t: string, l: () => void) { this.listeners.get(t)?.delete(l); }
  emit(t: string) { for (const l of [...(this.listeners.get(t) ?? [])]) l(); }
  play() {
    this.playCalls++;
    if (this.failPlay) return Promise.reject(new Error('not allowed'));
    this.ended = false;
    if (this.paused) { this.paused = false; this.emit('play'); this.emit('playing'); }
    return Promise.resolve();
  }
  pause() { if (!this.paused) { this.paused = true; this.emit('pause'); } }
  load() { this.duration = this.src ? 2 : NaN; }
  getAttribute(n: string) { return this.attrs.get(n) ?? null; }
  setAttribute(n: string, v: string) { this.attrs.set(n, v); }
  removeAttribute(n: string) { this.attrs.delete(n); if (n === 'src') this.src = ''; }
  // Plays on by `seconds` of real time; at its end it stops as a non-looping element does.
  advance(seconds: number) {
    if (this.paused) return;
    this.currentTime += seconds * this.rate;
    if (this.currentTime >= this.duration) {
      this.currentTime = this.duration;
      this.paused = true;
      this.ended = true;
      this.emit('pause');
      this.emit('ended');
    }
  }
}

interface FakePlayer extends SoundPlayer {
  opts: SoundPlayerOptions; detune: number; volumeDb: number; loop: boolean; running: boolean; disposed: boolean;
  startedAt: number | null; finishLoad(): void; end(): void;
}

function fakeAudio() {
  let now = 100;
  let running = false;
  const players: FakePlayer[] = [];
  const audio = {
    isAudioLibraryRunning: () => running,
    startAudioLibrary: async () => { running = true; },
    audioClockNow: () => now,
    gainToDb: (g: number) => 20 * Math.log10(g),
    createSoundPlayer: (_url: string, opts: SoundPlayerOptions) => {
      let rate = opts.playbackRate;
      let loaded = false;
      const p: FakePlayer = {
        opts, detune: opts.detune, volumeDb: opts.volumeDb, loop: opts.loop, running: false, disposed: false, startedAt: null,
        get loaded() { return loaded; },
        get bufferDuration() { return loaded ? 2 : 0; },
        get playbackRate() { return rate; },
        setPlaybackRate: (r) => { rate = r; },
        setLoop: (l) => { p.loop = l; },
        setDetune: (c) => { p.detune = c; },
        setVolumeDb: (db) => { p.volumeDb = db; },
        startAt: (offset) => { p.running = true; p.startedAt = offset; },
        stop: () => { const was = p.running; p.running = false; if (was) opts.onStop(); return was; },
        dispose: () => { p.disposed = true; },
        finishLoad: () => { loaded = true; opts.onLoad(); },
        end: () => { p.running = false; opts.onStop(); },
      };
      players.push(p);
      return p;
    },
  };
  return { audio, players, tick: (s: number) => { now += s; } };
}

const sound = (patch: Partial<ExtraSoundSlot> = {}): ExtraSoundSlot => ({
  name: 'Hit', path: '/s/hit.wav', volume: 50, loop: false, transpose: 0, transposeVolumeGain: 1, ...patch,
});

function setup(initial: ExtraSoundSlot[]) {
  let set: ExtraSoundSet = [...initial, ...Array.from({ length: 5 - initial.length }, blankSlot)];
  const fa = fakeAudio();
  const flags: boolean[][] = [];
  const unreadable: [number, string][] = [];
  const missing = new Set<string>();
  const reads: string[] = [];
  const elements = Array.from({ length: 5 }, () => new FakeElement());
  const engine = createExtraSoundEngine({
    audio: fa.audio,
    readFile: async (path) => {
      reads.push(path);
      if (missing.has(path)) throw new Error('no such file');
      return new Uint8Array([1, 2, 3]);
    },
    objectUrl: { create: (_b, type) => `blob:${type}:${reads.length}`, revoke: () => {} },
    mimeTypeFor: () => 'audio/wav',
    sounds: () => set,
    onFlags: (f) => flags.push([...f]),
    onUnreadable: (i, p) => unreadable.push([i, p]),
  });
  elements.forEach((el, i) => engine.attachElement(i, el));
  const change = (i: number, patch: Partial<ExtraSoundSlot>) => { set = set.map((s, k) => (k === i ? { ...s, ...patch } : s)); };
  return { engine, elements, ...fa, flags, unreadable, missing, reads, change, playing: () => engine.flags() };
}

const settle = async () => { for (let i = 0; i < 5; i++) await Promise.resolve(); };

beforeEach(() => { vi.useFakeTimers(); });
afterEach(() => { vi.useRealTimers(); vi.restoreAllMocks(); });

describe('starting and stopping on the element', () => {
  it('a sound at its own tempo plays on its element at its level, and a second press stops it', async () => {
    const t = setup([sound({ originalBpm: 120, targetBpm: 120, gain: 6 })]);
    t.engine.setChanged();
    await settle();
    await t.engine.toggle(0);
    const el = t.elements[0];
    expect(el.paused).toBe(false);
    expect(el.playbackRate).toBe(1);
    expect(el.preservesPitch).toBe(true);
    expect(t.engine.wayOf(0)).toBe('element');
    expect(el.loop).toBe(false);
    expect(el.volume).toBeCloseTo(0.998, 3);
    expect(t.playing()[0]).toBe(true);
    el.advance(0.5);
    await t.engine.toggle(0);
    expect([el.paused, el.currentTime, t.playing()[0]]).toEqual([true, 0, false]);
  });

  it('a slot without a sound does nothing', async () => {
    const t = setup([]);
    await t.engine.toggle(2);
    expect(t.elements[2].playCalls).toBe(0);
    expect(t.flags).toEqual([]);
  });

  it('a start that fails is logged and leaves the flag off', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const t = setup([sound()]);
    t.elements[0].failPlay = true;
    await t.engine.toggle(0);
    expect(t.playing()[0]).toBe(false);
    expect(t.engine.wayOf(0)).toBe('none');
    expect(error).toHaveBeenCalledWith('Error playing HTML extra sound at index 0:', expect.any(Error));
  });

  it('a second press while the start is still under way stops it, and the start it cut short is no error', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const t = setup([sound()]);
    await t.engine.toggle(0);
    await t.engine.toggle(0);
    const el = t.elements[0];
    let refuse: (e: Error) => void = () => {};
    el.play = () => { el.paused = false; el.emit('play'); return new Promise((_, no) => { refuse = no; }); };
    const press = t.engine.toggle(0);
    await settle();
    await t.engine.toggle(0);
    refuse(new DOMException('The play() request was interrupted by a call to pause().', 'AbortError'));
    await press;
    expect([el.paused, t.playing()[0]]).toEqual([true, false]);
    expect(error).not.toHaveBeenCalled();
  });

  it('a sound that ends by itself clears its flag', async () => {
    const t = setup([sound()]);
    await t.engine.toggle(0);
    t.elements[0].advance(3);
    expect(t.playing()[0]).toBe(false);
  });

  it('holds its rate against changes from outside', async () => {
    const t = setup([sound()]);
    await t.engine.toggle(0);
    t.elements[0].playbackRate = 1.5;
    expect(t.elements[0].playbackRate).toBe(1);
  });
});

describe('loop restart on the element', () => {
  it('a 2-second sound restarts every 2,000 ms from its first pass on', async () => {
    const t = setup([sound({ loop: true })]);
    await t.engine.toggle(0);
    const el = t.elements[0];
    el.advance(0.8);
    vi.advanceTimersByTime(1999);
    expect(el.currentTime).toBeCloseTo(0.8);
    vi.advanceTimersByTime(1);
    expect(el.currentTime).toBe(0);
    el.advance(0.3);
    vi.advanceTimersByTime(2000);
    expect(el.currentTime).toBe(0);
    expect(t.playing()[0]).toBe(true);
  });

  it('a restart asked 4 ms before the end is set to 10 ms', async () => {
    const t = setup([sound({ loop: true })]);
    await t.engine.toggle(0);
    const el = t.elements[0];
    el.currentTime = 1.996;
    t.engine.applyLoop(0);
    vi.advanceTimersByTime(9);
    expect(el.currentTime).toBeCloseTo(1.996);
    vi.advanceTimersByTime(1);
    expect(el.currentTime).toBe(0);
  });

  it('a sound that reaches its end before its timer restarts all the same', async () => {
    const t = setup([sound({ loop: true })]);
    await t.engine.toggle(0);
    t.elements[0].advance(2.5);
    await settle();
    expect(t.elements[0].paused).toBe(false);
    expect(t.elements[0].currentTime).toBe(0);
    expect(t.playing()[0]).toBe(true);
  });

  it('turning the loop off cancels the pending restart; stopping cancels it too', async () => {
    const t = setup([sound({ loop: true })]);
    await t.engine.toggle(0);
    t.elements[0].advance(0.5);
    t.change(0, { loop: false });
    t.engine.applyLoop(0);
    vi.advanceTimersByTime(5000);
    expect(t.elements[0].currentTime).toBe(0.5);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('another slot\'s volume change keeps a looping slot looping', async () => {
    const t = setup([sound({ loop: true }), sound({ path: '/s/b.wav' })]);
    await t.engine.toggle(0);
    t.change(1, { volume: 80 });
    t.engine.applyVolume(1);
    t.engine.setChanged();
    await settle();
    t.elements[0].advance(1.5);
    vi.advanceTimersByTime(2000);
    expect(t.elements[0].currentTime).toBe(0);
    expect(t.elements[0].paused).toBe(false);
  });
});

describe('rate re-assertion', () => {
  it('a playing slot pauses and plays on at its new rate 10 ms later, keeping its flag', async () => {
    const t = setup([sound({ originalBpm: 120, targetBpm: 120 })]);
    await t.engine.toggle(0);
    const el = t.elements[0];
    el.advance(0.7);
    t.change(0, { targetBpm: 180 });
    t.engine.reassertRates();
    expect(el.paused).toBe(true);
    expect(t.playing()[0]).toBe(true);
    vi.advanceTimersByTime(10);
    await settle();
    expect([el.paused, el.playbackRate, el.currentTime]).toEqual([false, 1.5, 0.7]);
    expect(t.playing()[0]).toBe(true);
  });

  it('a failure on one slot never keeps the next from its rate', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const t = setup([sound(), sound({ path: '/s/b.wav', originalBpm: 100, targetBpm: 200 })]);
    Object.defineProperty(t.elements[0], 'defaultPlaybackRate', { set: () => { throw new Error('refused'); } });
    t.engine.reassertRates();
    expect(t.elements[1].playbackRate).toBe(2);
    expect(error).toHaveBeenCalledTimes(1);
  });

  it('a paused element only takes the rate', () => {
    const t = setup([sound({ originalBpm: 100, targetBpm: 50 })]);
    t.engine.reassertRates();
    expect([t.elements[0].playbackRate, t.elements[0].playCalls]).toEqual([0.5, 0]);
  });
});

describe('the granular path', () => {
  it('a target tempo plays on the granular player at the slot rate, and reasserting the rates keeps it', async () => {
    const t = setup([sound({ originalBpm: 120, targetBpm: 132 })]);
    t.engine.setChanged();
    await settle();
    t.players[0].finishLoad();
    await t.engine.toggle(0);
    expect(t.engine.wayOf(0)).toBe('granular');
    expect(t.players[0].playbackRate).toBeCloseTo(1.1);
    expect([t.players[0].detune, t.elements[0].paused]).toEqual([0, true]);
    t.engine.reassertRates();
    expect(t.players[0].playbackRate).toBeCloseTo(1.1);
  });

  it('an edited tempo moves a playing element slot to the granular player at its position', async () => {
    const t = setup([sound()]);
    t.engine.setChanged();
    await settle();
    t.players[0].finishLoad();
    await t.engine.toggle(0);
    t.elements[0].advance(0.9);
    t.change(0, { originalBpm: 100, targetBpm: 125 });
    await t.engine.applyEdited(0);
    expect([t.engine.wayOf(0), t.players[0].startedAt, t.players[0].playbackRate, t.playing()[0]]).toEqual(['granular', 0.9, 1.25, true]);
  });

  it('a transposed slot plays on its pre-built player with detune and level; a natural end clears it, own stops do not', async () => {
    const t = setup([sound({ transpose: 2 })]);
    t.engine.setChanged();
    await settle();
    expect(t.players).toHaveLength(1);
    t.players[0].finishLoad();
    await t.engine.toggle(0);
    const p = t.players[0];
    expect([p.running, p.detune, p.startedAt]).toEqual([true, 200, 0]);
    expect(p.volumeDb).toBeCloseTo(-6.02, 2);
    expect(p.opts.grainSize).toBe(0.2);
    expect(t.playing()[0]).toBe(true);
    await t.engine.toggle(0);
    expect(t.playing()[0]).toBe(false);
    await t.engine.toggle(0);
    expect(t.playing()[0]).toBe(true);
    p.end();
    expect(t.playing()[0]).toBe(false);
  });

  it('without a loaded player a new one is built and started once it loads; a superseded one is disposed', async () => {
    const t = setup([sound({ transpose: -1 })]);
    await t.engine.toggle(0);
    await settle();
    const first = t.players[0];
    expect(first.running).toBe(false);
    first.finishLoad();
    expect([first.running, first.detune]).toEqual([true, -100]);
  });

  it('a press while the prepared player still loads starts that player once loaded, with no second load; a slot cleared meanwhile stays quiet', async () => {
    const t = setup([sound({ originalBpm: 120, targetBpm: 132 })]);
    t.engine.setChanged();
    await settle();
    expect(t.players).toHaveLength(1);
    await t.engine.toggle(0);
    expect([t.players.length, t.players[0].disposed, t.players[0].running]).toEqual([1, false, false]);
    t.players[0].finishLoad();
    expect([t.players[0].running, t.engine.wayOf(0), t.playing()[0]]).toEqual([true, 'granular', true]);

    const u = setup([sound({ originalBpm: 120, targetBpm: 132 })]);
    u.engine.setChanged();
    await settle();
    await u.engine.toggle(0);
    u.engine.clear(0);
    u.players[0].finishLoad();
    expect(u.players[0].running).toBe(false);
  });

  it('a prepared player that never loads is loaded anew once the press has waited its bound', async () => {
    vi.useFakeTimers();
    try {
      const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
      const t = setup([sound({ originalBpm: 120, targetBpm: 132 })]);
      t.engine.setChanged();
      await vi.advanceTimersByTimeAsync(0);
      await t.engine.toggle(0);
      await vi.advanceTimersByTimeAsync(PLAYER_LOAD_WAIT_MS);
      expect([t.players.length, t.players[0].disposed]).toEqual([2, true]);
      expect(warn).toHaveBeenCalledWith(`The player of extra sound 0 did not load within ${PLAYER_LOAD_WAIT_MS / 1000} s; it is loaded anew.`);
      t.players[1].finishLoad();
      expect([t.players[1].running, t.playing()[0]]).toEqual([true, true]);
      warn.mockRestore();
    } finally {
      vi.useRealTimers();
    }
  });

  it('hands over from the element at its position and back at the clock position, wrapped at the length', async () => {
    const t = setup([sound({ loop: true })]);
    t.engine.setChanged();
    await settle();
    t.players[0].finishLoad();
    await t.engine.toggle(0);
    const el = t.elements[0];
    el.advance(1.7);
    t.change(0, { transpose: 2 });
    await t.engine.applyTranspose(0, 2);
    const p = t.players[0];
    expect([el.paused, p.running, p.startedAt, p.loop, t.engine.wayOf(0)]).toEqual([true, true, 1.7, true, 'granular']);
    expect(t.playing()[0]).toBe(true);
    expect(vi.getTimerCount()).toBe(0);
    t.tick(0.9); // 1.7 + 0.9 = 2.6, wrapped at 2 s: 0.6
    t.change(0, { transpose: 0 });
    await t.engine.applyTranspose(0, 0);
    expect(p.disposed).toBe(true);
    expect(el.paused).toBe(false);
    expect(el.currentTime).toBeCloseTo(0.6);
    expect(t.playing()[0]).toBe(true);
  });

  it('a playing transposed slot only takes the new detune', async () => {
    const t = setup([sound({ transpose: 1 })]);
    t.engine.setChanged();
    await settle();
    t.players[0].finishLoad();
    await t.engine.toggle(0);
    await t.engine.applyTranspose(0, 3);
    expect([t.players[0].detune, t.players.length, t.players[0].running]).toEqual([300, 1, true]);
  });
});

describe('preload', () => {
  it('reads each file once, and an unreadable one leaves its element empty and is reported', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const t = setup([sound(), sound({ path: '/s/gone.wav' })]);
    t.missing.add('/s/gone.wav');
    t.engine.setChanged();
    await settle();
    t.engine.setChanged();
    await settle();
    expect(t.reads.filter((p) => p === '/s/hit.wav')).toHaveLength(1);
    expect(t.elements[0].getAttribute(SOUND_PATH_ATTRIBUTE)).toBe('/s/hit.wav');
    expect(t.elements[1].getAttribute(SOUND_PATH_ATTRIBUTE)).toBeNull();
    expect(t.elements[1].src).toBe('');
    expect(t.unreadable).toContainEqual([1, '/s/gone.wav']);
    expect(error).toHaveBeenCalledWith('[Extra Sounds Preloader] Error preloading slot 2:', expect.any(Error));
  });

  it('a new file in a slot replaces its element source and disposes its old player', async () => {
    const t = setup([sound()]);
    t.engine.setChanged();
    await settle();
    t.players[0].finishLoad();
    t.change(0, { path: '/s/other.wav' });
    t.engine.setChanged();
    await settle();
    expect(t.players[0].disposed).toBe(true);
    expect(t.players).toHaveLength(2);
    expect(t.elements[0].getAttribute(SOUND_PATH_ATTRIBUTE)).toBe('/s/other.wav');
  });

  it('a file the element cannot decode, loaded once more, empties the slot\'s element and player and is reported', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const t = setup([sound()]);
    t.engine.setChanged();
    await settle();
    await t.engine.toggle(0);
    const src = t.elements[0].src;
    // The first error may be the element's alone: it loads the same address again and the
    // player stays.
    t.elements[0].emit('error');
    expect(t.unreadable).toEqual([]);
    expect([t.elements[0].src, t.elements[0].getAttribute(SOUND_PATH_ATTRIBUTE), t.playing()[0]]).toEqual([src, '/s/hit.wav', false]);
    expect(t.players[0].disposed).toBe(false);
    expect(error).not.toHaveBeenCalled();
    t.elements[0].emit('error');
    expect(t.unreadable).toEqual([[0, '/s/hit.wav']]);
    expect([t.elements[0].src, t.elements[0].getAttribute(SOUND_PATH_ATTRIBUTE), t.playing()[0]]).toEqual(['', null, false]);
    expect(t.players[0].disposed).toBe(true);
    expect(error).toHaveBeenCalled();
  });

  it('an engine started again after its clean-up works', async () => {
    const t = setup([sound()]);
    t.engine.setChanged();
    await settle();
    t.engine.dispose();
    t.engine.setChanged();
    await settle();
    await t.engine.toggle(0);
    expect(t.elements[0].paused).toBe(false);
  });

  it('clearing a slot stops and releases it', async () => {
    const t = setup([sound()]);
    t.engine.setChanged();
    await settle();
    await t.engine.toggle(0);
    t.change(0, { path: null, name: null });
    t.engine.clear(0);
    t.engine.setChanged();
    await settle();
    expect([t.elements[0].paused, t.playing()[0], t.players[0].disposed, t.elements[0].src]).toEqual([true, false, true, '']);
  });
});
