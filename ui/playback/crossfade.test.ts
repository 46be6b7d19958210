import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { fakeAudio, FakeMedia } from '../tests/fakeDecks';
import { CROSSFADE_MS, INCOMING_START_MS, TRANSPOSE_FADE_TICKS } from './crossfadeRules';
import { createTransport, type TransportDeps } from './transport';

const song = (name: string): LibraryNode => ({ name, type: 'file', path: `/m/Set/${name}.ogg` });
const A = song('A');
const B = song('B');
const flush = async () => { for (let i = 0; i < 20; i++) await Promise.resolve(); };

async function setUp(infos: Record<string, FileInfo> = {}, deps: Partial<TransportDeps> = {}) {
  const fake = fakeAudio();
  let n = 0;
  const revoked: string[] = [];
  const events = { failed: [] as string[], crossfade: [] as string[], ended: [] as string[] };
  const transport = createTransport({
    audio: fake.audio,
    readFile: async () => new Uint8Array([1, 2, 3]),
    objectUrl: { create: () => `blob:${++n}`, revoke: (u) => { revoked.push(u); } },
    mimeTypeFor: () => 'audio/ogg',
    fileInfo: (path) => infos[path],
    setPageFilterGains: () => {},
    onSongFailed: (item) => { events.failed.push(item.name); },
    onSongEnded: (item) => { events.ended.push(item.name); },
    onCrossfade: (event, item, kind) => { events.crossfade.push(`${event} ${item.name} ${kind}`); },
    ...deps,
  });
  const decks = [new FakeMedia(), new FakeMedia()];
  transport.attachDeck(0, decks[0]);
  transport.attachDeck(1, decks[1]);
  transport.load(A);
  await flush();
  decks[0].duration = 30;
  decks[0].emit('durationchange');
  return { transport, decks, fake, revoked, events };
}

const ms = (t: number) => vi.advanceTimersByTime(t);

beforeEach(() => { vi.useFakeTimers(); });
afterEach(() => { vi.useRealTimers(); vi.restoreAllMocks(); });

