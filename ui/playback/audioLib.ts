// The one module that owns the transposed path: the pitch-shifting engine (Signalsmith
// Stretch, a WebAssembly AudioWorklet), its three filters and level, the transport it
// follows, the master output and the gain-to-decibel conversion. Everything else imports
// from here; nothing else touches the engine.
//
// The transport is the song's clock while transposed: it advances one second per second
// from where it was (re)started, and a player that follows it plays the song from that
// position at its own rate (so the caller maps transport seconds to song seconds with the
// rate, re-anchoring at every start, seek and speed change).
import { createDefaultBackend } from './audioEngine';
import { DECODED_MAX_SECONDS, IDLE_SUSPEND_MS, suspendContext, wakeContext } from './pageAudioGraph';
import { EQ_BANDS as BANDS, type Band } from './playbackRules';

export type { Band } from './playbackRules';
export { gainToDb } from './playbackRules';

// Time from a start request to the scheduled start. The engine fades a start in over about
// half a second centred on it, so most of the fade falls before the start: a caller that
// keeps the deck sounding until then (start time = now + this lead) hands over without a dip.
export const START_LEAD_SECONDS = 0.35;
// Decoded songs kept at once: the loaded one and one crossfading out.
const KEPT_SONGS = 2;

/** What the adapter needs of a pitch-shifting engine node holding one song. */
export interface StretchEngine {
  readonly node: AudioNode;
  readonly durationSeconds: number;
  /** From `outputTime` (context seconds) on, play the song from `input` at `rate`, shifted;
   *  a new call replaces any change not yet due. */
  schedule(s: { outputTime: number; input: number; rate: number; semitones: number; active: boolean }): void;
  /** From `outputTime` on, silence (the engine idles). */
  stopAt(outputTime: number): void;
  /** Frees the song's samples. */
  release(): void;
}

/** The audio context and the engine factory; tests pass a fake. */
export interface AudioBackend {
  context(): BaseAudioContext & { resume?: () => Promise<void> };
  /** Decodes the song and makes an engine node holding it. */
  loadEngine(source: string | AudioBuffer): Promise<StretchEngine>;
  /** Decodes a sound at its address (then loadEngine takes the buffer). */
  decode?(url: string): Promise<AudioBuffer>;
}

export interface TransposedPlayer {
  setDetune(cents: number): void;
  /** Kept for the callers of the granular player; the engine has no grains. */
  setGrain(sizeSeconds: number, overlapSeconds: number): void;
  setPlaybackRate(rate: number): void;
  setVolumeDb(db: number): void;
  setFilterGains(gains: Record<Band, number>): void;
  /** The song position being heard (seconds), or null before the song is loaded. */
  songSeconds(): number | null;
  /** The song's length once loaded (seconds), else null. */
  durationSeconds(): number | null;
  dispose(): void;
}

export interface TransposedPlayerOptions {
  playbackRate: number;
  gains: Record<Band, number>;
  volumeDb: number;
  onLoad: () => void;
  onError: (e: unknown) => void;
}

const dbToGain = (db: number) => (db === -Infinity ? 0 : 10 ** (db / 20));

export interface Transport {
  isStarted(): boolean;
  start(fromSeconds: number): void;
  pause(): void;
  stop(): void;
  seconds(): number;
  setSeconds(s: number): void;
}

// A free-running player of a short sound (the extra-sound slots and their editor's preview):
// started and stopped by itself at an offset, not by the transport, at a rate with the pitch
// kept, looping by starting again at its end, into the master output.
export interface SoundPlayer {
  readonly loaded: boolean;
  // Seconds; 0 while unknown.
  readonly bufferDuration: number;
  readonly playbackRate: number;
  setPlaybackRate(rate: number): void;
  setLoop(loop: boolean): void;
  setDetune(cents: number): void;
  setVolumeDb(db: number): void;
  // On a stopped player.
  startAt(offsetSeconds: number): void;
  // Answers whether it was playing (only then does its stop callback follow).
  stop(): boolean;
  dispose(): void;
}

export interface SoundPlayerOptions {
  playbackRate: number; loop: boolean; detune: number; volumeDb: number;
  // Kept for the callers of the granular player; the engine has no grains.
  grainSize?: number; overlap?: number;
  onLoad: () => void; onError: (e: unknown) => void; onStop: () => void;
}

export interface AudioLibrary {
  transport: Transport;
  createSoundPlayer(url: string, p: SoundPlayerOptions): SoundPlayer;
  /** The sound a player decoded for this address, while one holds it; null otherwise. */
  decodedSound(url: string): Promise<AudioBuffer> | null;
  isRunning(): boolean;
  clockNow(): number;
  createTransposedPlayer(source: string | AudioBuffer, p: TransposedPlayerOptions): TransposedPlayer;
  /** Decodes a song ahead, so its first transposition starts at once. */
  prepareSong(source: string | AudioBuffer): Promise<void>;
  /** Frees a song's decoded audio (call when the song is unloaded). */
  releaseSong(source: string | AudioBuffer): void;
  startAudioLibrary(): Promise<void>;
  masterVolumeDb(): number;
  rampMasterVolume(db: number, seconds: number): void;
}

