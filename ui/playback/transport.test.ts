import { afterEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { fakeAudio as fakeDeckAudio, FakeMedia as CountingMedia } from '../tests/fakeDecks';
import type { TransposedPlayer } from './audioLib';
import { createTransport, END_STALL_MS, RELOAD_WAIT_MS, RETURN_LEAD_SECONDS, RETURN_RUN_SECONDS, RETURN_WAIT_MS, STALL_MS, TRANSPOSED_POLL_MS, type AudioLibraryLike, type MediaElementLike, type TransportDeps } from './transport';

// A media element whose time the test moves; events are sent as the real element sends them.
class FakeMedia implements MediaElementLike {
  src = '';
  currentTime = 0;
  duration = NaN;
  paused = true;
  ended = false;
  playbackRate = 1;
  volume = 1;
  private listeners = new Map<string, Set<() => void>>();
  addEventListener(type: string, l: () => void) { (this.listeners.get(type) ?? this.listeners.set(type, new Set()).get(type)!).add(l); }
  removeEventListener(type: string, l: () => void) { this.listeners.get(type)?.delete(l); }
  emit(type: string) { for (const l of this.listeners.get(type) ?? []) l(); }
  play() { this.paused = false; this.emit('play'); return Promise.resolve(); }
  pause() { if (this.paused) return; this.paused = true; this.emit('pause'); }
  // A song's element knows it again once loaded.
  load() { if (this.src) this.emit('loadedmetadata'); }
  removeAttribute(name: string) { if (name === 'src') this.src = ''; }
  // The deck plays on by `seconds` of song time.
  advance(seconds: number) { if (!this.paused) { this.currentTime += seconds * this.playbackRate; this.emit('timeupdate'); } }
}

const LEAD = 0.35;

// The player's context: asleep, it wakes `wakeMs` after it is asked to; its clock runs `rate`
// seconds per second of the test's time (below 1: an audio thread that cannot keep up).
// `tuneHoldsMs`: tuning the player holds the page that long (the song and the clock go on).
interface FakeContext { asleep: boolean; wakeMs: number; rate: number; tuneHoldsMs?: number }

// The audio library's transport on the test's clock, like the adapter's: a start (or a seek
// while started) holds it for the start lead, then it runs one second per second.
function fakeAudio(clock: { ms: number }, context: FakeContext = { asleep: false, wakeMs: 0, rate: 1 }) {
  let contextMs = 0;
  let running = !context.asleep;
  let wakeAt: number | null = null;
  const woken: (() => void)[] = [];
  const now = () => contextMs / 1000;
  const wake = () => new Promise<void>((done) => {
    if (running) return done();
    woken.push(done);
    wakeAt ??= clock.ms + context.wakeMs;
  });
  // The test's time went on by `ms`.
  const step = (ms: number) => {
    if (running) contextMs += ms * context.rate;
    else if (wakeAt !== null && clock.ms >= wakeAt) {
      running = true;
      wakeAt = null;
      for (const done of woken.splice(0)) done();
    }
  };
  const held = { page: (_ms: number) => {} };
  let started = false;
  let offset = 0;
  let anchorAt = 0;
  let starts = 0;
  const released: string[] = [];
  const players: (TransposedPlayer & { load(): void; detune: number; rate: number; disposed: boolean })[] = [];
  const seconds = () => (started ? offset + Math.max(0, now() - anchorAt) : offset);
  const audio: AudioLibraryLike = {
    START_LEAD_SECONDS: LEAD,
    transport: {
      isStarted: () => started,
      start: (from) => { started = true; offset = from; anchorAt = now() + LEAD; starts++; void wake(); },
      pause: () => { offset = seconds(); started = false; },
      stop: () => { started = false; offset = 0; },
      seconds,
      setSeconds: (s) => { offset = s; if (started) anchorAt = now() + LEAD; },
    },
    createTransposedPlayer: (_url, p) => {
      const player = {
        detune: 0, rate: p.playbackRate, disposed: false,
        load: () => p.onLoad(),
        setDetune: (c: number) => { player.detune = c; held.page(context.tuneHoldsMs ?? 0); },
        setGrain: () => {},
        setPlaybackRate: (r: number) => { player.rate = r; },
        setVolumeDb: () => {},
        setFilterGains: () => {},
        songSeconds: () => null,
        durationSeconds: () => null,
        dispose: () => { player.disposed = true; },
      };
      players.push(player);
      return player;
    },
    releaseSong: (url) => { released.push(url); },
    masterVolumeDb: () => 0,
    rampMasterVolume: () => {},
    isAudioLibraryRunning: () => running,
    startAudioLibrary: wake,
  };
  return {
    audio, players, released, isStarted: () => started, starts: () => starts, step, held,
    // When the player first sounds after the last start.
    soundsAt: () => anchorAt,
    sounding: () => started && running && now() >= anchorAt,
  };
}

const song: LibraryNode = { name: 'a', type: 'file', path: '/m/a.mp3' };
const other: LibraryNode = { name: 'b', type: 'file', path: '/m/b.mp3' };

// `timerLateMs`: a busy machine runs every timer that much late.
async function setUp(deps: Partial<TransportDeps> = {}, busy: { context?: FakeContext; timerLateMs?: number } = {}) {
  const clock = { ms: 0 };
  const fake = fakeAudio(clock, busy.context);
  let tick: (() => void) | null = null;
  let nextTimer = 0;
  const timers = new Map<number, { fn: () => void; at: number }>();
  const onPause = vi.fn();
  const transport = createTransport({
    audio: fake.audio,
    readFile: async () => new Uint8Array([1, 2, 3]),
    objectUrl: { create: () => 'blob:song', revoke: () => {} },
    mimeTypeFor: () => 'audio/mpeg',
    fileInfo: () => undefined,
    setPageFilterGains: () => {},
    onPause,
    setInterval: (fn) => { tick = fn; return 1; },
    clearInterval: () => { tick = null; },
    setTimeout: (fn, ms) => { timers.set(++nextTimer, { fn, at: clock.ms + ms + (busy.timerLateMs ?? 0) }); return nextTimer; },
    clearTimeout: (h) => { timers.delete(h as number); },
    now: () => clock.ms,
    ...deps,
  });
  const deck = new FakeMedia();
  transport.attachDeck(0, deck);
  transport.attachDeck(1, new FakeMedia());
  transport.load(song);
  await vi.waitFor(() => expect(deck.paused).toBe(false));
  deck.duration = 20;
  deck.emit('durationchange');
  // Time goes on by `seconds` in 10 ms steps: the deck plays, timers fall due, the poll ticks.
  // `each` sees every step.
  fake.held.page = (ms) => {
    for (let k = 0; k < ms / 10; k++) {
      clock.ms += 10;
      fake.step(10);
      if (!deck.paused) deck.currentTime += 0.01;
    }
  };
  const stepOn = () => {
    clock.ms += 10;
    fake.step(10);
    deck.advance(0.01);
    for (const [id, t] of [...timers]) if (t.at <= clock.ms) { timers.delete(id); t.fn(); }
    if (clock.ms % TRANSPOSED_POLL_MS === 0) tick?.();
  };
  const run = (seconds: number, each?: () => void) => {
    for (let k = 0; k < Math.round(seconds * 100); k++) {
      stepOn();
      each?.();
    }
  };
  // The same, with what the steps settled (a context that woke) done before the next one.
  const runSettling = async (seconds: number, each?: () => void) => {
    for (let k = 0; k < Math.round(seconds * 100); k++) {
      stepOn();
      await new Promise((done) => setTimeout(done, 0));
      each?.();
    }
  };
  return { transport, deck, fake, run, runSettling, onPause, now: () => clock.ms / 1000, polling: () => tick !== null };
}

afterEach(() => vi.restoreAllMocks());

describe('playback transport', () => {
  it('an MP3 has its length from its frames at once, whatever the element reports later', async () => {
    const header = [0xff, 0xfb, 0x90, 0x44];
    const bytes = new Uint8Array(417 * 50);
    for (let k = 0; k < 50; k++) bytes.set(header, k * 417);
    const { transport, deck } = await setUp({ readFile: async () => bytes });
    expect(transport.get().duration).toBeCloseTo((50 * 1152) / 44100, 6);
    deck.duration = 3;
    deck.emit('durationchange');
    expect(transport.get().duration).toBeCloseTo((50 * 1152) / 44100, 6);
  });

  it('streams a song by its address and learns an MP3\'s length from its frames afterwards', async () => {
    const header = [0xff, 0xfb, 0x90, 0x44];
    const bytes = new Uint8Array(417 * 50);
    for (let k = 0; k < 50; k++) bytes.set(header, k * 417);
    let readBytes: (b: Uint8Array) => void = () => {};
    const readFile = vi.fn(() => new Promise<Uint8Array>((r) => { readBytes = r; }));
    const create = vi.fn(() => 'blob:song');
    const { transport, deck } = await setUp({
      readFile, openSong: async (path) => `http://127.0.0.1:9/__media__/${path.length}`, objectUrl: { create, revoke: () => {} },
    });
    // The deck plays from the address before the bytes are read.
    expect(deck.src).toBe('http://127.0.0.1:9/__media__/8');
    expect(create).not.toHaveBeenCalled();
    expect(transport.get().duration).toBe(20);
    readBytes(bytes);
    await vi.waitFor(() => expect(transport.get().duration).toBeCloseTo((50 * 1152) / 44100, 6));
    deck.duration = 3;
    deck.emit('durationchange');
    expect(transport.get().duration).toBeCloseTo((50 * 1152) / 44100, 6);
  });

  // Each load read the whole file for its length before; the window kept a copy of it.
  it.each([
    ['a seek header at the start', 0, 1, (1000 * 1152) / 44100],
    ['a seek header behind a tag longer than the usual start', 100000, 2, (1000 * 1152) / 44100],
    ['no header: the element\'s length', 0, 1, 20],
  ])('streamed by address, an MP3 has its length from the start at its address, never a whole read (%s)', async (label, tag, reads, seconds) => {
    const first = new Uint8Array(417);
    first.set([0xff, 0xfb, 0x90, 0x44]);
    if (!label.startsWith('no header')) first.set([...'Xing', 0, 0, 0, 1, 0, 0, 0x03, 0xe8].map((c) => (typeof c === 'string' ? c.charCodeAt(0) : c)), 36);
    const frames = new Uint8Array(417 * 40);
    for (let k = 0; k < 40; k++) frames.set([0xff, 0xfb, 0x90, 0x44], k * 417);
    const id3 = tag ? [0x49, 0x44, 0x33, 4, 0, 0, (tag >> 21) & 0x7f, (tag >> 14) & 0x7f, (tag >> 7) & 0x7f, tag & 0x7f, ...new Uint8Array(tag)] : [];
    const served = new Uint8Array([...id3, ...first, ...frames]);
    const readFile = vi.fn(async () => served);
    const asked: number[] = [];
    const readSongStart = vi.fn(async (address: string, bytes: number) => {
      expect(address).toBe('http://127.0.0.1:9/__media__/a');
      asked.push(bytes);
      return served.slice(0, bytes);
    });
    const { transport } = await setUp({ readFile, openSong: async () => 'http://127.0.0.1:9/__media__/a', readSongStart });
    await vi.waitFor(() => expect(asked).toHaveLength(reads));
    await vi.waitFor(() => expect(transport.get().duration).toBeCloseTo(seconds, 6));
    expect(readFile).not.toHaveBeenCalled();
    expect(asked[asked.length - 1]).toBeLessThan(tag + 70000);
  });

  it('a length read late for a song no longer loaded is not taken', async () => {
    const header = [0xff, 0xfb, 0x90, 0x44];
    const bytes = new Uint8Array(417 * 50);
    for (let k = 0; k < 50; k++) bytes.set(header, k * 417);
    const reads: ((b: Uint8Array) => void)[] = [];
    const readFile = vi.fn(() => new Promise<Uint8Array>((r) => { reads.push(r); }));
    const { transport, deck } = await setUp({ readFile, openSong: async (path) => `http://127.0.0.1:9/__media__${path}` });
    transport.load(other);
    await vi.waitFor(() => expect(deck.src).toBe('http://127.0.0.1:9/__media__/m/b.mp3'));
    deck.duration = 7;
    deck.emit('durationchange');
    reads[0](bytes);
    await Promise.resolve();
    await Promise.resolve();
    expect(transport.get().duration).toBe(7);
  });

  it('a song the host cannot serve by address is read whole, and the user hears it all the same', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { deck } = await setUp({ openSong: async () => { throw new Error('songs are not served by address here'); } });
    expect(deck.src).toBe('blob:song');
    expect(warn).toHaveBeenCalledWith('The song is read whole instead of streamed:', expect.any(Error));
  });

  it('a deck that stands still in its last moments counts as ended; one that stands still earlier is loaded anew there', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const onSongEnded = vi.fn();
    const { transport, deck, run } = await setUp({ onSongEnded });
    run(19.5);
    deck.advance = () => {};
    run(END_STALL_MS / 1000 + 0.1);
    expect(onSongEnded).toHaveBeenCalledOnce();
    expect(transport.get()).toMatchObject({ isPlaying: false, currentTime: 20 });
    expect(deck.paused).toBe(true);
    expect(warn).toHaveBeenCalledOnce();

    warn.mockClear();
    onSongEnded.mockClear();
    const again = await setUp({ onSongEnded });
    again.run(15);
    const seeks: number[] = [];
    const stuck = again.deck;
    stuck.advance = () => {};
    let place = stuck.currentTime;
    const stoodAt = place;
    Object.defineProperty(stuck, 'currentTime', { get: () => place, set: (v: number) => { seeks.push(v); place = v; } });
    // A load anew starts from nothing, and the player is placed once it knows the song.
    let loads = 0;
    stuck.load = () => { loads++; place = 0; stuck.emit('loadedmetadata'); };
    const srcs: string[] = [];
    let src = stuck.src;
    Object.defineProperty(stuck, 'src', { get: () => src, set: (v: string) => { srcs.push(v); src = v; } });
    again.run((STALL_MS / 1000) * 5);
    // Loaded anew a few times a song, each time placed where it stood once it knows the song;
    // never ended or paused.
    expect({ seeks, loads, srcs }).toEqual({ seeks: [stoodAt, stoodAt, stoodAt], loads: 3, srcs: [src, src, src] });
    const stood = stoodAt.toFixed(2);
    expect(warn.mock.calls).toEqual(Array(3).fill([`The song stood still at ${stood} s; it is loaded again at ${stood} s.`]));
    expect(onSongEnded).not.toHaveBeenCalled();
    expect(again.onPause).not.toHaveBeenCalled();
    expect(again.transport.get().isPlaying).toBe(true);
  });

  it('a deck loaded anew where it stood is heard from there; a pause or a transposition meanwhile is kept', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { transport, deck, run, onPause } = await setUp();
    run(10);
    const advance = deck.advance.bind(deck);
    deck.advance = () => {};
    const stoodAt = deck.currentTime;
    let loads = 0;
    deck.load = () => {
      loads++;
      deck.currentTime = 0;
      deck.advance = advance;
      deck.emit('loadedmetadata');
    };
    run(STALL_MS / 1000 + 0.05);
    expect(loads).toBe(1);
    expect(warn.mock.calls).toEqual([[`The song stood still at ${stoodAt.toFixed(2)} s; it is loaded again at ${stoodAt.toFixed(2)} s.`]]);
    run(2);
    expect(transport.get().currentTime).toBeGreaterThan(stoodAt + 1.5);
    expect(transport.get().isPlaying).toBe(true);
    expect(onPause).not.toHaveBeenCalled();

    // Paused by the user while its load is under way, it stays paused once the song is known.
    const again = await setUp();
    again.run(10);
    again.deck.advance = () => {};
    again.deck.load = () => { again.deck.paused = true; };
    again.run(STALL_MS / 1000 + 0.05);
    again.transport.pause();
    again.deck.emit('loadedmetadata');
    expect(again.deck.paused).toBe(true);
    expect(again.transport.get().isPlaying).toBe(false);
    expect(again.onPause).toHaveBeenCalledOnce();

    // Transposed while its load is under way: the transposed player takes the song from where it
    // stood, and the deck, once it knows the song, waits there instead of playing along.
    const third = await setUp();
    third.run(10);
    third.deck.advance = () => {};
    const at = third.deck.currentTime;
    third.deck.load = () => { third.deck.paused = true; third.deck.currentTime = 0; };
    third.run(STALL_MS / 1000 + 0.05);
    third.transport.transpose(1);
    third.fake.players[0].load();
    expect(third.fake.audio.transport.seconds()).toBeCloseTo(at + LEAD, 6);
    third.run(LEAD + 0.1);
    third.deck.emit('loadedmetadata');
    expect(third.deck.paused).toBe(true);
    expect(third.deck.currentTime).toBeCloseTo(at, 6);
    expect(third.transport.get()).toMatchObject({ isPlaying: true, currentTranspose: 1 });

    // Transposed while its load is under way, but known again before the transposed player is
    // ready: the deck plays on from where it stood until the player takes over from there.
    const fourth = await setUp();
    fourth.run(10);
    const goOn = fourth.deck.advance.bind(fourth.deck);
    fourth.deck.advance = () => {};
    const stood = fourth.deck.currentTime;
    fourth.deck.load = () => { fourth.deck.paused = true; fourth.deck.currentTime = 0; fourth.deck.advance = goOn; };
    fourth.run(STALL_MS / 1000 + 0.05);
    fourth.transport.transpose(1);
    fourth.deck.emit('loadedmetadata');
    expect(fourth.deck.paused).toBe(false);
    fourth.run(1);
    fourth.fake.players[0].load();
    expect(fourth.fake.audio.transport.seconds()).toBeCloseTo(stood + 1 + LEAD, 1);
    fourth.run(LEAD + 0.1);
    expect(fourth.deck.paused).toBe(true);
    expect(fourth.transport.get()).toMatchObject({ isPlaying: true, currentTranspose: 1 });
  });

  it('a deck whose time jumps on without a time update and then stands still is loaded anew where it stands', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { deck, run } = await setUp();
    run(10);
    deck.advance = () => {};
    // Half a second further, told by no event; then nothing.
    deck.currentTime += 0.5;
    const stood = deck.currentTime.toFixed(2);
    let loads = 0;
    deck.load = () => { loads++; deck.emit('loadedmetadata'); };
    run((STALL_MS / 1000) * 2 + 0.1);
    expect(loads).toBe(1);
    expect(warn.mock.calls).toEqual([[`The song stood still at ${stood} s; it is loaded again at ${stood} s.`]]);
  });

  it('a deck loaded anew whose song is never known again is loaded once more, a few times a song; a pause meanwhile is kept', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { transport, deck, run, onPause } = await setUp();
    run(10);
    const goOn = deck.advance.bind(deck);
    deck.advance = () => {};
    const stoodAt = deck.currentTime;
    // The real element pauses for a load; the first load's metadata never comes, the second's does.
    let loads = 0;
    deck.load = () => {
      loads++;
      deck.paused = true;
      deck.currentTime = 0;
      if (loads === 2) { deck.advance = goOn; deck.emit('loadedmetadata'); }
    };
    run(STALL_MS / 1000 + 0.05);
    expect(loads).toBe(1);
    run(RELOAD_WAIT_MS / 1000 - 0.1);
    expect(loads).toBe(1);
    run(0.2);
    expect(loads).toBe(2);
    const stood = stoodAt.toFixed(2);
    expect(warn.mock.calls).toEqual([
      [`The song stood still at ${stood} s; it is loaded again at ${stood} s.`],
      [`The song was not loaded again within ${RELOAD_WAIT_MS / 1000} s; it is loaded once more at ${stood} s.`],
    ]);
    expect(deck.paused).toBe(false);
    run(2);
    expect(transport.get().currentTime).toBeGreaterThan(stoodAt + 1.5);
    expect(transport.get()).toMatchObject({ isPlaying: true });
    expect(onPause).not.toHaveBeenCalled();

    // A load that never answers is tried a few times, then left.
    warn.mockClear();
    const again = await setUp();
    again.run(10);
    again.deck.advance = () => {};
    let tries = 0;
    again.deck.load = () => { tries++; again.deck.paused = true; again.deck.currentTime = 0; };
    again.run(STALL_MS / 1000 + (RELOAD_WAIT_MS / 1000) * 6);
    expect(tries).toBe(4);
    expect(warn).toHaveBeenCalledTimes(4);

    // Paused by the user while its load is under way: nothing more is loaded.
    const third = await setUp();
    third.run(10);
    third.deck.advance = () => {};
    let thirdLoads = 0;
    third.deck.load = () => { thirdLoads++; third.deck.paused = true; };
    third.run(STALL_MS / 1000 + 0.05);
    third.transport.pause();
    third.run((RELOAD_WAIT_MS / 1000) * 2);
    expect(thirdLoads).toBe(1);
  });

  it('a song that goes to its end at once after it was sent back to its place is loaded again there; a real end still ends', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const onSongEnded = vi.fn();
    const { transport, deck, fake, run, onPause } = await setUp({ onSongEnded });
    run(2);
    transport.transpose(1);
    fake.players[0].load();
    run(3);
    transport.transpose(-1);
    run(RETURN_RUN_SECONDS + 0.1);
    expect(fake.isStarted()).toBe(false);
    const back = deck.currentTime;
    run(0.3);
    let loads = 0;
    deck.load = () => { loads++; deck.currentTime = 0; deck.ended = false; deck.emit('loadedmetadata'); };
    const toTheEnd = () => {
      deck.currentTime = 20;
      deck.emit('timeupdate');
      deck.paused = true;
      deck.ended = true;
      deck.emit('pause');
      deck.emit('ended');
    };
    toTheEnd();
    expect({ loads, paused: deck.paused }).toEqual({ loads: 1, paused: false });
    expect(deck.currentTime).toBeCloseTo(back + 0.3, 6);
    expect(warn.mock.calls).toEqual([[`The song went to its end at once; it is loaded again at ${(back + 0.3).toFixed(2)} s.`]]);
    expect(onSongEnded).not.toHaveBeenCalled();
    expect(onPause).not.toHaveBeenCalled();
    expect(transport.get().isPlaying).toBe(true);
    // Sent near its end, it ends there as a song does.
    transport.seek(95);
    run(1.2);
    toTheEnd();
    expect(loads).toBe(1);
    expect(onSongEnded).toHaveBeenCalledOnce();
    expect(transport.get().isPlaying).toBe(false);
  });

  it.each([['mid-song', 17.92], ['next to its end', 19.6]])('a deck that says it jumped far ahead (%s) and stands still there is loaded anew where it was last heard', async (_, jumpedTo) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const onSongEnded = vi.fn();
    const { transport, deck, run } = await setUp({ onSongEnded });
    run(3);
    const heardAt = deck.currentTime;
    const goOn = deck.advance.bind(deck);
    deck.advance = () => {};
    deck.currentTime = jumpedTo;
    deck.emit('timeupdate');
    let loads = 0;
    let placed: number | null = null;
    deck.load = () => {
      loads++;
      deck.currentTime = 0;
      deck.emit('loadedmetadata');
      placed = deck.currentTime;
      deck.advance = goOn;
    };
    run(END_STALL_MS / 1000 + 0.05);
    expect(loads).toBe(1);
    expect(placed).toBeCloseTo(heardAt, 6);
    expect(warn.mock.calls).toEqual([[`The song stood still at ${jumpedTo.toFixed(2)} s; it is loaded again at ${heardAt.toFixed(2)} s.`]]);
    expect(onSongEnded).not.toHaveBeenCalled();
    expect(transport.get().isPlaying).toBe(true);
  });

  it('a deck that goes on within the bound plays on untouched', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { transport, deck, run } = await setUp();
    run(10);
    const advance = deck.advance.bind(deck);
    deck.advance = () => {};
    let loads = 0;
    deck.load = () => { loads++; };
    run(STALL_MS / 1000 - 0.3);
    deck.advance = advance;
    run(3);
    expect({ loads, warnings: warn.mock.calls.length }).toEqual({ loads: 0, warnings: 0 });
    expect(transport.get().currentTime).toBeGreaterThan(12);
    expect(transport.get().isPlaying).toBe(true);
  });

  it('a song that ends by itself is not ended twice, nor one the user paused near its end', async () => {
    const onSongEnded = vi.fn();
    const { transport, deck, run } = await setUp({ onSongEnded });
    run(19.5);
    transport.pause();
    run(END_STALL_MS / 1000 + 0.1);
    expect(onSongEnded).not.toHaveBeenCalled();
    transport.play();
    run(0.4);
    deck.paused = true;
    deck.ended = true;
    deck.emit('ended');
    run(END_STALL_MS / 1000 + 0.1);
    expect(onSongEnded).toHaveBeenCalledOnce();
  });

  it('takes a length the element learned without telling, at its next time update', async () => {
    const { transport, deck, run } = await setUp();
    deck.duration = 31;
    run(0.3);
    expect(transport.get().duration).toBe(31);
  });

  it('takes the length from every duration change (a player may report it late)', async () => {
    const { transport, deck } = await setUp();
    expect(transport.get().duration).toBe(20);
    deck.duration = Infinity;
    deck.emit('durationchange');
    expect(transport.get().duration).toBe(20);
    deck.duration = 21.5;
    deck.emit('durationchange');
    expect(transport.get().duration).toBe(21.5);
  });

  it('hands over where the deck is when the player is ready; the deck sounds until the player does', async () => {
    const { transport, deck, fake, run, now } = await setUp();
    run(5);
    transport.transpose(1);
    // The player loads while the deck plays on: the song must not jump back to 5 s.
    run(1.4);
    expect(deck.paused).toBe(false);
    fake.players[0].load();
    expect(fake.isStarted()).toBe(true);
    expect(fake.players[0].detune).toBe(100);
    // The player sounds a lead after the start, from where the deck will be by then.
    expect(fake.audio.transport.seconds()).toBeCloseTo(6.4 + LEAD, 6);
    const shown: number[] = [];
    let pausedAt: { time: number; deck: number; song: number } | null = null;
    run(1, () => {
      shown.push(transport.get().currentTime);
      if (!pausedAt && deck.paused) pausedAt = { time: now(), deck: deck.currentTime, song: fake.audio.transport.seconds() };
    });
    // The deck paused the moment the player sounded, at the player's place: no gap, no jump back.
    expect(pausedAt).not.toBeNull();
    expect(pausedAt!.time).toBeCloseTo(fake.soundsAt(), 6);
    expect(pausedAt!.deck).toBeCloseTo(6.4 + LEAD, 6);
    expect(pausedAt!.song).toBeCloseTo(6.4 + LEAD, 6);
    expect(shown.every((t, i) => i === 0 || t >= shown[i - 1])).toBe(true);
    expect(transport.get()).toMatchObject({ isPlaying: true, currentTranspose: 1 });
    expect(transport.get().currentTime).toBeCloseTo(7.4, 6);
  });

  // A busy machine: the player's clock is late or slow, and the timer of the lead's end fires late.
  // Where the clock itself keeps time, the player sounds from where the deck is.
  it.each([
    ['the player\'s context asleep, awake 150 ms after it is asked', { asleep: true, wakeMs: 150, rate: 1 }, true],
    ['the page held 110 ms while the player is tuned', { asleep: false, wakeMs: 0, rate: 1, tuneHoldsMs: 110 }, true],
    ['the player\'s clock running slow', { asleep: false, wakeMs: 0, rate: 0.9 }, false],
  ])('a hand-over with %s: the deck sounds until the player does and the song never goes back', async (_, context, inStep) => {
    const { transport, deck, fake, run, runSettling } = await setUp({}, { context, timerLateMs: 100 });
    run(5);
    transport.transpose(1);
    fake.players[0].load();
    const shown: number[] = [];
    let paused: { sounding: boolean; deck: number; player: number; shown: number } | null = null;
    await runSettling(2, () => {
      shown.push(transport.get().currentTime);
      if (!paused && deck.paused) {
        paused = { sounding: fake.sounding(), deck: deck.currentTime, player: fake.audio.transport.seconds(), shown: transport.get().currentTime };
      }
    });
    expect(paused).not.toBeNull();
    expect(paused!.sounding).toBe(true);
    if (inStep) expect(paused!.player).toBeCloseTo(paused!.deck, 6);
    expect(paused!.shown).toBeGreaterThanOrEqual(paused!.deck - 1e-9);
    const back = shown.findIndex((t, i) => i > 0 && t < shown[i - 1] - 1e-9);
    expect(back, `the shown place went back from ${shown[back - 1]} s to ${shown[back]} s`).toBe(-1);
    expect(transport.get()).toMatchObject({ isPlaying: true, currentTranspose: 1 });
    expect(transport.get().currentTime).toBeGreaterThan(paused!.deck + 1);
  });

  it('a paused transposed song runs no poll; playing it again starts the poll and the time goes on', async () => {
    const { transport, fake, run, polling } = await setUp();
    run(2);
    transport.transpose(1);
    fake.players[0].load();
    run(2);
    expect(polling()).toBe(true);
    transport.pause();
    expect(polling()).toBe(false);
    const at = transport.get().currentTime;
    run(1);
    expect(transport.get().currentTime).toBe(at);
    transport.play();
    expect(polling()).toBe(true);
    run(1);
    expect(transport.get()).toMatchObject({ isPlaying: true });
    expect(transport.get().currentTime).toBeGreaterThan(at + 0.5);
  });

  it.each([
    ['back to 0 leaves the deck playing on, the transport stopped', (t: ReturnType<typeof createTransport>) => t.transpose(-1), false, false],
    ['a pause stops the deck where it was heard', (t: ReturnType<typeof createTransport>) => t.pause(), true, false],
  ])('within the lead: %s', async (_, act, deckPaused, transportStarted) => {
    const { transport, deck, fake, run } = await setUp();
    run(2);
    transport.transpose(1);
    fake.players[0].load();
    run(0.2);
    const heard = deck.currentTime;
    act(transport);
    expect(deck.paused).toBe(deckPaused);
    expect(fake.isStarted()).toBe(transportStarted);
    expect(transport.get().currentTime).toBeCloseTo(heard, 6);
    run(1);
    // The hand-over's end does not come later.
    expect(deck.paused).toBe(deckPaused);
    if (deckPaused) expect(fake.audio.transport.seconds()).toBeCloseTo(heard, 6);
    else expect(deck.currentTime).toBeCloseTo(heard + 1, 6);
  });

  it('runs the time from the transport, hands back at 0 and keeps the decoded song for the next time', async () => {
    const { transport, deck, fake, run, onPause } = await setUp();
    const level = deck.volume;
    transport.transpose(1);
    fake.players[0].load();
    run(2);
    expect(transport.get().currentTime).toBeCloseTo(2, 6);
    expect(onPause).not.toHaveBeenCalled();
    transport.transpose(-1);
    // The player sounds on untransposed while the deck, loaded anew and silent, starts ahead of it.
    expect(fake.players[0].detune).toBe(0);
    expect(fake.isStarted()).toBe(true);
    expect(deck).toMatchObject({ paused: false, volume: 0 });
    expect(deck.currentTime).toBeCloseTo(2 + RETURN_LEAD_SECONDS, 6);
    run(RETURN_RUN_SECONDS - 0.1);
    expect(fake.isStarted()).toBe(true);
    expect(transport.get().currentTime).toBeCloseTo(2 + RETURN_RUN_SECONDS - 0.1, 6);
    // Once it has run on its own it has the song, heard from where it is.
    run(0.2);
    expect(fake.isStarted()).toBe(false);
    expect(deck.volume).toBe(level);
    expect(transport.get()).toMatchObject({ isPlaying: true, currentTranspose: 0 });
    expect(transport.get().currentTime).toBeCloseTo(deck.currentTime, 6);
    expect(onPause).not.toHaveBeenCalled();
    run(3);
    // The kept player is ready: the hand-over happens at once, from the deck's place.
    const at = deck.currentTime;
    transport.transpose(-1);
    expect(fake.players).toHaveLength(1);
    expect(fake.players[0].detune).toBe(-100);
    expect(fake.audio.transport.seconds()).toBeCloseTo(at + LEAD, 6);
    run(LEAD);
    expect(deck.paused).toBe(true);
    expect(fake.released).toEqual([]);
    // Another song drops the player and frees the decoded audio of the first.
    transport.load(other);
    expect(fake.players[0].disposed).toBe(true);
    expect(fake.released).toEqual(['blob:song']);
    expect(transport.get().currentTranspose).toBe(0);
  });

  it('a deck that does not run again after a hand-back is loaded anew a few times; the player keeps the song meanwhile and after', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    for (const way of ['stands still', 'reports a second at once, then stands still', 'never knows its song'] as const) {
      const { transport, deck, fake, run } = await setUp();
      const level = deck.volume;
      transport.transpose(1);
      fake.players[0].load();
      run(2);
      // The window's engine: a second at once, then nothing.
      let burst = false;
      deck.advance = () => {
        if (!burst || deck.paused) return;
        burst = false;
        deck.currentTime += 1;
        deck.emit('timeupdate');
      };
      let loads = 0;
      deck.load = () => {
        loads++;
        burst = way.startsWith('reports');
        if (way !== 'never knows its song') deck.emit('loadedmetadata');
      };
      warn.mockClear();
      transport.transpose(-1);
      const wait = way === 'never knows its song' ? RETURN_WAIT_MS : STALL_MS;
      run(wait / 1000 + 0.2);
      expect(loads).toBe(2);
      expect(warn.mock.calls).toEqual([[`The song's deck did not run again within ${(wait / 1000).toFixed(1)} s; it is loaded anew.`]]);
      run((2 * wait) / 1000 + 0.2);
      expect(loads).toBe(3);
      expect(warn.mock.calls.at(-1)).toEqual(['The song\'s deck did not run again; the song plays on, untransposed, in the transposed player.']);
      // The song went on all along, and goes on, on the player.
      expect(fake.isStarted()).toBe(true);
      expect(fake.players[0].detune).toBe(0);
      expect(deck).toMatchObject({ paused: true, volume: level });
      const shown = transport.get().currentTime;
      run(1);
      expect(transport.get().currentTime).toBeCloseTo(shown + 1, 6);
      expect(transport.get()).toMatchObject({ isPlaying: true, currentTranspose: 0 });
    }
  });

  it.each([
    ['a pause, then play', 'pause'],
    ['a seek', 'seek'],
    ['a transposition up again', 'up'],
    ['a crossfade', 'crossfade'],
  ] as const)('%s while the deck comes back', async (_, command) => {
    const { transport, deck, fake, run, onPause } = await setUp();
    const level = deck.volume;
    transport.transpose(1);
    fake.players[0].load();
    run(2);
    transport.transpose(-1);
    run(0.3);
    expect(fake.isStarted()).toBe(true);
    const pos = transport.get().currentTime;
    if (command === 'pause') {
      transport.pause();
      // The player pauses where it was heard; the deck waits, at its level.
      expect(fake.isStarted()).toBe(false);
      expect(deck).toMatchObject({ paused: true, volume: level });
      expect(transport.get()).toMatchObject({ isPlaying: false, currentTime: pos });
      expect(onPause).toHaveBeenCalledOnce();
      transport.play();
      expect(fake.isStarted()).toBe(true);
      expect(deck).toMatchObject({ paused: false, volume: 0 });
      run(LEAD + RETURN_RUN_SECONDS + 0.2);
      expect(fake.isStarted()).toBe(false);
      expect(deck.volume).toBe(level);
      expect(transport.get().isPlaying).toBe(true);
    } else if (command === 'seek') {
      transport.seek(50);
      // The deck starts again ahead of the new place.
      expect(deck.currentTime).toBeCloseTo(10 + RETURN_LEAD_SECONDS, 6);
      expect(deck.volume).toBe(0);
      run(RETURN_RUN_SECONDS + 0.2);
      expect(fake.isStarted()).toBe(false);
      expect(deck.currentTime).toBeGreaterThan(10 + RETURN_LEAD_SECONDS + RETURN_RUN_SECONDS);
    } else if (command === 'up') {
      transport.transpose(1);
      expect(fake.players[0].detune).toBe(100);
      expect(deck).toMatchObject({ paused: true, volume: level });
      run(2);
      expect(fake.isStarted()).toBe(true);
      expect(transport.get()).toMatchObject({ isPlaying: true, currentTranspose: 1 });
      expect(transport.get().currentTime).toBeCloseTo(pos + 2, 6);
    } else {
      // The running deck has the song at once, where it is (this one started without a stand,
      // so the lead ahead), and fades out into the other.
      await transport.crossfade(other, 'manual');
      expect(fake.isStarted()).toBe(false);
      expect(deck).toMatchObject({ paused: false, volume: level });
      expect(deck.currentTime).toBeCloseTo(pos + RETURN_LEAD_SECONDS, 6);
      expect(transport.get()).toMatchObject({ nowPlayingItem: other, isCrossfading: true });
    }
  });

  it('a paused deck hands over paused at its place; play, seek and pause follow the song clock', async () => {
    const { transport, deck, fake, run } = await setUp();
    run(4);
    transport.pause();
    transport.transpose(1);
    fake.players[0].load();
    expect(fake.isStarted()).toBe(false);
    expect(fake.audio.transport.seconds()).toBeCloseTo(4, 6);
    expect(deck.paused).toBe(true);
    transport.seek(50);
    expect(transport.get().currentTime).toBe(10);
    // A start sounds after the engine's lead; the song clock waits for it.
    transport.play();
    run(1);
    expect(transport.get().currentTime).toBeCloseTo(11 - LEAD, 6);
    transport.pause();
    expect(transport.get().isPlaying).toBe(false);
    transport.transpose(-1);
    expect(deck.currentTime).toBeCloseTo(11 - LEAD, 6);
    expect(deck.paused).toBe(true);
  });

  it('goes straight on across speed changes, keeps the song place and stops at the song end', async () => {
    const { transport, fake, run } = await setUp();
    transport.transpose(1);
    fake.players[0].load();
    run(2);
    const starts = fake.starts();
    transport.setPlaybackRate(2);
    expect(fake.players[0].rate).toBe(2);
    run(1);
    expect(transport.get().currentTime).toBeCloseTo(4, 6);
    transport.setPlaybackRate(1.5);
    run(2);
    expect(transport.get().currentTime).toBeCloseTo(7, 6);
    // No restart of the player, so no lead and no dip.
    expect(fake.starts()).toBe(starts);
    run(9);
    expect(transport.get()).toMatchObject({ isPlaying: false, currentTime: 20, progress: 100 });
    transport.restart();
    expect(transport.get().currentTime).toBe(0);
    expect(fake.audio.transport.seconds()).toBe(0);
  });

  it('play after a transposed song ended starts it again from the top, as an untransposed one does', async () => {
    const { transport, deck, fake, run } = await setUp();
    transport.transpose(1);
    fake.players[0].load();
    run(21);
    expect(transport.get()).toMatchObject({ isPlaying: false, currentTime: 20 });
    transport.play();
    expect(transport.get()).toMatchObject({ isPlaying: true, currentTime: 0, progress: 0 });
    run(3);
    expect(transport.get().isPlaying).toBe(true);
    expect(transport.get().currentTime).toBeCloseTo(3 - LEAD, 6);
    // Paused short of the end, play goes on from there.
    transport.pause();
    transport.play();
    run(1);
    expect(transport.get().currentTime).toBeCloseTo(4 - 2 * LEAD, 6);
    expect(deck.paused).toBe(true);
  });

  it('back to 0 before the player is ready leaves the deck playing untransposed', async () => {
    const { transport, deck, fake, run } = await setUp();
    transport.transpose(1);
    transport.transpose(-1);
    run(2);
    fake.players[0].load();
    expect(deck.paused).toBe(false);
    expect(fake.isStarted()).toBe(false);
    expect(transport.get().currentTranspose).toBe(0);
  });

  it('clamps speed and volume, and ignores steps past the transposition range', async () => {
    const { transport } = await setUp();
    transport.setPlaybackRate(3);
    expect(transport.get().playbackRate).toBe(2);
    transport.setVolume(140.4);
    expect(transport.get().userVolume).toBe(100);
    for (let i = 0; i < 8; i++) transport.transpose(-1);
    expect(transport.get().currentTranspose).toBe(-6);
  });

  it('a layout\'s wider transposition range is the transport\'s too', async () => {
    const { transport } = await setUp({ transposeRange: 12 });
    for (let i = 0; i < 14; i++) transport.transpose(1);
    expect(transport.get().currentTranspose).toBe(12);
  });
});