describe('deck-to-deck crossfade', () => {
  it('fades over 12 s in 50 ms ticks, starts the incoming song at 2 s from 0, and swaps the decks', async () => {
    const { transport, decks, revoked, events } = await setUp({ [B.path]: { volumeGain: 1.5 } });
    const [out, inc] = decks;
    transport.setVolume(40);
    decks[0].currentTime = 10;
    await transport.crossfade(B, 'manual');
    // The manual fade makes the song the now-playing one at once and keeps the flag up to the end.
    expect(transport.get()).toMatchObject({ nowPlayingItem: B, isCrossfading: true, activeDeck: 0 });
    expect(inc.src).toBe('blob:2');
    ms(INCOMING_START_MS - 50);
    expect(inc.paused).toBe(true);
    expect(out.volume).toBeCloseTo(0.4 * (1 - 1950 / CROSSFADE_MS), 9);
    ms(50);
    expect(inc.paused).toBe(false);
    expect(inc.currentTime).toBe(0);
    // Halfway through the rise: the incoming deck climbs to its own volume rule (40 % × 1.5).
    ms(5000);
    expect(inc.volume).toBeCloseTo(0.6 * 0.5, 9);
    expect(out.volume).toBeCloseTo(0.4 * (1 - 7000 / CROSSFADE_MS), 9);
    expect(transport.get().isCrossfading).toBe(true);
    ms(5000);
    expect(transport.get()).toMatchObject({ activeDeck: 1, isCrossfading: false, isPlaying: true, nowPlayingItem: B });
    expect(out.src).toBe('');
    expect(out.paused).toBe(true);
    expect(inc.volume).toBeCloseTo(0.6, 9);
    expect(revoked).toEqual(['blob:1']);
    expect(events.crossfade).toEqual(['placed B manual', 'incomingStarted B manual', 'done B manual']);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('pause holds the fade on both decks and play goes on from there', async () => {
    const { transport, decks } = await setUp();
    const [out, inc] = decks;
    await transport.crossfade(B, 'auto');
    ms(3000);
    const levels = [out.volume, inc.volume];
    transport.pause();
    expect([out.paused, inc.paused, transport.get().isPlaying]).toEqual([true, true, false]);
    ms(20_000);
    expect([out.volume, inc.volume]).toEqual(levels);
    expect(transport.get().isCrossfading).toBe(true);
    transport.play();
    expect([out.paused, inc.paused]).toEqual([false, false]);
    ms(CROSSFADE_MS - 3000 - 50);
    expect(transport.get().activeDeck).toBe(0);
    ms(50);
    expect(transport.get()).toMatchObject({ activeDeck: 1, nowPlayingItem: B, isCrossfading: false });
  });

  it('counts on after the outgoing song ended, so the fade completes at 12 s', async () => {
    const { transport, decks, events } = await setUp();
    const [out, inc] = decks;
    out.currentTime = 25;
    await transport.crossfade(B, 'manual');
    ms(5000);
    out.advance(5);
    expect(out.ended).toBe(true);
    // The outgoing end is neither a pause nor an end of the song while the fade runs.
    expect(transport.get().isPlaying).toBe(true);
    expect(events.ended).toEqual([]);
    ms(CROSSFADE_MS - 5000);
    expect(transport.get()).toMatchObject({ activeDeck: 1, isPlaying: true });
    expect(inc.paused).toBe(false);
  });

  it('a settings save completes the fade at once instead of freezing it', async () => {
    const { transport, decks } = await setUp();
    const [out, inc] = decks;
    await transport.crossfade(B, 'auto');
    ms(1000);
    transport.completeCrossfade();
    expect(transport.get()).toMatchObject({ activeDeck: 1, nowPlayingItem: B, isCrossfading: false, isPlaying: true });
    expect([inc.paused, inc.currentTime, inc.volume]).toEqual([false, 0, 0.5]);
    expect(out.src).toBe('');
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([
    ['an unreadable song', { readFile: async (p: string) => { if (p === B.path) throw new Error('gone'); return new Uint8Array(3); } }, false],
    ['a song that does not decode', {}, true],
  ])('%s: the fade is logged and cut off, the outgoing song plays on', async (_label, deps, decodeError) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { transport, decks, events } = await setUp({}, deps);
    const [out, inc] = decks;
    await transport.crossfade(B, 'auto');
    // A song that does not decode fails again when its source is tried once more.
    if (decodeError) { ms(2000); inc.emit('error'); inc.emit('error'); }
    expect(log).toHaveBeenCalledWith('Autoplay crossfade failed:', expect.any(Error));
    expect(events.failed).toEqual(['B']);
    expect(transport.get()).toMatchObject({ isCrossfading: false, nowPlayingItem: A, activeDeck: 0 });
    expect([out.paused, out.volume, inc.src]).toEqual([false, 0.5, '']);
    expect(vi.getTimerCount()).toBe(0);
  });

  it('a source the engine refuses once is tried again and the fade goes on', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { transport, decks, events } = await setUp();
    const [, inc] = decks;
    const loads = vi.spyOn(inc, 'load');
    await transport.crossfade(B, 'auto');
    inc.emit('error');
    expect(loads).toHaveBeenCalledTimes(1);
    expect(inc.src).toBe('blob:2');
    ms(CROSSFADE_MS);
    expect(transport.get()).toMatchObject({ activeDeck: 1, nowPlayingItem: B, isCrossfading: false, isPlaying: true });
    expect(inc.paused).toBe(false);
    expect(events.failed).toEqual([]);
    expect(log).not.toHaveBeenCalled();
  });

  it('a load cuts a running fade off; the auto-play clean-up spares a paused deck and empties an ended one', async () => {
    const { transport, decks } = await setUp();
    const [out, inc] = decks;
    await transport.crossfade(B, 'auto');
    ms(4000);
    transport.autoPlayCleanUp();
    expect([inc.src, inc.paused, out.paused, out.volume]).toEqual(['', true, false, 0.5]);
    expect(transport.get().isCrossfading).toBe(false);
    transport.pause();
    transport.autoPlayCleanUp();
    expect(out.src).toBe('blob:1');
    out.play();
    out.advance(40);
    transport.autoPlayCleanUp();
    expect(out.src).toBe('');
    expect(transport.get()).toMatchObject({ nowPlayingItem: null, activeDeck: 0 });
    transport.load(A);
    await flush();
    await transport.crossfade(B, 'manual');
    transport.load(B);
    await flush();
    expect(transport.get()).toMatchObject({ isCrossfading: false, activeDeck: 0, nowPlayingItem: B });
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('crossfade out of the transposed player', () => {
  async function transposed(infos: Record<string, FileInfo> = {}) {
    const ctx = await setUp(infos);
    ctx.transport.transpose(1);
    ctx.fake.players[0].load();
    return ctx;
  }

  it('starts the incoming deck at once and fades by counted transport ticks over 240 ticks', async () => {
    const { transport, decks, fake } = await transposed({ [A.path]: { transposeVolumeGain: 2 } });
    const inc = decks[1];
    await transport.transposeCrossfade(B);
    expect([inc.paused, inc.currentTime, inc.volume]).toEqual([false, 0, 0]);
    ms(60 * 50);
    expect(fake.players[0].volumeDb).toBeCloseTo(20 * Math.log10(2) + 2.5 - 60 * 0.25, 9);
    expect(inc.volume).toBeCloseTo(0.5 * 0.25, 9);
    // Paused: the transport stops, no tick counts, the incoming deck waits too.
    transport.pause();
    expect(inc.paused).toBe(true);
    ms(10_000);
    expect(inc.volume).toBeCloseTo(0.125, 9);
    transport.play();
    expect(inc.paused).toBe(false);
    ms((TRANSPOSE_FADE_TICKS - 61) * 50);
    expect(fake.players[0].disposed).toBe(false);
    ms(50);
    expect(fake.players[0].disposed).toBe(true);
    expect(fake.isStarted()).toBe(false);
    expect(transport.get()).toMatchObject({ currentTranspose: 0, nowPlayingItem: B, activeDeck: 1, isCrossfading: false, isPlaying: true });
    expect(decks[0].src).toBe('');
    expect(inc.volume).toBe(0.5);
  });

  it('runs on past the transposed song end without pausing the transport or ending the song', async () => {
    const { transport, fake, events } = await transposed();
    transport.setPlaybackRate(1);
    await transport.transposeCrossfade(B);
    // The 100 ms poll sees the song end (30 s) during the fade: it must not stop the transport.
    fake.advance(31);
    ms(TRANSPOSE_FADE_TICKS * 50);
    expect(events.ended).toEqual([]);
    expect(transport.get()).toMatchObject({ nowPlayingItem: B, currentTranspose: 0 });
  });
});

describe('a song shorter than the fade', () => {
  beforeEach(() => { vi.useFakeTimers(); });
  afterEach(() => { vi.useRealTimers(); });

  it('that ended during the fade is handled as ended once its deck is active', async () => {
    const { transport, decks, events } = await setUp();
    await transport.crossfade(B, 'auto');
    vi.advanceTimersByTime(INCOMING_START_MS);
    decks[1].duration = 3;
    decks[1].advance(3);
    vi.advanceTimersByTime(CROSSFADE_MS);
    expect(transport.get()).toMatchObject({ activeDeck: 1, nowPlayingItem: B, isPlaying: false });
    expect(events.ended).toEqual(['B']);
  });

  it('a playing song whose element already reports an end (a VBR MP3 in WebKitGTK) plays on', async () => {
    const { transport, decks, events } = await setUp();
    await transport.crossfade(B, 'auto');
    vi.advanceTimersByTime(INCOMING_START_MS);
    decks[1].ended = true;
    vi.advanceTimersByTime(CROSSFADE_MS);
    expect(transport.get()).toMatchObject({ activeDeck: 1, isPlaying: true });
    expect(events.ended).toEqual([]);
  });
});

describe('the equaliser mapping', () => {
  it('live moves, stored values and the transposed filters all get the slider value itself', async () => {
    const page: number[] = [];
    const infos: Record<string, FileInfo> = {};
    const { transport, fake } = await setUp(infos, { setPageFilterGains: (g) => { page.push(g.bass); } });
    transport.setEq('bass', -6);
    expect(page.at(-1)).toBe(-6);
    expect(transport.get().eqSettings.bass).toBe(-6);
    infos[A.path] = { bass: -6 };
    transport.refreshFileInfo();
    expect(page.at(-1)).toBe(-6);
    transport.transpose(1);
    const gains: number[] = [];
    fake.players[0].setFilterGains = (g) => { gains.push(g.bass); };
    fake.players[0].load();
    transport.setEq('bass', -4);
    transport.refreshFileInfo();
    expect(gains).toEqual([-4, -6]);
    transport.setEq('bass', Number.NaN);
    expect(transport.get().eqSettings.bass).toBe(-6);
  });
});

describe('what follows a fade and a refused play', () => {
  it('a fade from a song once transposed releases its player: the next transposition loads the new song', async () => {
    const { transport, decks, fake } = await setUp();
    transport.transpose(1);
    fake.players[0].load();
    transport.transpose(-1);
    expect(fake.players[0].disposed).toBe(false);
    await transport.crossfade(B, 'manual');
    transport.completeCrossfade();
    expect(fake.players[0].disposed).toBe(true);
    expect(transport.get()).toMatchObject({ nowPlayingItem: B, activeDeck: 1 });
    transport.transpose(1);
    expect(fake.players).toHaveLength(2);
    fake.players[1].load();
    expect(decks[1].paused).toBe(true);
    expect(fake.players[1].disposed).toBe(false);
  });

  it.each(['manual', 'auto'] as const)('a song put on a deck by a %s fade is reported as loaded, so its tempo is measured', async (kind) => {
    const loaded: string[] = [];
    const { transport } = await setUp({}, { onLoaded: (item) => { loaded.push(item.name); } });
    await transport.crossfade(B, kind);
    expect(loaded).toEqual(['A', 'B']);
  });

  it('a fade asked for while the transposed player still loads starts from the deck at once', async () => {
    const { transport, decks, fake, events } = await setUp();
    transport.transpose(1);
    await transport.transposeCrossfade(B);
    expect(fake.players[0].disposed).toBe(true);
    expect(transport.get()).toMatchObject({ currentTranspose: 0, nowPlayingItem: B, isCrossfading: true });
    expect(events.crossfade).toEqual(['placed B manual']);
    ms(INCOMING_START_MS);
    expect(decks[1].paused).toBe(false);
  });

  it('a refused first play is tried once with the song read anew; a second refusal tells the user, and play reads it again', async () => {
    const reads: string[] = [];
    const told: string[] = [];
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { transport, decks, events } = await setUp({}, {
      readFile: async (path) => { reads.push(path); return new Uint8Array([1]); },
      onPlayFailed: (item) => { told.push(item.name); },
    });
    // The element reports its error, then the play is refused, as the window's engine does.
    let refusals = 1;
    const play = decks[0].play.bind(decks[0]);
    decks[0].play = () => {
      if (refusals-- <= 0) return play();
      decks[0].emit('error');
      return Promise.reject(Object.assign(new Error('The operation is not supported.'), { name: 'NotSupportedError' }));
    };
    // Refused once: read again and played, nobody told.
    reads.length = 0;
    transport.load(B);
    await flush();
    expect(reads).toEqual([B.path, B.path]);
    expect(decks[0].paused).toBe(false);
    expect(transport.get().isPlaying).toBe(true);
    expect([events.failed, told]).toEqual([[], []]);
    // Refused twice: the user is told once, and play reads the song anew instead of repeating the failure.
    refusals = 2;
    transport.load(A);
    await flush();
    expect(told).toEqual(['A']);
    expect(events.failed).toEqual(['A']);
    expect(log).toHaveBeenCalledWith('Audio playback failed:', expect.objectContaining({ name: 'NotSupportedError' }));
    reads.length = 0;
    transport.play();
    await flush();
    expect(reads).toEqual([A.path]);
    expect(decks[0].paused).toBe(false);
  });
});
