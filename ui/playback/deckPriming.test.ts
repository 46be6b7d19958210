// The touch layout's decks are started and stopped inside a touch (before a play request, a
// selection and a manual or transposed crossfade) so that they may play later from a timer.
// Whatever the engine answers a start without a source, nothing is heard and no state changes.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { fakeAudio, FakeMedia } from '../tests/fakeDecks';
import { INCOMING_START_MS } from './crossfadeRules';
import { createTransport, type TransportDeps } from './transport';

const song = (name: string): LibraryNode => ({ name, type: 'file', path: `/m/Set/${name}.ogg` });
const A = song('A');
const B = song('B');
const flush = async () => { for (let i = 0; i < 20; i++) await Promise.resolve(); };

type Engine = FakeMedia['sourcelessPlay'];

function setUp(engine: Engine, lateEvents: boolean, deps: Partial<TransportDeps> = {}) {
  const fake = fakeAudio();
  let n = 0;
  // The idle deck's starts and whether it was paused, at each read.
  const reads: [number, boolean][] = [];
  const onPause = vi.fn();
  const transport = createTransport({
    audio: fake.audio,
    readFile: async () => { reads.push([decks[1].starts, decks[1].paused]); return new Uint8Array([1, 2, 3]); },
    objectUrl: { create: () => `blob:${++n}`, revoke: () => {} },
    mimeTypeFor: () => 'audio/ogg',
    fileInfo: () => undefined,
    setPageFilterGains: () => {},
    onPause,
    primeDecks: true,
    ...deps,
  });
  const decks = [new FakeMedia(), new FakeMedia()];
  for (const d of decks) Object.assign(d, { sourcelessPlay: engine, lateEvents });
  transport.attachDeck(0, decks[0]);
  transport.attachDeck(1, decks[1]);
  // Every state the transport went through.
  const playingStates: boolean[] = [];
  transport.subscribe(() => playingStates.push(transport.get().isPlaying));
  const playA = async () => {
    transport.load(A);
    await flush();
    decks[0].duration = 30;
    decks[0].emit('durationchange');
    vi.advanceTimersByTime(0);
  };
  return { transport, decks, fake, onPause, playingStates, playA, reads };
}

beforeEach(() => { vi.useFakeTimers(); });
afterEach(() => { vi.useRealTimers(); vi.restoreAllMocks(); });

// A start without a source resolves at once (a fake), stays pending as the standard has it
// (WebKit), or is refused; the element's events come at once or a task later.
const ENGINES = (['resolves', 'pending', 'refused'] as const).flatMap((engine) => [[engine, false], [engine, true]] as [Engine, boolean][]);

describe('unlocking the idle decks', () => {
  it.each(ENGINES)('with nothing loaded (%s, late events %j): each deck is started once and stopped at 0; nothing changes', async (engine, late) => {
    const { transport, decks, onPause, playingStates } = setUp(engine, late);
    transport.unlockIdleDecks();
    await flush();
    vi.advanceTimersByTime(0);
    expect(decks.map((d) => [d.starts, d.paused, d.currentTime, d.src])).toEqual([[1, true, 0, ''], [1, true, 0, '']]);
    expect(playingStates.every((p) => !p)).toBe(true);
    expect(transport.get()).toMatchObject({ isPlaying: false, nowPlayingItem: null });
    expect(onPause).not.toHaveBeenCalled();
  });

  it.each(ENGINES)('a tap that unlocks and plays a song at once (%s, late events %j): the song plays and is shown playing', async (engine, late) => {
    const { transport, decks, onPause, playA } = setUp(engine, late);
    transport.unlockIdleDecks();
    await playA();
    await flush();
    vi.advanceTimersByTime(10);
    expect([decks[0].paused, decks[0].src]).toEqual([false, 'blob:1']);
    expect(transport.get()).toMatchObject({ isPlaying: true, nowPlayingItem: A });
    // The lyrics lock is released only by a pause of the song.
    expect(onPause).not.toHaveBeenCalled();
  });

  it.each(ENGINES)('while a song plays (%s, late events %j) only the idle deck is started, and the song plays on', async (engine, late) => {
    const { transport, decks, onPause, playA } = setUp(engine, late);
    await playA();
    transport.unlockIdleDecks();
    await flush();
    vi.advanceTimersByTime(10);
    expect(decks.map((d) => d.starts)).toEqual([1, 1]);
    expect([decks[0].paused, decks[1].paused]).toEqual([false, true]);
    expect(transport.get().isPlaying).toBe(true);
    // A paused song keeps its deck: it is not started by an unlock.
    transport.pause();
    vi.advanceTimersByTime(0);
    onPause.mockClear();
    transport.unlockIdleDecks();
    await flush();
    vi.advanceTimersByTime(10);
    expect(decks.map((d) => d.starts)).toEqual([1, 2]);
    expect(decks[0].paused).toBe(true);
    expect(transport.get().isPlaying).toBe(false);
    expect(onPause).not.toHaveBeenCalled();
  });
});

describe('priming the incoming deck of a crossfade', () => {
  it.each(ENGINES)('a manual fade (%s, late events %j) starts and stops its deck before the read; the fade runs as ever', async (engine, late) => {
    const { transport, decks, onPause, playA, reads } = setUp(engine, late);
    await playA();
    const fading = transport.crossfade(B, 'manual');
    // Before the incoming song is read: started once, stopped, silent, at 0.
    expect(reads.at(-1)).toEqual([1, true]);
    expect([decks[1].starts, decks[1].paused, decks[1].volume, decks[1].currentTime]).toEqual([1, true, 0, 0]);
    await fading;
    vi.advanceTimersByTime(INCOMING_START_MS);
    expect([decks[0].paused, decks[1].paused, decks[1].src]).toEqual([false, false, 'blob:2']);
    expect(transport.get()).toMatchObject({ isPlaying: true, isCrossfading: true, nowPlayingItem: B });
    vi.advanceTimersByTime(10_000);
    expect(transport.get()).toMatchObject({ isPlaying: true, isCrossfading: false, activeDeck: 1 });
    expect(onPause).not.toHaveBeenCalled();
  });

  it('a transposed fade primes its deck too; an auto-play fade, which no touch starts, does not', async () => {
    const t = setUp('pending', true);
    await t.playA();
    t.transport.transpose(1);
    t.fake.players[0].load();
    const fading = t.transport.transposeCrossfade(B);
    expect([t.decks[1].starts, t.decks[1].paused]).toEqual([1, true]);
    await fading;
    expect(t.decks[1].paused).toBe(false);

    const auto = setUp('pending', true);
    await auto.playA();
    const autoFade = auto.transport.crossfade(B, 'auto');
    expect(auto.decks[1].starts).toBe(0);
    await autoFade;
  });

  it.each([['manual'], ['auto']] as const)('the desktop primes nothing: a %s fade starts its deck only when the fade does', async (kind) => {
    const { transport, decks, playA } = setUp('pending', false, { primeDecks: false });
    await playA();
    await transport.crossfade(B, kind);
    expect(decks[1].starts).toBe(0);
    vi.advanceTimersByTime(INCOMING_START_MS);
    expect(decks[1].starts).toBe(1);
  });
});
