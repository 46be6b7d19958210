// The playback transport: the two decks, the transposed player and the song clock, as a plain
// module with its own state. Media elements, the audio library and the file reads come in
// from outside, so the unit tests run it with fakes. It also runs the crossfades: deck to deck
// (manual and auto-play) and from the transposed player to a deck.
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { mp3HeadBytes, MP3_HEAD_BYTES, mp3HeaderLength, mp3Length } from '../core/mp3Length';
import type { TransposedPlayer } from './audioLib';
import { CROSSFADE_TICK_MS, deckFadeStep, transposeFadeStep } from './crossfadeRules';
import {
  anchorClock, clampSpeed, clockAtLeast, deckVolume, detuneCents, GRAIN_OVERLAP_SECONDS, GRAIN_SIZE_SECONDS, handBackToDeck,
  handOverToGranular, hasUsableDuration, masterTargetDb, needsGrainReset, nextTranspose, pageFilterGains,
  pollTransposed, previewFilterGains, progressPercent, seekClock, seekTarget, shouldApplyStoredRate, songPositionAt, SPEED_MAX, storedEqSettings, storedPlaybackRate,
  transposedPlayerVolumeDb, transposeTransition, type EqPreviewRules, type EqSettings, type EqValues, type TransposedClock,
} from './playbackRules';

// What the transport needs of an audio element.
export interface MediaElementLike {
  src: string;
  currentTime: number;
  readonly duration: number;
  readonly paused: boolean;
  readonly ended?: boolean;
  playbackRate: number;
  volume: number;
  play(): Promise<void>;
  pause(): void;
  load(): void;
  removeAttribute(name: string): void;
  addEventListener(type: string, listener: () => void): void;
  removeEventListener(type: string, listener: () => void): void;
}

// What it needs of the audio library adapter (audioLib.ts).
export interface AudioLibraryLike {
  /** Seconds from a transport start to the transposed player's first sound. */
  readonly START_LEAD_SECONDS: number;
  transport: {
    isStarted(): boolean;
    start(fromSeconds: number): void;
    pause(): void;
    stop(): void;
    seconds(): number;
    setSeconds(s: number): void;
  };
  createTransposedPlayer(url: string, p: {
    playbackRate: number; gains: EqValues; volumeDb: number; onLoad: () => void; onError: (e: unknown) => void;
  }): TransposedPlayer;
  /** Frees a song's decoded audio (the adapter keeps it for the song's next transposition). */
  releaseSong(url: string): void;
  masterVolumeDb(): number;
  rampMasterVolume(db: number, seconds: number): void;
  /** The context whose clock the transport counts in runs (it sleeps while nothing sounds). */
  isAudioLibraryRunning(): boolean;
  /** Wakes that context; done once its clock runs. */
  startAudioLibrary(): Promise<void>;
}

export interface TransportDeps {
  audio: AudioLibraryLike;
  readFile(path: string): Promise<Uint8Array>;
  // A song's address on the host's media server: the deck streams it and starts before the
  // whole file is read. Without it (or when it fails) the song is read whole into memory.
  openSong?(path: string): Promise<string>;
  // The first `bytes` bytes at a song's address. An MP3 streamed by address has its length from
  // its first frame's header: the media server puts a seek table in front of a variable-rate
  // song that has none, and one of a single rate (no header) is timed right by the element.
  // Without it the song is read whole for its length.
  readSongStart?(address: string, bytes: number): Promise<Uint8Array>;
  // Transposition goes from −range to +range semitones (the layout's choice; 6 without one).
  transposeRange?: number;
  objectUrl: { create(bytes: Uint8Array, type: string): string; revoke(url: string): void };
  mimeTypeFor(path: string): string;
  fileInfo(path: string): FileInfo | undefined;
  // The page's three equaliser filters; a live change may glide at its own time constant.
  setPageFilterGains(gains: EqValues, timeConstant?: number): void;
  // When a song's stored equaliser values become the working ones: at every volume or file-info
  // change (the desktop), or only when another song is loaded, the filters then following the
  // values in force.
  eqCopy?: 'everyChange' | 'newSongOnly';
  // The time constant of an equaliser change while it is being adjusted (the filters' own without it).
  liveEqTimeConstant?: number;
  // A touch screen's engine lets an element play from a timer only once it was started inside a
  // touch: a manual or transposed crossfade then starts and stops its incoming deck before the
  // read, so the deck may start on its own two seconds later.
  primeDecks?: boolean;
  onLoaded?(item: LibraryNode): void;
  // The deck (or the transposed player) paused: the lyrics lock is released.
  onPause?(): void;
  // The active deck (or the transposed clock) moved on; remaining is song seconds to the end.
  onProgress?(remaining: number): void;
  // The song ended by itself while no crossfade ran.
  onSongEnded?(item: LibraryNode): void;
  // A song could not be read or decoded (a load, or a crossfade's incoming song).
  onSongFailed?(item: LibraryNode): void;
  // The loaded song's element refused to play it twice, the second time read anew: the user is told.
  onPlayFailed?(item: LibraryNode): void;
  // A crossfade placed its song ('placed'), started it (t = 2 s) or finished ('done').
  onCrossfade?(event: 'placed' | 'incomingStarted' | 'done', item: LibraryNode, kind: CrossfadeKind): void;
  setInterval?(fn: () => void, ms: number): unknown;
  clearInterval?(handle: unknown): void;
  setTimeout?(fn: () => void, ms: number): unknown;
  clearTimeout?(handle: unknown): void;
  // Milliseconds of a steady clock (the page's own without it).
  now?(): number;
}

export interface TransportState {
  nowPlayingItem: LibraryNode | null;
  isPlaying: boolean;
  currentTime: number;
  duration: number;
  progress: number;
  userVolume: number;
  playbackRate: number;
  eqSettings: EqSettings;
  currentTranspose: number;
  activeDeck: 0 | 1;
  // A crossfade places or fades a song: play and pause reach both decks, the end step waits.
  isCrossfading: boolean;
}

export type CrossfadeKind = 'manual' | 'auto' | 'transpose';
export type EqKey = keyof EqSettings;