interface Follower { onTransport(): void }

interface KeptSong { engine: Promise<StretchEngine>; inUse: boolean }

const RESUME_TRIES = 4;
const RESUME_WAIT_MS = 250;

export function createAudioLibrary(backend: AudioBackend): AudioLibrary {
  let master: GainNode | null = null;
  let masterDb = 0;
  const ctx = () => backend.context();
  const output = () => {
    if (!master) {
      master = ctx().createGain();
      master.connect(ctx().destination);
    }
    return master;
  };

  // Transport: state, the position it stood at when (re)started, and the context time
  // from which it advances.
  let state: 'started' | 'paused' | 'stopped' = 'stopped';
  let offset = 0;
  let anchorAt = 0;
  let justPaused: number | null = null;  // the position of a pause in the running task
  const followers = new Set<Follower>();
  const notify = () => { for (const f of followers) f.onTransport(); };

  // The context runs only while something may sound (the transport runs or a sound plays):
  // a running context, and a transposition's worklet in it, cost the window its idle time.
  let sounding = 0;
  let sleepTimer: ReturnType<typeof setTimeout> | null = null;
  const wake = () => {
    if (sleepTimer !== null) clearTimeout(sleepTimer);
    sleepTimer = null;
    wakeContext(ctx());
  };
  const settle = () => {
    if (state === 'started' || sounding > 0) return wake();
    if (sleepTimer !== null) return;
    sleepTimer = setTimeout(() => {
      sleepTimer = null;
      suspendContext(ctx() as BaseAudioContext & { suspend?: () => Promise<void> }, () => state === 'started' || sounding > 0);
    }, IDLE_SUSPEND_MS);
  };
  const now = () => ctx().currentTime;
  const transport: Transport = {
    isStarted: () => state === 'started',
    seconds: () => (state === 'started' ? offset + Math.max(0, now() - anchorAt) : offset),
    start: (fromSeconds) => {
      offset = Math.max(0, fromSeconds);
      // A pause and a start from the same place in one go (a speed change) goes straight on.
      const goesOn = justPaused !== null && Math.abs(justPaused - offset) < 1e-3;
      anchorAt = now() + (goesOn ? 0 : START_LEAD_SECONDS);
      state = 'started';
      wake();
      notify();
    },
    pause: () => {
      if (state !== 'started') return;
      offset = transport.seconds();
      state = 'paused';
      justPaused = offset;
      queueMicrotask(() => { justPaused = null; });
      notify();
      settle();
    },
    stop: () => {
      offset = 0;
      state = 'stopped';
      notify();
      settle();
    },
    setSeconds: (s) => {
      offset = Math.max(0, s);
      if (state === 'started') anchorAt = now() + START_LEAD_SECONDS;
      notify();
    },
  };

  // Decoded songs, by their in-memory address (or the decoded buffer itself).
  const kept = new Map<string | AudioBuffer, KeptSong>();
  const releaseSong = (source: string | AudioBuffer) => {
    const song = kept.get(source);
    if (!song) return;
    kept.delete(source);
    void song.engine.then((e) => { e.node.disconnect(); e.release(); }, () => {});
  };
  const keep = (source: string | AudioBuffer): KeptSong => {
    let song = kept.get(source);
    if (song) {  // most recently used last
      kept.delete(source);
      kept.set(source, song);
      return song;
    }
    song = { engine: backend.loadEngine(source), inUse: false };
    kept.set(source, song);
    song.engine.catch(() => { if (kept.get(source) === song) kept.delete(source); });
    for (const [key, s] of kept) {
      if (kept.size <= KEPT_SONGS) break;
      if (key !== source && !s.inUse) releaseSong(key);
    }
    return song;
  };

  function createTransposedPlayer(source: string | AudioBuffer, p: TransposedPlayerOptions): TransposedPlayer {
    const c = ctx();
    const level = c.createGain();
    level.gain.value = dbToGain(p.volumeDb);
    let volumeDb = p.volumeDb;
    const filters = {} as Record<Band, BiquadFilterNode>;
    let previous: AudioNode = level;
    for (const { band, type, frequency, q } of BANDS) {
      const f = c.createBiquadFilter();
      f.type = type;
      f.frequency.value = frequency;
      if (q !== undefined) f.Q.value = q;
      f.gain.value = p.gains[band];
      previous.connect(f);
      previous = f;
      filters[band] = f;
    }
    previous.connect(output());

    let rate = p.playbackRate;
    let semitones = 0;
    let engine: StretchEngine | null = null;
    let disposed = false;
    // Where the player is in the song: `input` at context time `at`, moving at `rate` while playing.
    let anchor: { at: number; input: number } | null = null;
    const playing = () => state === 'started';
    const positionAt = (t: number) => {
      if (!anchor) return transport.seconds();
      return playing() ? anchor.input + Math.max(0, t - anchor.at) * rate : anchor.input;
    };
    // Tells the engine the whole current state, from the moment it takes effect.
    const resync = () => {
      if (!engine || disposed) return;
      if (!playing()) {
        engine.stopAt(now());
        return;
      }
      const at = Math.max(now(), anchor!.at);
      const input = positionAt(at);
      anchor = { at, input };
      // Past the song's end the engine plays silence until the transport stops.
      engine.schedule({ outputTime: at, input, rate, semitones, active: true });
    };
    const follower: Follower = {
      // A start or seek of the transport puts the player at the transport position.
      onTransport: () => {
        anchor = { at: playing() ? anchorAt : now(), input: offset };
        resync();
      },
    };
    followers.add(follower);
    follower.onTransport();

    const song = keep(source);
    const attach = (e: StretchEngine) => {
      if (disposed) return;
      if (song.inUse) throw new Error('The song is already playing transposed');
      song.inUse = true;
      engine = e;
      e.node.connect(level);
      follower.onTransport();
      p.onLoad();
    };
    song.engine.then(attach).catch((e: unknown) => { if (!disposed) p.onError(e); });

    return {
      setDetune: (cents) => {
        if (semitones === cents / 100) return;
        if (anchor) anchor = { at: Math.max(now(), anchor.at), input: positionAt(Math.max(now(), anchor.at)) };
        semitones = cents / 100;
        resync();
      },
      setGrain: () => {},
      setPlaybackRate: (r) => {
        if (r === rate) return;
        if (anchor) anchor = { at: Math.max(now(), anchor.at), input: positionAt(Math.max(now(), anchor.at)) };
        rate = r;
        resync();
      },
      setVolumeDb: (db) => {
        if (db === volumeDb) return;
        volumeDb = db;
        level.gain.value = dbToGain(db);
      },
      setFilterGains: (gains) => { for (const { band } of BANDS) filters[band].gain.value = gains[band]; },
      songSeconds: () => (engine ? positionAt(now()) : null),
      durationSeconds: () => engine?.durationSeconds ?? null,
      dispose: () => {
        if (disposed) return;
        disposed = true;
        followers.delete(follower);
        if (engine) {
          engine.stopAt(now());
          engine.node.disconnect();
          song.inUse = false;
        }
        level.disconnect();
        for (const { band } of BANDS) filters[band].disconnect();
      },
    };
  }

  // Each sound's decoded samples, while a player holds them: the extra sounds' routing plays the
  // same sound from them, so a sound is decoded once, not once for each context.
  const sounds = new Map<string, { decoded: Promise<AudioBuffer>; holders: number }>();
  const holdSound = (url: string, decode: (url: string) => Promise<AudioBuffer>) => {
    let held = sounds.get(url);
    if (!held) {
      const entry = { decoded: decode(url), holders: 0 };
      // A longer sound plays on its element; its samples are not kept beside the engine's copy.
      const drop = () => { if (sounds.get(url) === entry) sounds.delete(url); };
      entry.decoded.then((b) => { if (!(b.duration <= DECODED_MAX_SECONDS)) drop(); }, drop);
      sounds.set(url, entry);
      held = entry;
    }
    const entry = held;
    entry.holders += 1;
    let released = false;
    return {
      decoded: entry.decoded,
      // Only this holder's entry counts down: one dropped meanwhile may have a successor.
      release: () => {
        if (released) return;
        released = true;
        if ((entry.holders -= 1) <= 0 && sounds.get(url) === entry) sounds.delete(url);
      },
    };
  };

  function createSoundPlayer(url: string, p: SoundPlayerOptions): SoundPlayer {
    const level = ctx().createGain();
    level.gain.value = dbToGain(p.volumeDb);
    level.connect(output());
    let engine: StretchEngine | null = null;
    let disposed = false;
    let rate = p.playbackRate > 0 ? p.playbackRate : 1;
    let loop = p.loop;
    let semitones = p.detune / 100;
    // While playing: the sound's position `input` at context time `at`.
    let run: { at: number; input: number } | null = null;
    let endTimer: ReturnType<typeof setTimeout> | null = null;
    const duration = () => engine?.durationSeconds ?? 0;
    const position = () => (run ? run.input + Math.max(0, now() - run.at) * rate : 0);
    const clearEnd = () => {
      if (endTimer !== null) clearTimeout(endTimer);
      endTimer = null;
    };
    // A sound in a run keeps the context awake.
    const setRun = (next: { at: number; input: number } | null) => {
      if (!run && next) sounding += 1;
      if (run && !next) sounding -= 1;
      run = next;
      if (!next) settle();
    };
    const finish = (): boolean => {
      clearEnd();
      engine?.stopAt(now());
      const was = run !== null;
      setRun(null);
      if (was) p.onStop();
      return was;
    };
    const play = (input: number) => {
      if (!engine || disposed) return;
      wake();
      const at = now();
      setRun({ at, input });
      engine.schedule({ outputTime: at, input, rate, semitones, active: true });
      clearEnd();
      const left = Math.max(0, (duration() - input) / rate);
      endTimer = setTimeout(() => {
        endTimer = null;
        if (!run) return;
        if (loop) play(0);
        else finish();
      }, left * 1000);
    };
    const decode = backend.decode?.bind(backend);
    const sound = decode ? holdSound(url, decode) : null;
    (sound ? sound.decoded.then((b) => backend.loadEngine(b)) : backend.loadEngine(url)).then((e) => {
      if (disposed) {
        e.release();
        return;
      }
      engine = e;
      e.node.connect(level);
      p.onLoad();
    }, (e: unknown) => { if (!disposed) p.onError(e); });
    return {
      get loaded() { return engine !== null; },
      get bufferDuration() { return duration(); },
      get playbackRate() { return rate; },
      setPlaybackRate: (r) => {
        if (r === rate || !(r > 0)) return;
        const at = position();
        rate = r;
        if (run) play(at);
      },
      setLoop: (l) => { loop = l; },
      setDetune: (cents) => {
        if (semitones === cents / 100) return;
        semitones = cents / 100;
        if (run) play(position());
      },
      setVolumeDb: (db) => { level.gain.value = dbToGain(db); },
      startAt: (offset) => play(Math.max(0, offset)),
      stop: () => finish(),
      dispose: () => {
        if (disposed) return;
        disposed = true;
        sound?.release();
        clearEnd();
        setRun(null);
        if (engine) {
          engine.stopAt(now());
          engine.node.disconnect();
          engine.release();
        }
        level.disconnect();
      },
    };
  }

  return {
    transport,
    createSoundPlayer,
    decodedSound: (url) => sounds.get(url)?.decoded ?? null,
    isRunning: () => ctx().state === 'running',
    clockNow: () => now(),
    createTransposedPlayer,
    prepareSong: async (source) => { await keep(source).engine; },
    releaseSong,
    // In the window a sound at a target tempo once never started, the context that had slept
    // still suspended after the press: a resume left unanswered or without effect is asked
    // again until the context runs, and the caller goes on after a bounded wait either way.
    startAudioLibrary: async () => {
      const c = ctx();
      for (let i = 0; i < RESUME_TRIES && c.state !== 'running' && c.resume; i++) {
        let timer: ReturnType<typeof setTimeout> | undefined;
        const waited = new Promise<void>((done) => { timer = setTimeout(done, RESUME_WAIT_MS); });
        await Promise.race([c.resume(), waited]);
        clearTimeout(timer);
      }
    },
    masterVolumeDb: () => masterDb,
    rampMasterVolume: (db, seconds) => {
      const g = output().gain;
      const t = now();
      masterDb = db;
      g.cancelScheduledValues(t);
      g.setValueAtTime(g.value, t);
      g.linearRampToValueAtTime(dbToGain(db), t + seconds);
    },
  };
}

