import { afterEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import type { TransposedPlayer } from './audioLib';
import { createTransport, TRANSPOSED_POLL_MS, type AudioLibraryLike, type MediaElementLike, type TransportDeps } from './transport';

// A media element whose time the test moves; events are sent as the real element sends them.
class FakeMedia implements MediaElementLike {
  src = '';
  currentTime = 0;
  duration = NaN;
  paused = true;
  playbackRate = 1;
  volume = 1;
  private listeners = new Map<string, Set<() => void>>();
  addEventListener(type: string, l: () => void) { (this.listeners.get(type) ?? this.listeners.set(type, new Set()).get(type)!).add(l); }
  removeEventListener(type: string, l: () => void) { this.listeners.get(type)?.delete(l); }
  emit(type: string) { for (const l of this.listeners.get(type) ?? []) l(); }
  play() { this.paused = false; this.emit('play'); return Promise.resolve(); }
  pause() { if (this.paused) return; this.paused = true; this.emit('pause'); }
  load() {}
  removeAttribute(name: string) { if (name === 'src') this.src = ''; }
  // The deck plays on by `seconds` of song time.
  advance(seconds: number) { if (!this.paused) { this.currentTime += seconds * this.playbackRate; this.emit('timeupdate'); } }
}

// The audio library's transport in real seconds, moved by the test; players load when told.
function fakeAudio() {
  let started = false;
  let seconds = 0;
  const players: (TransposedPlayer & { load(): void; detune: number; rate: number; disposed: boolean })[] = [];
  const audio: AudioLibraryLike = {
    transport: {
      isStarted: () => started,
      start: (from) => { started = true; seconds = from; },
      pause: () => { started = false; },
      stop: () => { started = false; seconds = 0; },
      seconds: () => seconds,
      setSeconds: (s) => { seconds = s; },
    },
    createTransposedPlayer: (_url, p) => {
      const player = {
        detune: 0, rate: p.playbackRate, disposed: false,
        load: () => p.onLoad(),
        setDetune: (c: number) => { player.detune = c; },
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
    releaseSong: () => {},
    masterVolumeDb: () => 0,
    rampMasterVolume: () => {},
  };
  return { audio, players, advance: (s: number) => { if (started) seconds += s; }, isStarted: () => started };
}

const song: LibraryNode = { name: 'a', type: 'file', path: '/m/a.mp3' };
const other: LibraryNode = { name: 'b', type: 'file', path: '/m/b.mp3' };

async function setUp(deps: Partial<TransportDeps> = {}) {
  const fake = fakeAudio();
  let tick: (() => void) | null = null;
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
    ...deps,
  });
  const deck = new FakeMedia();
  transport.attachDeck(0, deck);
  transport.attachDeck(1, new FakeMedia());
  transport.load(song);
  await vi.waitFor(() => expect(deck.paused).toBe(false));
  deck.duration = 20;
  deck.emit('durationchange');
  // The transport moves by `seconds`, with the poll's ticks.
  const run = (seconds: number) => {
    for (let t = 0; t < seconds - 1e-9; t += TRANSPOSED_POLL_MS / 1000) { fake.advance(TRANSPOSED_POLL_MS / 1000); tick?.(); }
  };
  return { transport, deck, fake, run, onPause, ticking: () => tick !== null };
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

  it('hands over to the transposed player where the deck is when the player is ready', async () => {
    const { transport, deck, fake } = await setUp();
    deck.advance(5);
    transport.transpose(1);
    // The player loads while the deck plays on: the song must not jump back to 5 s.
    deck.advance(1.4);
    expect(deck.paused).toBe(false);
    fake.players[0].load();
    expect(fake.isStarted()).toBe(true);
    expect(fake.audio.transport.seconds()).toBeCloseTo(6.4, 9);
    expect(deck.paused).toBe(true);
    expect(fake.players[0].detune).toBe(100);
    expect(transport.get()).toMatchObject({ isPlaying: true, currentTranspose: 1 });
    expect(transport.get().currentTime).toBeCloseTo(6.4, 9);
  });

  it('runs the time from the transport, hands back at 0 and keeps the decoded song for the next time', async () => {
    const { transport, deck, fake, run, onPause } = await setUp();
    transport.transpose(1);
    fake.players[0].load();
    run(2);
    expect(transport.get().currentTime).toBeCloseTo(2, 6);
    expect(onPause).not.toHaveBeenCalled();
    transport.transpose(-1);
    expect(deck.paused).toBe(false);
    expect(deck.currentTime).toBeCloseTo(2, 6);
    expect(fake.isStarted()).toBe(false);
    deck.advance(3);
    // The kept player is ready: the hand-over happens at once, from the deck's place.
    transport.transpose(-1);
    expect(fake.players).toHaveLength(1);
    expect(fake.players[0].detune).toBe(-100);
    expect(fake.audio.transport.seconds()).toBeCloseTo(5, 6);
    expect(deck.paused).toBe(true);
    // Another song drops the player.
    transport.load(other);
    expect(fake.players[0].disposed).toBe(true);
    expect(transport.get().currentTranspose).toBe(0);
  });

  it('a paused deck hands over paused at its place; play, seek and pause follow the song clock', async () => {
    const { transport, deck, fake, run } = await setUp();
    deck.advance(4);
    transport.pause();
    transport.transpose(1);
    fake.players[0].load();
    expect(fake.isStarted()).toBe(false);
    expect(fake.audio.transport.seconds()).toBe(4);
    transport.seek(50);
    expect(transport.get().currentTime).toBe(10);
    transport.play();
    run(1);
    expect(transport.get().currentTime).toBeCloseTo(11, 6);
    transport.pause();
    expect(transport.get().isPlaying).toBe(false);
    transport.transpose(-1);
    expect(deck.currentTime).toBeCloseTo(11, 6);
    expect(deck.paused).toBe(true);
  });

  it('keeps the song place across a speed change and stops at the song end', async () => {
    const { transport, fake, run } = await setUp();
    transport.transpose(1);
    fake.players[0].load();
    run(2);
    transport.setPlaybackRate(2);
    expect(fake.players[0].rate).toBe(2);
    run(1);
    expect(transport.get().currentTime).toBeCloseTo(4, 6);
    run(9);
    expect(transport.get()).toMatchObject({ isPlaying: false, currentTime: 20, progress: 100 });
    transport.restart();
    expect(transport.get().currentTime).toBe(0);
    expect(fake.audio.transport.seconds()).toBe(0);
  });

  it('back to 0 before the player is ready leaves the deck playing untransposed', async () => {
    const { transport, deck, fake } = await setUp();
    transport.transpose(1);
    transport.transpose(-1);
    deck.advance(2);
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
});