export interface Transport {
  get(): TransportState;
  subscribe(listener: () => void): () => void;
  attachDeck(index: 0 | 1, el: MediaElementLike | null): void;
  // The song already on the deck is kept unless `fromStart`: then it is read and played anew.
  load(item: LibraryNode | null, options?: { fromStart?: boolean }): void;
  play(): void;
  pause(): void;
  seek(percent: number): void;
  restart(): void;
  setVolume(volume: number): void;
  setPlaybackRate(rate: number): void;
  transpose(delta: 1 | -1): void;
  // File infos changed: the volume and equaliser rule runs again for the loaded song.
  refreshFileInfo(): void;
  // One equaliser field, heard at once; nothing is stored.
  setEq(key: EqKey, value: number): void;
  // Other equaliser values heard for a while (the volume adjuster's row); the working values,
  // which the equaliser panel shows, stay, and the next volume application brings them back.
  previewEq(eq: EqSettings, rules: Readonly<EqPreviewRules>): void;
  // Deck to deck into another song: 'manual' (the song is the now-playing one at once) or 'auto'.
  crossfade(item: LibraryNode, kind: 'manual' | 'auto'): Promise<void>;
  // From the transposed player into another song on a deck.
  transposeCrossfade(item: LibraryNode): Promise<void>;
  // The settings save: a running crossfade finishes at once, never freezing half-way.
  completeCrossfade(): void;
  // Auto-play turned off: a running crossfade is cut off, the idle deck and an ended deck emptied.
  autoPlayCleanUp(options?: { keepEnded?: boolean }): void;
  // The transposed song goes back to its deck where it is (auto-play plays untransposed).
  leaveTransposition(): void;
  // Inside a touch: each paused deck without a song is started and stopped at once, so that it
  // may play later without one. Nothing is heard and no state changes.
  unlockIdleDecks(): void;
  dispose(): void;
}

export const TRANSPOSED_POLL_MS = 100;
// A playing deck this close to its end that shows no progress for this long has ended.
export const END_STALL_SECONDS = 1.5;
export const END_STALL_MS = 3000;
// Elsewhere a deck without progress for this long has its song loaded anew there, a few times a song.
export const STALL_MS = 1500;
const MAX_STALL_RELOADS = 3;
// A deck loaded anew that does not know its song again within this long (its metadata never
// came) is loaded once more, a few times a song: it would stay paused and silent.
export const RELOAD_WAIT_MS = 3000;
const MAX_RELOAD_RETRIES = 3;
// How far a reported place may stray from where the song can be and still count as heard.
const CREDIBLE_SLACK_SECONDS = 1;
// A hand-over waits this long at most for the transposed player's clock to wake.
export const CLOCK_WAKE_MS = 1000;
// Back from the transposed player, the deck takes the song over only once its time is this many
// song seconds past where it started: the window's engine reports about a second at once at a
// start, also at one that then stands still for good.
export const RETURN_RUN_SECONDS = 2;
// The deck starts this far ahead of the player: about how long its first sound takes.
export const RETURN_LEAD_SECONDS = 0.05;
// A deck that does not run again within this (loading, then standing) is loaded anew, a few times.
export const RETURN_WAIT_MS = 3000;
const RETURN_TRIES = 3;

const INITIAL: TransportState = {
  nowPlayingItem: null, isPlaying: false, currentTime: 0, duration: 0, progress: 0, userVolume: 50,
  playbackRate: 1, eqSettings: storedEqSettings(null), currentTranspose: 0, activeDeck: 0, isCrossfading: false,
};

interface Fade {
  kind: CrossfadeKind;
  item: LibraryNode;
  // The song that was playing before, restored as the now-playing one when the fade is cut off.
  outgoingItem: LibraryNode | null;
  incoming: MediaElementLike;
  incomingUrl: string | null;
  incomingFrames: number | null;
  timer: unknown;
  ticks: number;
  started: boolean;
  userPaused: boolean;
  // The incoming source was set once more after an error.
  retried: boolean;
}

// A deck coming back from the transposed player: loaded anew and silent, it starts ahead of the
// player and is watched until it has run on its own.
interface Return {
  d: MediaElementLike;
  tries: number;
  // Set once it knows the song again and was started.
  started: boolean;
  // Where it started, where it was last seen moving, and when.
  from: number;
  last: number;
  lastAt: number;
  onLoaded: () => void;
  // The player goes once the deck has the song (the transposition was left, not set to 0).
  dropPlayer?: boolean;
}

// Ended and stopped: WebKitGTK reports `ended` for a variable-bit-rate MP3 that still plays
// (its length is only an estimate until the end), so a playing element never counts as ended.
const hasEnded = (el: MediaElementLike) => !!el.ended && el.paused;

const reportPlayFailure = (e: unknown) => {
  if ((e as { name?: string })?.name !== 'AbortError') console.error('Audio playback failed:', e);
};