let library: AudioLibrary | null = null;
const lib = () => (library ??= createAudioLibrary(createDefaultBackend()));

export const transport: Transport = {
  isStarted: () => lib().transport.isStarted(),
  start: (s) => lib().transport.start(s),
  pause: () => lib().transport.pause(),
  stop: () => lib().transport.stop(),
  seconds: () => lib().transport.seconds(),
  setSeconds: (s) => lib().transport.setSeconds(s),
};

/** Loads the song (an in-memory address or a decoded buffer); the player follows the transport. */
export function createTransposedPlayer(source: string | AudioBuffer, p: TransposedPlayerOptions): TransposedPlayer {
  return lib().createTransposedPlayer(source, p);
}
export const prepareSong = (source: string | AudioBuffer) => lib().prepareSong(source);
export const releaseSong = (source: string | AudioBuffer) => lib().releaseSong(source);
export const startAudioLibrary = () => lib().startAudioLibrary();
export const masterVolumeDb = () => lib().masterVolumeDb();
export const rampMasterVolume = (db: number, seconds: number) => lib().rampMasterVolume(db, seconds);
export const createSoundPlayer = (url: string, p: SoundPlayerOptions) => lib().createSoundPlayer(url, p);
export const decodedSound = (url: string) => lib().decodedSound(url);
export const isAudioLibraryRunning = () => lib().isRunning();
// The audio library's clock, in seconds.
export const audioClockNow = () => lib().clockNow();