describe('play requests one after another', () => {
  // Two songs asked for in a row, the first one's read finishing last (a slow file).
  it.each([['by address', true], ['read whole', false]] as const)(
    'the read that finishes after a newer request is dropped and its address released; the newer song plays once from its start (%s)',
    async (_way, byAddress) => {
      const reads = new Map<string, (bytes: Uint8Array) => void>();
      const opened = new Map<string, (address: string) => void>();
      const revoked: string[] = [];
      const loaded: string[] = [];
      const transport = createTransport({
        audio: fakeDeckAudio().audio,
        readFile: (path) => new Promise((resolve) => { reads.set(path, resolve); }),
        ...(byAddress ? { openSong: (path: string) => new Promise<string>((resolve) => { opened.set(path, resolve); }) } : {}),
        objectUrl: { create: (_b, type) => `blob:${type}:${revoked.length + loaded.length}:${Math.random()}`, revoke: (u) => { revoked.push(u); } },
        mimeTypeFor: () => 'audio/ogg',
        fileInfo: () => undefined,
        setPageFilterGains: () => {},
        onLoaded: (item) => { loaded.push(item.name); },
      });
      const deck = new CountingMedia();
      transport.attachDeck(0, deck);
      transport.attachDeck(1, new CountingMedia());
      const flushAll = async () => { for (let i = 0; i < 20; i++) await Promise.resolve(); };
      transport.load(song);
      transport.load(other);
      await flushAll();
      // The newer song's read finishes first, then the older one's.
      if (byAddress) opened.get(other.path)!('http://127.0.0.1:9/__media__/b');
      else reads.get(other.path)!(new Uint8Array([2]));
      await flushAll();
      deck.currentTime = 3;
      if (byAddress) opened.get(song.path)!('http://127.0.0.1:9/__media__/a');
      else reads.get(song.path)!(new Uint8Array([1]));
      await flushAll();
      expect(transport.get().nowPlayingItem).toBe(other);
      expect(loaded).toEqual(['b']);
      expect(deck.starts).toBe(1);
      // Playing on, not started again by the late read.
      expect([deck.paused, deck.currentTime]).toEqual([false, 3]);
      // The dropped read's own address is released, never the playing one.
      expect(revoked).toHaveLength(1);
      expect(revoked[0]).not.toBe(deck.src);
      if (byAddress) expect([deck.src, revoked[0]]).toEqual(['http://127.0.0.1:9/__media__/b', 'http://127.0.0.1:9/__media__/a']);
    });
});