export function createTransport(deps: TransportDeps): Transport {
  const { audio } = deps;
  const every = deps.setInterval ?? ((fn: () => void, ms: number) => setInterval(fn, ms));
  const stopEvery = deps.clearInterval ?? ((h: unknown) => clearInterval(h as ReturnType<typeof setInterval>));
  const after = deps.setTimeout ?? ((fn: () => void, ms: number) => setTimeout(fn, ms));
  const cancel = deps.clearTimeout ?? ((h: unknown) => clearTimeout(h as ReturnType<typeof setTimeout>));
  let state: TransportState = { ...INITIAL };
  const listeners = new Set<() => void>();
  const decks: (MediaElementLike | null)[] = [null, null];
  const detach: (() => void)[] = [() => {}, () => {}];
  let url: string | null = null;
  let loadedPath: string | null = null;
  let rateAppliedPath: string | null = null;
  // The song whose stored equaliser values were last copied into the working ones.
  let eqAppliedPath: string | null = null;
  let loadToken = 0;
  // An MP3's length read from its frames: the element may learn it only at the end.
  let framesLength: number | null = null;
  // The song's transposed player is kept (its decoded audio with it) until another song loads.
  let player: { instance: TransposedPlayer; ready: boolean } | null = null;
  // 'on' while the transposed player plays the song: the transport is then the song's clock.
  let path: 'deck' | 'waiting' | 'on' = 'deck';
  let clock: TransposedClock = anchorClock(0, 0, 1);
  let poll: unknown = null;
  let active: 0 | 1 = 0;
  let fade: Fade | null = null;
  // Set from the hand-over's start until the transposed player sounds: the deck still plays.
  let leadTimer: unknown = null;
  // Set from a hand-back until the deck runs: the player sounds the song untransposed meanwhile.
  let returning: Return | null = null;
  // A load's play is pending: its refusal, not the element's error event, decides (and may try again).
  let starting = false;
  // The loaded song that could not be played: play reads it anew instead of repeating the failure.
  let failedPath: string | null = null;

  // Decks started only to be allowed to play later: their own play and pause are no song's.
  const priming = new Set<MediaElementLike>();
  const isPriming = (el: MediaElementLike) => priming.has(el) && !el.src;
  // Decks whose stuck song is being loaded anew, with the place it goes back to: that load's
  // pause is not the user's, and the song's place is that one until it is known there.
  const reloading = new Map<MediaElementLike, number>();
  // Started and stopped at once; the refusal (or the stop's abort of the start) is ignored. The
  // element's own play and pause events come a task later, so the mark lasts past them.
  const prime = (el: MediaElementLike) => {
    priming.add(el);
    let started: Promise<void>;
    try {
      started = Promise.resolve(el.play());
    } catch {
      started = Promise.resolve();
    }
    if (!el.paused) el.pause();
    el.currentTime = 0;
    void started.catch(() => {}).then(() => after(() => priming.delete(el), 0));
  };

  const set = (patch: Partial<TransportState>) => {
    state = { ...state, ...patch };
    for (const l of [...listeners]) l();
  };
  const deck = () => decks[active];
  const idle = () => decks[active === 0 ? 1 : 0];

  // Where a deck gets the song from. By address the length of an MP3 is read from its frames
  // afterwards, off the path to the first sound; `frames` hears of it when the length is known.
  async function songSource(songPath: string, frames: (seconds: number | null) => void): Promise<string> {
    const type = deps.mimeTypeFor(songPath);
    if (deps.openSong) {
      let address: string | null = null;
      try {
        address = await deps.openSong(songPath);
      } catch (e) {
        console.warn('The song is read whole instead of streamed:', e);
      }
      if (address) {
        if (type === 'audio/mpeg') void mp3LengthOf(songPath, address).then(frames, () => frames(null));
        else frames(null);
        return address;
      }
    }
    const bytes = await deps.readFile(songPath);
    frames(type === 'audio/mpeg' ? mp3Length(bytes) : null);
    return deps.objectUrl.create(bytes, type);
  }
  // A whole read of every song as it loads cost a copy of the file in the web view's memory
  // that it kept (hours of auto-play grew by a song's size each song); the start is enough.
  async function mp3LengthOf(songPath: string, address: string): Promise<number | null> {
    const read = deps.readSongStart;
    if (!read) return mp3Length(await deps.readFile(songPath));
    let head = await read(address, MP3_HEAD_BYTES);
    const needed = mp3HeadBytes(head);
    if (head.length >= MP3_HEAD_BYTES && needed > head.length) head = await read(address, needed);
    return mp3HeaderLength(head);
  }
  const empty = (el: MediaElementLike | null) => {
    if (!el) return;
    reloading.delete(el);
    stopReloadTimer(el);
    el.pause();
    el.removeAttribute('src');
    el.load();
  };
  // The incoming deck of a fade starts; a refusal is logged and the fade goes on.
  const playIncoming = (el: MediaElementLike) => {
    void el.play().catch((e: unknown) => console.error('Inactive player failed to play:', e));
  };
  const incomingTarget = (item: LibraryNode) => deckVolume(state.userVolume, deps.fileInfo(item.path)?.volumeGain);
  const songPosition = () => songPositionAt(clock, audio.transport.seconds());
  const placeTransport = (pos: number) => {
    audio.transport.setSeconds(pos);
    clock = seekClock(clock, pos);
  };
  const shownAt = (time: number, duration = state.duration) => ({
    currentTime: time, progress: progressPercent(time, duration),
  });

  // The loaded song's MP3 length from its frames, once read.
  const learnLength = (seconds: number | null) => {
    framesLength = seconds;
    if (seconds === null) return;
    set({ duration: seconds, ...(path === 'on' ? {} : shownAt(deck()?.currentTime ?? 0, seconds)) });
  };

  const startPoll = () => {
    if (poll !== null) return;
    poll = every(() => {
      const d = deck();
      // Within the lead the deck's place, up to where the player will take over.
      if (leadTimer !== null && d) { set({ isPlaying: true, ...shownAt(Math.min(d.currentTime, songPosition())) }); return; }
      const running = audio.transport.isStarted();
      if (returning) watchReturn();
      if (path !== 'on') return;
      const r = pollTransposed({ onPlayer: true, transportStarted: running,
        transportPosition: audio.transport.seconds(), duration: state.duration, clock });
      if (!r) { if (state.isPlaying !== running) set({ isPlaying: running }); return; }
      // During a fade the transport runs on past the end: the fade counts its ticks by it.
      if (r.ended && fade) return;
      if (r.ended) {
        cancelReturn();
        audio.transport.pause();
        stopPoll();
        placeTransport(state.duration);
        set({ isPlaying: false, currentTime: state.duration, progress: 100 });
        if (state.nowPlayingItem) deps.onSongEnded?.(state.nowPlayingItem);
        return;
      }
      set({ isPlaying: true, ...(r.shown ?? {}) });
      deps.onProgress?.(r.remaining);
    }, TRANSPOSED_POLL_MS);
  };
  const stopPoll = () => {
    if (poll !== null) stopEvery(poll);
    poll = null;
  };

  // The lead is over (or cut short by another command): the deck pauses, the player has the song.
  const endLead = () => {
    if (leadTimer === null) return;
    cancel(leadTimer);
    leadTimer = null;
    deck()?.pause();
  };

  const disposePlayer = () => {
    cancelReturn();
    if (leadTimer !== null) { cancel(leadTimer); leadTimer = null; }
    audio.transport.stop();
    player?.instance.dispose();
    player = null;
    path = 'deck';
    stopPoll();
  };

  // The song goes: the adapter's decoded copy of it with it.
  const releaseUrl = () => {
    if (!url) return;
    audio.releaseSong(url);
    deps.objectUrl.revoke(url);
    url = null;
  };

  const tunePlayer = (from: number, to: number) => {
    if (!player || to === 0) return;
    player.instance.setDetune(detuneCents(to));
    if (needsGrainReset(from, to)) player.instance.setGrain(GRAIN_SIZE_SECONDS, GRAIN_OVERLAP_SECONDS);
  };

  // Taken when the player is ready, from where the deck is then: the player sounds a lead
  // after its start, from where the deck will be by then, and the deck plays on until that
  // moment, so the song neither jumps back nor drops out.
  // The lead is counted on the player's clock, which stands still while its context sleeps
  // and until it has woken (longer on a busy machine): the deck would pause before the player
  // sounds, and the player sound from behind where the deck was. The deck plays on until it runs.
  const handOver = (woken = false) => {
    const d = deck();
    if (!d || !player?.ready || path !== 'waiting') return;
    if (!woken && !d.paused && !audio.isAudioLibraryRunning()) {
      let done = false;
      const go = () => {
        if (done) return;
        done = true;
        cancel(timer);
        handOver(true);
      };
      const timer = after(go, CLOCK_WAKE_MS);
      audio.startAudioLibrary().then(go, go);
      return;
    }
    path = 'on';
    tunePlayer(0, state.currentTranspose);
    // The deck's place is read right before the start: whatever runs between puts the player behind it.
    const plan = handOverToGranular({ deckPlaying: !d.paused || reloading.has(d), deckPosition: reloading.get(d) ?? d.currentTime, rate: state.playbackRate,
      startLeadSeconds: audio.START_LEAD_SECONDS });
    clock = plan.clock;
    if (plan.startTransport) audio.transport.start(plan.transportFrom);
    else audio.transport.setSeconds(plan.transportFrom);
    if (plan.deckPausesAfter > 0) {
      leadTimer = after(() => {
        endLead();
        // A busy machine can hold the page between the deck's read and the start, or the clock
        // can run slow: the player is then behind what the deck played. The song's place goes
        // on from where it was heard, not back.
        clock = clockAtLeast(clock, audio.transport.seconds(), d.currentTime);
        set(shownAt(songPosition()));
      }, plan.deckPausesAfter * 1000);
      set({ isPlaying: true, ...shownAt(d.currentTime) });
    } else {
      d.pause();
      set({ isPlaying: plan.startTransport, ...shownAt(plan.transportFrom) });
    }
    startPoll();
  };

  const handBack = () => {
    const d = deck();
    if (leadTimer !== null) {
      // Back before the player sounded: the deck never stopped.
      cancel(leadTimer);
      leadTimer = null;
      audio.transport.stop();
      stopPoll();
      path = 'deck';
      if (d) set({ isPlaying: !d.paused, ...shownAt(d.currentTime) });
      return;
    }
    const r = handBackToDeck({ transportStarted: audio.transport.isStarted(), transportPosition: audio.transport.seconds(), clock });
    // A playing song stays on the player, untransposed, until its deck runs again: a paused deck
    // in the page audio graph that is sent to its place and played now and then stands still
    // and silent for good.
    if (r.resume && d && player) {
      player.instance.setDetune(0);
      beginReturn(d);
      return;
    }
    audio.transport.stop();
    stopPoll();
    path = 'deck';
    if (!d) return;
    placeDeck(d, r.position);
    set(shownAt(r.position));
    if (r.resume) void d.play().catch(reportPlayFailure);
    else set({ isPlaying: false });
  };

  const deckTarget = () => (state.nowPlayingItem ? incomingTarget(state.nowPlayingItem) : deckVolume(state.userVolume));
  // The deck is loaded anew (not sent to its place) and started silent once it knows the song.
  const loadReturning = (r: Return) => {
    const { d } = r;
    const src = d.src;
    d.removeEventListener('loadedmetadata', r.onLoaded);
    r.tries += 1;
    r.started = false;
    r.lastAt = now();
    r.onLoaded = () => {
      d.removeEventListener('loadedmetadata', r.onLoaded);
      if (returning !== r || d.src !== src) return;
      const at = Math.max(0, songPosition() + RETURN_LEAD_SECONDS * state.playbackRate);
      if (hasUsableDuration(state.duration) && at >= state.duration - END_STALL_SECONDS) return;
      d.currentTime = at;
      d.playbackRate = state.playbackRate;
      r.started = true;
      r.from = at;
      r.last = at;
      r.lastAt = now();
      void d.play().catch(reportPlayFailure);
    };
    d.volume = 0;
    d.addEventListener('loadedmetadata', r.onLoaded);
    d.pause();
    d.src = src;
    d.load();
  };
  const beginReturn = (d: MediaElementLike) => {
    cancelReturn();
    const r: Return = { d, tries: 0, started: false, last: 0, lastAt: now(), from: 0, onLoaded: () => {} };
    returning = r;
    loadReturning(r);
  };
  // The return is dropped: the deck waits paused, at its level, for the next one.
  function cancelReturn() {
    const r = returning;
    if (!r) return;
    returning = null;
    r.d.removeEventListener('loadedmetadata', r.onLoaded);
    r.d.pause();
    r.d.volume = deckTarget();
  }
  // The return ends with the song on the deck: the player goes quiet (and goes, if the
  // transposition was left), the deck has its level.
  const backOnDeck = (r: Return) => {
    returning = null;
    r.d.removeEventListener('loadedmetadata', r.onLoaded);
    audio.transport.stop();
    stopPoll();
    path = 'deck';
    if (!fade) r.d.volume = deckTarget();
    if (r.dropPlayer && player) {
      player.instance.dispose();
      player = null;
    }
  };
  // The deck has the song from where it runs.
  const takeOver = (r: Return) => {
    const { d } = r;
    backOnDeck(r);
    heard = { d, at: d.currentTime, since: now() };
    set({ isPlaying: true, ...shownAt(d.currentTime) });
    watchStall(d);
  };
  // Each poll tick of a return: a deck that ran long enough takes over; one that did not start
  // or stood still too long is loaded anew, and after a few tries the player keeps the song.
  function watchReturn() {
    const r = returning;
    if (!r) return;
    const { d } = r;
    const t = d.currentTime;
    if (r.started && !d.paused && t > r.last) {
      r.last = t;
      r.lastAt = now();
      if (t - r.from >= RETURN_RUN_SECONDS) takeOver(r);
      return;
    }
    const wait = r.started ? STALL_MS : RETURN_WAIT_MS;
    if (now() - r.lastAt < wait) return;
    if (r.tries >= RETURN_TRIES) {
      console.warn('The song\'s deck did not run again; the song plays on, untransposed, in the transposed player.');
      cancelReturn();
      return;
    }
    console.warn(`The song's deck did not run again within ${(wait / 1000).toFixed(1)} s; it is loaded anew.`);
    loadReturning(r);
  }
  // A command that needs the deck ends a return at once: the deck has the song from where the
  // player is, loaded anew there if it is not running yet.
  const settleReturn = () => {
    const r = returning;
    if (!r) return;
    if (r.started && !r.d.paused && r.last > r.from) return takeOver(r);
    const pos = songPosition();
    backOnDeck(r);
    set({ isPlaying: true, ...shownAt(pos) });
    reloadAt(r.d, pos);
  };

  const applyFileInfo = () => {
    const item = state.nowPlayingItem;
    if (!item) {
      eqAppliedPath = null;
      deps.setPageFilterGains({ bass: 0, mid: 0, treble: 0 });
      set({ eqSettings: storedEqSettings(null) });
      return;
    }
    const info = deps.fileInfo(item.path);
    const d = deck();
    // While a fade runs it owns both decks' volumes; a deck coming back is silent until it runs.
    if (d && !fade && returning?.d !== d) d.volume = deckVolume(state.userVolume, info?.volumeGain);
    try {
      const target = masterTargetDb(state.userVolume);
      if (audio.masterVolumeDb() !== target) audio.rampMasterVolume(target, 0.1);
    } catch (e) {
      console.warn('Master volume change failed:', e);
    }
    const copy = deps.eqCopy !== 'newSongOnly' || eqAppliedPath !== item.path;
    if (copy) eqAppliedPath = item.path;
    const eq = copy ? storedEqSettings(info) : state.eqSettings;
    const patch: Partial<TransportState> = copy ? { eqSettings: eq } : {};
    if (shouldApplyStoredRate(rateAppliedPath, item.path)) {
      rateAppliedPath = item.path;
      patch.playbackRate = storedPlaybackRate(info);
    }
    set(patch);
    deps.setPageFilterGains(pageFilterGains(eq));
    try {
      if (!fade) player?.instance.setVolumeDb(transposedPlayerVolumeDb(eq.transposeVolumeGain));
      player?.instance.setFilterGains(pageFilterGains(eq));
    } catch (e) {
      console.warn('Failed to update transposed player properties:', e);
    }
  };

  // The window's engine now and then stalls a playing song and never goes on: after a seek
  // (a long FLAC stood still a second later, silent) or in its last moments (it never ends).
  // A deck that shows no progress at all gets its song loaded anew at that place: asking a stuck
  // player for its place again seldom moved it (a song back from the transposed player, sent to
  // its place while paused, stood still and silent through the crossfade after it). One that
  // stands still that close to its end counts as ended, so auto-play goes on.
  let stallTimer: unknown = null;
  let reloads = 0;
  // Where the active deck was last heard to be, and when: where the transport sent it, then each
  // time update that moved on no faster than the fastest speed could. The window's engine now and
  // then reports a song far ahead of that: straight at its end (a song back from the transposed
  // player ended at once, 44 s early), or 34 s on and standing still there. Such a place is not
  // the song's.
  const now = deps.now ?? (() => performance.now());
  let heard: { d: MediaElementLike; at: number; since: number } | null = null;
  const credible = (d: MediaElementLike, t: number) => {
    if (heard?.d !== d) return true;
    const seconds = (now() - heard.since) / 1000;
    return t >= heard.at - CREDIBLE_SLACK_SECONDS && t <= heard.at + seconds * SPEED_MAX + CREDIBLE_SLACK_SECONDS;
  };
  const noteHeard = (d: MediaElementLike) => {
    if (credible(d, d.currentTime)) heard = { d, at: d.currentTime, since: now() };
  };
  // Where a song stopped by the engine goes on: where it stood, or where it was last heard.
  const resumePlace = (d: MediaElementLike, at: number) => (credible(d, at) || !heard ? at : heard.at);
  // An end well before the fastest speed could have got there: where the song would be instead.
  const earlyEnd = (d: MediaElementLike): number | null => {
    if (heard?.d !== d || !hasUsableDuration(state.duration)) return null;
    const seconds = (now() - heard.since) / 1000;
    if (state.duration - (heard.at + seconds * SPEED_MAX) <= END_STALL_SECONDS) return null;
    return Math.min(heard.at + seconds * (d.playbackRate || 1), state.duration - END_STALL_SECONDS);
  };
  // A deck being loaded anew takes its place once it knows the song.
  const placeDeck = (d: MediaElementLike, at: number) => {
    heard = { d, at, since: now() };
    if (reloading.has(d)) reloading.set(d, at);
    else d.currentTime = at;
  };
  let reloadRetries = 0;
  const reloadTimers = new Map<MediaElementLike, unknown>();
  const stopReloadTimer = (d: MediaElementLike) => {
    if (reloadTimers.has(d)) cancel(reloadTimers.get(d));
    reloadTimers.delete(d);
  };
  const reloadAt = (d: MediaElementLike, at: number) => {
    const src = d.src;
    reloading.set(d, at);
    stopReloadTimer(d);
    const go = () => {
      d.removeEventListener('loadedmetadata', go);
      stopReloadTimer(d);
      const place = reloading.get(d);
      // Paused, emptied, given another song or handed to the transposed player meanwhile (while
      // that player still loads, the deck is what is heard).
      if (!reloading.delete(d) || place === undefined || d.src !== src) return;
      placeDeck(d, place);
      if (d === deck() && path !== 'on') void d.play().catch(reportPlayFailure);
    };
    reloadTimers.set(d, after(() => {
      reloadTimers.delete(d);
      const place = reloading.get(d);
      // Paused, emptied or given another song meanwhile: nothing waits for it.
      if (place === undefined || d.src !== src || reloadRetries >= MAX_RELOAD_RETRIES) return;
      reloadRetries += 1;
      d.removeEventListener('loadedmetadata', go);
      console.warn(`The song was not loaded again within ${RELOAD_WAIT_MS / 1000} s; it is loaded once more at ${place.toFixed(2)} s.`);
      reloadAt(d, place);
    }, RELOAD_WAIT_MS));
    d.addEventListener('loadedmetadata', go);
    d.src = src;
    d.load();
  };
  const stopWatch = () => {
    if (stallTimer !== null) cancel(stallTimer);
    stallTimer = null;
  };
  const watchStall = (d: MediaElementLike) => {
    stopWatch();
    if (!hasUsableDuration(state.duration)) return;
    const at = d.currentTime;
    // Standing still near its end after a jump there is no end either.
    const nearEnd = state.duration - at <= END_STALL_SECONDS && credible(d, at);
    stallTimer = after(() => {
      stallTimer = null;
      if (d !== deck() || path === 'on' || d.paused || hasEnded(d)) return;
      // Moved on without a time update since (the engine's jump ahead before it stands still):
      // watched on from there, or no update would ever arm the watch again.
      if (d.currentTime !== at) { watchStall(d); return; }
      // A fade's outgoing song is loaded anew too; its end belongs to the fade.
      if (nearEnd && fade) return;
      if (nearEnd) {
        console.warn(`The song stood still ${(state.duration - at).toFixed(2)} s before its end; it counts as ended.`);
        d.pause();
        set({ isPlaying: false, ...shownAt(state.duration) });
        if (state.nowPlayingItem) deps.onSongEnded?.(state.nowPlayingItem);
        return;
      }
      if (reloads >= MAX_STALL_RELOADS) return;
      reloads += 1;
      const place = resumePlace(d, at);
      console.warn(`The song stood still at ${at.toFixed(2)} s; it is loaded again at ${place.toFixed(2)} s.`);
      reloadAt(d, place);
      watchStall(d);
    }, nearEnd ? END_STALL_MS : STALL_MS);
  };

  const deckHandlers = (d: MediaElementLike): Record<string, () => void> => {
    // WebKitGTK reports an MP3's length later than its first metadata event: every change counts.
    const takeDuration = () => {
      if (framesLength !== null || d !== deck() || !hasUsableDuration(d.duration) || d.duration === state.duration) return;
      set({ duration: d.duration, ...(path === 'on' ? {} : shownAt(d.currentTime, d.duration)) });
    };
    return {
      loadedmetadata: takeDuration,
      durationchange: takeDuration,
      // An event comes a task late: the element's state now decides (a deck started and stopped
      // in one go sends both events, neither of them for a song).
      play: () => { if (path !== 'on' && d === deck() && !d.paused && !isPriming(d)) set({ isPlaying: true }); },
      // The hand-over pauses the deck on purpose; the song plays on in the transposed player.
      // An outgoing song ending during a fade is not a pause: the incoming one plays.
      pause: () => {
        if (path === 'on' || d !== deck() || !d.paused || (fade && hasEnded(d)) || isPriming(d) || reloading.has(d)) return;
        if (hasEnded(d) && earlyEnd(d) !== null) return;
        set({ isPlaying: false });
        deps.onPause?.();
      },
      timeupdate: () => {
        if (path === 'on' || d !== deck()) return;
        // WebKit learns a raw AAC stream's length later without a duration change event.
        takeDuration();
        noteHeard(d);
        if (hasUsableDuration(d.duration)) set({ currentTime: d.currentTime, progress: progressPercent(d.currentTime, state.duration || d.duration) });
        if (hasUsableDuration(state.duration)) deps.onProgress?.(state.duration - d.currentTime);
        watchStall(d);
      },
      ended: () => {
        if (path === 'on' || d !== deck() || fade) return;
        const back = hasEnded(d) ? earlyEnd(d) : null;
        if (back !== null) {
          heard = null;
          if (reloads < MAX_STALL_RELOADS) {
            reloads += 1;
            console.warn(`The song went to its end at once; it is loaded again at ${back.toFixed(2)} s.`);
            reloadAt(d, back);
            return;
          }
        }
        set({ isPlaying: false });
        if (state.nowPlayingItem) deps.onSongEnded?.(state.nowPlayingItem);
      },
      // The element could not decode the song, or the incoming song of a fade.
      error: () => {
        if (!d.src) return;
        if (fade && d === fade.incoming) {
          // The window's engine now and then refuses a source set on an element it emptied a
          // moment before; a second try of the same bytes tells that from a song that does not decode.
          if (!fade.retried && fade.incomingUrl) {
            fade.retried = true;
            d.load();
            if (fade.started && !fade.userPaused) playIncoming(d);
            return;
          }
          return failFade(new Error('the song could not be decoded'));
        }
        // The refused play has logged it already; a second try may still play it.
        if (d === deck() && !fade && !starting && state.nowPlayingItem && path !== 'on') {
          set({ isPlaying: false });
          deps.onSongFailed?.(state.nowPlayingItem);
        }
      },
    };
  };

  // ---- crossfades ----------------------------------------------------------------------------
  const stopFadeTimer = () => {
    if (fade?.timer != null) stopEvery(fade.timer);
    if (fade) fade.timer = null;
  };
  const endFade = () => {
    stopFadeTimer();
    fade = null;
    if (state.isCrossfading) set({ isCrossfading: false });
  };

  // The incoming deck's song: its read failed or it would not decode. The outgoing song plays on.
  function failFade(e: unknown) {
    const f = fade;
    if (!f) return;
    const text = f.kind === 'manual' ? 'Manual crossfade failed:' : f.kind === 'auto' ? 'Autoplay crossfade failed:' : 'Transpose crossfade failed:';
    console.error(text, e);
    cutFade();
    deps.onSongFailed?.(f.item);
  }

  // The fade stops, its incoming song goes; the outgoing song plays on at its volume rule.
  function cutFade() {
    const f = fade;
    if (!f) return;
    endFade();
    empty(f.incoming);
    if (f.incomingUrl) deps.objectUrl.revoke(f.incomingUrl);
    if (f.outgoingItem) loadedPath = f.outgoingItem.path;
    if (f.outgoingItem && f.kind === 'manual' && state.nowPlayingItem?.path === f.item.path) set({ nowPlayingItem: f.outgoingItem });
    applyFileInfo();
  }

  // The incoming deck becomes the active one; the outgoing deck is emptied.
  function swapDecks(f: Fade) {
    const old = deck();
    const oldUrl = url;
    // The outgoing song's transposed player (kept after it was set back to 0) goes with it:
    // a later transposition must load the new song.
    if (f.kind !== 'transpose' && player) {
      player.instance.dispose();
      player = null;
      path = 'deck';
    }
    active = active === 0 ? 1 : 0;
    url = f.incomingUrl;
    framesLength = f.incomingFrames;
    empty(old);
    if (oldUrl && oldUrl !== url) {
      audio.releaseSong(oldUrl);
      deps.objectUrl.revoke(oldUrl);
    }
    const d = f.incoming;
    const duration = framesLength ?? (hasUsableDuration(d.duration) ? d.duration : 0);
    loadedPath = f.item.path;
    set({ activeDeck: active, nowPlayingItem: f.item, isPlaying: !d.paused, duration, ...shownAt(d.currentTime, duration) });
  }

  function finishDeckFade() {
    const f = fade;
    if (!f) return;
    if (!f.started && !f.userPaused) {
      f.started = true;
      f.incoming.currentTime = 0;
      playIncoming(f.incoming);
    }
    endFade();
    f.incoming.volume = incomingTarget(f.item);
    swapDecks(f);
    const incomingEnded = hasEnded(f.incoming);
    if (!f.userPaused && !incomingEnded) set({ isPlaying: true });
    applyFileInfo();
    deps.onCrossfade?.('done', f.item, f.kind);
    // A song shorter than the fade ended during it: its end is handled now that it is active.
    if (incomingEnded) {
      set({ isPlaying: false });
      deps.onSongEnded?.(f.item);
    }
  }

  function finishTransposeFade() {
    const f = fade;
    if (!f) return;
    endFade();
    disposePlayer();
    f.incoming.volume = incomingTarget(f.item);
    swapDecks(f);
    set({ currentTranspose: 0, isPlaying: !f.userPaused });
    applyFileInfo();
    deps.onCrossfade?.('done', f.item, 'transpose');
  }

  // Reads the incoming song onto the idle deck; false when the fade was cut off meanwhile.
  async function placeIncoming(f: Fade, token: number): Promise<boolean> {
    try {
      const source = await songSource(f.item.path, (seconds) => {
        if (fade === f) f.incomingFrames = seconds;
        else if (f.incomingUrl && f.incomingUrl === url) learnLength(seconds);
      });
      if (fade !== f || token !== loadToken) {
        deps.objectUrl.revoke(source);
        return false;
      }
      f.incomingUrl = source;
      // Silent before its source is set: a loading element may sound a moment before it plays.
      f.incoming.volume = 0;
      f.incoming.src = f.incomingUrl;
      f.incoming.playbackRate = state.playbackRate;
      return true;
    } catch (e) {
      if (fade === f) failFade(e);
      return false;
    }
  }

  // The fade's incoming deck, started inside the touch that asked for the fade; silent, as a
  // deck emptied earlier may still hold a song.
  function primeIncoming(el: MediaElementLike) {
    if (!deps.primeDecks) return;
    el.volume = 0;
    if (el.paused) prime(el);
  }

  function beginFade(kind: CrossfadeKind, item: LibraryNode, incoming: MediaElementLike): Fade {
    stopFadeTimer();
    const f: Fade = { kind, item, outgoingItem: state.nowPlayingItem, incoming, incomingUrl: null, incomingFrames: null,
      timer: null, ticks: 0, started: false, userPaused: false, retried: false };
    fade = f;
    eqAppliedPath = null;
    // The outgoing song keeps its own speed; the incoming one gets its stored speed.
    set({ isCrossfading: true, playbackRate: storedPlaybackRate(deps.fileInfo(item.path)) });
    return f;
  }

  const crossfade = async (item: LibraryNode, kind: 'manual' | 'auto') => {
    settleReturn();
    const outgoing = deck();
    const incoming = idle();
    if (!outgoing || !incoming || path === 'on' || !item.path) return;
    if (fade) cutFade();
    const f = beginFade(kind, item, incoming);
    if (kind === 'manual') primeIncoming(incoming);
    if (!(await placeIncoming(f, loadToken))) return;
    deps.onLoaded?.(item);
    if (kind === 'manual') {
      loadedPath = item.path;
      rateAppliedPath = item.path;
      set({ nowPlayingItem: item });
      applyFileInfo();
    } else {
      rateAppliedPath = null;
    }
    deps.onCrossfade?.('placed', item, kind);
    const v0 = outgoing.volume;
    f.timer = every(() => {
      if (fade !== f || f.userPaused || (outgoing.paused && !hasEnded(outgoing))) return;
      f.ticks += 1;
      const step = deckFadeStep(f.ticks * CROSSFADE_TICK_MS, v0, incomingTarget(item));
      if (step.finished) return finishDeckFade();
      if (step.outgoing !== null) outgoing.volume = step.outgoing;
      if (step.startIncoming && !f.started) {
        f.started = true;
        incoming.currentTime = 0;
        playIncoming(incoming);
        deps.onCrossfade?.('incomingStarted', item, kind);
      }
      if (step.incoming !== null) incoming.volume = step.incoming;
    }, CROSSFADE_TICK_MS);
  };

  const transposeCrossfade = async (item: LibraryNode) => {
    const incoming = idle();
    // The transposed player is still loading: the deck is what is heard, so the fade starts
    // from it and the transposition is dropped.
    if (path === 'waiting') {
      transport.leaveTransposition();
      return crossfade(item, 'manual');
    }
    if (!player || path !== 'on' || !incoming || !item.path) return;
    if (fade) cutFade();
    const outgoingGain = state.eqSettings.transposeVolumeGain;
    const f = beginFade('transpose', item, incoming);
    primeIncoming(incoming);
    if (!(await placeIncoming(f, loadToken))) return;
    deps.onLoaded?.(item);
    loadedPath = item.path;
    f.started = true;
    playIncoming(incoming);
    deps.onCrossfade?.('placed', item, 'transpose');
    f.timer = every(() => {
      if (fade !== f || !audio.transport.isStarted()) return;
      f.ticks += 1;
      const step = transposeFadeStep(f.ticks, outgoingGain, incomingTarget(item));
      player?.instance.setVolumeDb(step.playerDb);
      incoming.volume = step.incoming;
      if (step.finished) finishTransposeFade();
    }, CROSSFADE_TICK_MS);
  };

  const transport: Transport = {
    get: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => { listeners.delete(listener); };
    },

    attachDeck(index, el) {
      detach[index]();
      detach[index] = () => {};
      decks[index] = el;
      if (!el) return;
      const handlers = deckHandlers(el);
      for (const [name, fn] of Object.entries(handlers)) el.addEventListener(name, fn);
      detach[index] = () => { for (const [name, fn] of Object.entries(handlers)) el.removeEventListener(name, fn); };
    },

    load(item, options = {}) {
      const d = deck();
      failedPath = null;
      starting = false;
      if (!options.fromStart && item?.path && item.path === loadedPath && url && d?.src === url && !fade) return;
      const token = ++loadToken;
      stopWatch();
      reloads = 0;
      reloadRetries = 0;
      heard = null;
      framesLength = null;
      // A load cuts a running fade off: every deck is emptied below.
      if (fade?.incomingUrl) deps.objectUrl.revoke(fade.incomingUrl);
      endFade();
      active = 0;
      disposePlayer();
      // Emptied as anywhere else: a reload of the song before waits for nothing.
      for (const el of decks) empty(el);
      releaseUrl();
      const rate = item?.path ? storedPlaybackRate(deps.fileInfo(item.path)) : 1;
      loadedPath = item?.path ?? null;
      eqAppliedPath = null;
      set({ nowPlayingItem: item, isPlaying: false, currentTime: 0, duration: 0, progress: 0, currentTranspose: 0, playbackRate: rate, activeDeck: 0 });
      applyFileInfo();
      if (!item?.path) return;
      // The window's engine now and then refuses a first play ("not supported") of a song it
      // plays well: the song is read and tried once more before the user is told.
      const start = async (attempt: number) => {
        let placed: string | null = null;
        const source = await songSource(item.path, (seconds) => {
          if (token === loadToken && (placed === null || url === placed)) learnLength(seconds);
        });
        placed = source;
        if (token !== loadToken) {
          deps.objectUrl.revoke(source);
          return;
        }
        releaseUrl();
        url = source;
        const target = deck();
        if (!target) return;
        starting = true;
        target.src = url;
        target.currentTime = 0;
        target.playbackRate = state.playbackRate;
        if (attempt === 0) deps.onLoaded?.(item);
        try {
          await target.play();
          starting = false;
        } catch (e) {
          if (token !== loadToken) return;
          starting = false;
          if ((e as { name?: string })?.name === 'AbortError') return;
          if (attempt === 0) {
            console.warn('Audio playback failed, reading the song again:', e);
            return start(1);
          }
          console.error('Audio playback failed:', e);
          failedPath = item.path;
          set({ isPlaying: false });
          deps.onSongFailed?.(item);
          deps.onPlayFailed?.(item);
        }
      };
      void start(0).catch((e: unknown) => {
        if (token !== loadToken) return;
        starting = false;
        console.error(`Error loading audio file "${item.name}":`, e);
        deps.onSongFailed?.(item);
      });
    },

    play() {
      if (fade) {
        fade.userPaused = false;
        if (fade.started) void fade.incoming.play().catch((e: unknown) => console.error('Failed to resume inactive player:', e));
      }
      if (path === 'on') {
        // A song that played to its end starts again from the top, as an ended deck does.
        if (hasUsableDuration(state.duration) && songPosition() >= state.duration) {
          placeTransport(0);
          set(shownAt(0));
        }
        audio.transport.start(audio.transport.seconds());
        set({ isPlaying: true });
        startPoll();
        // Set back to 0 while paused: the deck comes back now.
        const d = deck();
        if (state.currentTranspose === 0 && d) beginReturn(d);
        return;
      }
      const d = deck();
      // An outgoing song that ended during the fade stays ended.
      if (fade && d && hasEnded(d)) { set({ isPlaying: true }); return; }
      if (!fade && failedPath && state.nowPlayingItem?.path === failedPath) {
        transport.load(state.nowPlayingItem, { fromStart: true });
        return;
      }
      void d?.play().catch(reportPlayFailure);
    },

    pause() {
      if (fade) {
        fade.userPaused = true;
        fade.incoming.pause();
        const d = deck();
        if (d && hasEnded(d)) { set({ isPlaying: false }); deps.onPause?.(); return; }
      }
      if (path === 'on') {
        cancelReturn();
        // Within the lead the deck is what was heard.
        const d = deck();
        const pos = leadTimer !== null && d ? d.currentTime : songPosition();
        endLead();
        audio.transport.pause();
        // Nothing runs while paused; play starts the poll again.
        stopPoll();
        placeTransport(pos);
        set({ isPlaying: false, ...shownAt(pos) });
        deps.onPause?.();
        return;
      }
      const d = deck();
      // A song being loaded anew is paused already: it stays so.
      if (d && reloading.delete(d)) {
        set({ isPlaying: false });
        deps.onPause?.();
        return;
      }
      d?.pause();
    },

    seek(percent) {
      const d = deck();
      const target = seekTarget(percent, state.duration || (d?.duration ?? 0));
      if (!d || !target) return;
      endLead();
      if (path === 'on') placeTransport(target.time);
      else placeDeck(d, target.time);
      // A deck already started ahead of the old place starts again ahead of the new one.
      if (returning) beginReturn(returning.d);
      set({ currentTime: target.time, progress: target.progress });
    },

    restart() {
      const d = deck();
      endLead();
      if (path === 'on') placeTransport(0);
      else if (d) placeDeck(d, 0);
      else return;
      if (returning) beginReturn(returning.d);
      set({ currentTime: 0, progress: 0 });
    },

    setVolume(volume) {
      set({ userVolume: Math.max(0, Math.min(100, Math.round(volume))) });
      applyFileInfo();
    },

    setPlaybackRate(requested) {
      const rate = clampSpeed(requested);
      const d = deck();
      if (d && d.playbackRate !== rate) d.playbackRate = rate;
      if (rate === state.playbackRate && clock.rate === rate) return;
      set({ playbackRate: rate });
      if (path !== 'on') {
        player?.instance.setPlaybackRate(rate);
        clock = anchorClock(clock.transportAt, clock.songAt, rate);
        return;
      }
      // The player re-anchors itself where it is and goes straight on at the new rate; the song
      // clock does the same at the transport's reading, so time and end hold at the new speed.
      const at = audio.transport.seconds();
      const pos = songPositionAt(clock, at);
      player?.instance.setPlaybackRate(rate);
      clock = anchorClock(at, pos, rate);
    },

    transpose(delta) {
      const d = deck();
      if (!url || !loadedPath || !d || fade) return;
      const from = state.currentTranspose;
      const to = nextTranspose(from, delta, deps.transposeRange);
      if (to === null) return;
      set({ currentTranspose: to });
      switch (transposeTransition(from, to)) {
        case 'toGranular': {
          // Still on the player (its deck coming back): it is tuned again, the deck waits.
          if (path === 'on') {
            cancelReturn();
            tunePlayer(from, to);
            return;
          }
          path = 'waiting';
          if (!player) {
            const eq = state.eqSettings;
            const created: { instance: TransposedPlayer; ready: boolean } = { instance: null as unknown as TransposedPlayer, ready: false };
            created.instance = audio.createTransposedPlayer(url, {
              playbackRate: state.playbackRate, gains: pageFilterGains(eq), volumeDb: transposedPlayerVolumeDb(eq.transposeVolumeGain),
              onLoad: () => {
                if (player !== created) return;
                created.ready = true;
                handOver();
              },
              onError: (e) => {
                console.error('Transposed player failed to load:', e);
                if (player === created) player = null;  // the next transposition tries again
              },
            });
            player = created;
          }
          handOver();
          return;
        }
        case 'toDeck':
          if (path === 'on') handBack();
          else path = 'deck';
          return;
        case 'retune':
          if (path === 'on') tunePlayer(from, to);
          return;
        case 'none':
          return;
      }
    },

    refreshFileInfo: applyFileInfo,

    setEq(key, value) {
      if (!Number.isFinite(value)) return;
      const eq = { ...state.eqSettings, [key]: value };
      set({ eqSettings: eq });
      if (key === 'transposeVolumeGain') {
        if (!fade) player?.instance.setVolumeDb(transposedPlayerVolumeDb(value));
        return;
      }
      // The same gains as after a save: what is heard while adjusting is what gets stored.
      deps.setPageFilterGains(pageFilterGains(eq), deps.liveEqTimeConstant);
      player?.instance.setFilterGains(pageFilterGains(eq));
    },

    previewEq(eq, rules) {
      const gains = previewFilterGains(eq, rules.doubleCuts);
      if (![gains.bass, gains.mid, gains.treble].every(Number.isFinite)) return;
      deps.setPageFilterGains(gains, rules.timeConstant);
      if (!player) return;
      try {
        if (!fade && Number.isFinite(eq.transposeVolumeGain)) player.instance.setVolumeDb(transposedPlayerVolumeDb(eq.transposeVolumeGain));
        if (rules.transposedFilters) player.instance.setFilterGains(gains);
      } catch (e) {
        console.warn('Failed to update transposed player properties:', e);
      }
    },

    crossfade,
    transposeCrossfade,

    completeCrossfade() {
      if (!fade) return;
      if (fade.kind === 'transpose') finishTransposeFade();
      else if (fade.incomingUrl) finishDeckFade();
      else endFade();  // still reading: nothing placed yet, the outgoing song plays on
    },

    autoPlayCleanUp(options = {}) {
      stopWatch();
      cutFade();
      endFade();
      const spare = idle();
      if (spare?.src) {
        const old = spare.src;
        empty(spare);
        if (old.startsWith('blob:') && old !== url) deps.objectUrl.revoke(old);
      }
      const d = deck();
      // Only an ended song is emptied (unless the layout keeps it): a paused one can be resumed.
      if (d && hasEnded(d) && path !== 'on' && !options.keepEnded) {
        empty(d);
        if (url) deps.objectUrl.revoke(url);
        url = null;
        loadedPath = null;
        active = 0;
        set({ activeDeck: 0, isPlaying: false, nowPlayingItem: null, currentTime: 0, duration: 0, progress: 0 });
        applyFileInfo();
      }
    },

    unlockIdleDecks() {
      for (const el of decks) if (el && el.paused && !el.src && !priming.has(el)) prime(el);
    },

    leaveTransposition() {
      if (state.currentTranspose === 0) return;
      set({ currentTranspose: 0 });
      if (path === 'on') handBack();
      else path = 'deck';
      // A deck coming back lets the player go once it runs.
      if (returning) { returning.dropPlayer = true; return; }
      player?.instance.dispose();
      player = null;
    },

    dispose() {
      loadToken++;
      priming.clear();
      stopWatch();
      for (const el of decks) if (el) stopReloadTimer(el);
      endFade();
      disposePlayer();
      detach.forEach((f) => f());
      releaseUrl();
      listeners.clear();
    },
  };
  return transport;
}
