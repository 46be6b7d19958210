// The extra-sound engine: five slots, each sounding on a hidden media element (no
// transposition, pitch kept at the slot's rate) or on a granular player of the audio library
// (transposed). Media elements, the audio library, file reads and object addresses come in
// from outside, so the unit tests run the engine with fakes and fake timers.
import type { ExtraSoundSet, ExtraSoundSlot } from '../core/libraryTypes';
import type { SoundPlayer } from '../playback/audioLib';
import {
  detuneOf, elementVolume, granularLevel, granularPosition, needsGranular, RATE_REPLAY_DELAY_MS, restartDelayMs, SLOT_COUNT,
  slotRate, SOUND_GRAIN_SECONDS, SOUND_OVERLAP_SECONDS,
} from './slotRules';

export const SOUND_PATH_ATTRIBUTE = 'data-sound-path';

export interface SoundElement {
  src: string;
  currentTime: number;
  readonly duration: number;
  readonly paused: boolean;
  readonly ended: boolean;
  volume: number;
  loop: boolean;
  playbackRate: number;
  defaultPlaybackRate: number;
  preservesPitch: boolean;
  play(): Promise<void>;
  pause(): void;
  load(): void;
  getAttribute(name: string): string | null;
  setAttribute(name: string, value: string): void;
  removeAttribute(name: string): void;
  addEventListener(type: string, listener: () => void): void;
  removeEventListener(type: string, listener: () => void): void;
}

export interface SoundPlayerOptions {
  playbackRate: number; loop: boolean; detune: number; volumeDb: number; grainSize: number; overlap: number;
  onLoad: () => void; onError: (e: unknown) => void; onStop: () => void;
}

// What the engine needs of the audio library adapter (audioLib.ts).
export interface EngineAudio {
  isAudioLibraryRunning(): boolean;
  startAudioLibrary(): Promise<void>;
  audioClockNow(): number;
  gainToDb(gain: number): number;
  createSoundPlayer(url: string, options: SoundPlayerOptions): SoundPlayer;
}

export interface EngineDeps {
  audio: EngineAudio;
  readFile(path: string): Promise<Uint8Array>;
  objectUrl: { create(bytes: Uint8Array, type: string): string; revoke(url: string): void };
  mimeTypeFor(path: string): string;
  // The current set, read whenever the engine acts.
  sounds(): ExtraSoundSet;
  // The five playing flags, after every change of one.
  onFlags(flags: readonly boolean[]): void;
  // The slot's file could not be read or decoded; the slot stays silent.
  onUnreadable?(slot: number, path: string): void;
}

type Way = 'none' | 'element' | 'granular';

// How long a press waits for the slot's prepared player to load before it is loaded anew.
export const PLAYER_LOAD_WAIT_MS = 3000;

interface Slot {
  el: SoundElement | null;
  url: string | null;
  // The element's file read in flight, so a key pressed meanwhile waits for it.
  loading: { path: string; done: Promise<string | null> } | null;
  // Pauses the engine made itself whose events are still to come.
  ownPauses: number;
  player: SoundPlayer | null;
  playerPath: string | null;
  way: Way;
  startTime: number;
  startOffset: number;
  restart: ReturnType<typeof setTimeout> | null;
  replay: ReturnType<typeof setTimeout> | null;
  // Stops the engine made itself whose callbacks are still to come.
  ownStops: WeakMap<SoundPlayer, number>;
  rateHandlers: { rate: number; hold: () => void } | null;
  detach: (() => void) | null;
  // A press while the slot's player still loads: its start once the player has loaded.
  startWhenLoaded: (() => void) | null;
  // The address the element has loaded a second time after an error.
  reloadedUrl: string | null;
}

export type ExtraSoundEngine = ReturnType<typeof createExtraSoundEngine>;

export function createExtraSoundEngine(deps: EngineDeps) {
  const { audio } = deps;
  const slots: Slot[] = Array.from({ length: SLOT_COUNT }, () => ({
    el: null, url: null, loading: null, ownPauses: 0, player: null, playerPath: null, way: 'none', startTime: 0, startOffset: 0,
    restart: null, replay: null, ownStops: new WeakMap(), rateHandlers: null, detach: null, startWhenLoaded: null, reloadedUrl: null,
  }));
  let flags: boolean[] = Array(SLOT_COUNT).fill(false);
  // Bumped by every change of the set; work of an older one that finishes later is dropped.
  let generation = 0;
  let disposed = false;

  const slotOf = (i: number): ExtraSoundSlot | undefined => deps.sounds()[i];
  const levelDb = (s: ExtraSoundSlot) => audio.gainToDb(granularLevel(s));

  function setFlag(i: number, on: boolean) {
    if (flags[i] === on) return;
    flags = flags.map((f, k) => (k === i ? on : f));
    deps.onFlags(flags);
  }

  const elementPlays = (el: SoundElement | null) => !!el && el.duration > 0 && !el.paused;

  function cancelRestart(i: number) {
    const s = slots[i];
    if (s.restart !== null) clearTimeout(s.restart);
    s.restart = null;
  }

  // The element does not loop by itself: a timer takes it back to 0 at its end.
  function scheduleRestart(i: number, fromCurrent: boolean) {
    const s = slots[i];
    const slot = slotOf(i);
    if (!slot?.loop || !s.el || s.el.paused) return;
    const delay = restartDelayMs(s.el.duration, s.el.currentTime, s.el.playbackRate, fromCurrent);
    cancelRestart(i);
    s.restart = setTimeout(() => {
      s.restart = null;
      if (!s.el || s.el.paused || !slotOf(i)?.loop) return;
      s.el.currentTime = 0;
      scheduleRestart(i, false);
    }, delay);
  }

  function holdRate(i: number, rate: number) {
    const s = slots[i];
    const el = s.el;
    if (!el) return;
    if (s.rateHandlers) {
      for (const type of ['play', 'playing', 'ratechange']) el.removeEventListener(type, s.rateHandlers.hold);
    }
    const hold = () => { if (el.playbackRate !== rate) el.playbackRate = rate; };
    s.rateHandlers = { rate, hold };
    for (const type of ['play', 'playing', 'ratechange']) el.addEventListener(type, hold);
  }

  // A pause of a playing element that is not the end of its sound.
  function pauseOwn(i: number) {
    const el = slots[i].el;
    if (!el || el.paused) return;
    slots[i].ownPauses++;
    el.pause();
  }

  function stopPlayer(i: number, player: SoundPlayer | null) {
    if (!player) return;
    // Counted before the stop: its callback may come at once or later.
    const own = slots[i].ownStops;
    own.set(player, (own.get(player) ?? 0) + 1);
    let stopped = false;
    try {
      stopped = player.stop();
    } catch { /* a player that is not running */ }
    if (!stopped) own.set(player, Math.max(0, (own.get(player) ?? 1) - 1));
  }

  function disposePlayer(i: number) {
    const s = slots[i];
    const player = s.player;
    s.startWhenLoaded = null;
    s.player = null;
    s.playerPath = null;
    if (!player) return;
    stopPlayer(i, player);
    try { player.dispose(); } catch { /* already gone */ }
  }

  function releaseElement(i: number) {
    const s = slots[i];
    if (s.url) deps.objectUrl.revoke(s.url);
    s.url = null;
    if (!s.el) return;
    s.el.pause();
    s.el.removeAttribute(SOUND_PATH_ATTRIBUTE);
    s.el.removeAttribute('src');
    s.el.load();
  }

  // The element holds the path's bytes; answers its object address, or null when the file
  // cannot be read (the element is then left empty, never holding a file the slot no longer names).
  function ensureElementSource(i: number, path: string): Promise<string | null> {
    const s = slots[i];
    if (s.el?.getAttribute(SOUND_PATH_ATTRIBUTE) === path && s.url) return Promise.resolve(s.url);
    if (s.loading?.path === path) return s.loading.done;
    const entry: { path: string; done: Promise<string | null> } = { path, done: Promise.resolve(null) };
    entry.done = (async () => {
      try {
        const bytes = await deps.readFile(path);
        if (slotOf(i)?.path !== path || disposed) return null;
        const url = deps.objectUrl.create(bytes, deps.mimeTypeFor(path));
        if (s.url) deps.objectUrl.revoke(s.url);
        s.url = url;
        const slot = slotOf(i);
        if (s.el) {
          s.el.src = url;
          s.el.setAttribute(SOUND_PATH_ATTRIBUTE, path);
          if (slot) s.el.volume = elementVolume(slot);
          s.el.loop = false;
          s.el.load();
        }
        return url;
      } catch (error) {
        console.error(`[Extra Sounds Preloader] Error preloading slot ${i + 1}:`, error);
        if (slotOf(i)?.path === path) { releaseElement(i); deps.onUnreadable?.(i, path); }
        return null;
      } finally {
        if (s.loading === entry) s.loading = null;
      }
    })();
    s.loading = entry;
    return entry.done;
  }

  function buildPlayer(i: number, url: string, slot: ExtraSoundSlot, detune: number, onLoaded: (p: SoundPlayer) => void) {
    const s = slots[i];
    const path = slot.path;
    let player: SoundPlayer | null = null;
    player = audio.createSoundPlayer(url, {
      playbackRate: slotRate(slot), loop: slot.loop, detune, volumeDb: levelDb(slot),
      grainSize: SOUND_GRAIN_SECONDS, overlap: SOUND_OVERLAP_SECONDS,
      onLoad: () => {
        if (!player) return;
        if (s.player !== player) { try { player.dispose(); } catch { /* gone */ } return; }
        const pressed = s.startWhenLoaded;
        s.startWhenLoaded = null;
        onLoaded(player);
        pressed?.();
      },
      onError: (e) => {
        console.error(`Error loading the granular player of extra sound ${i}:`, e);
        if (s.player === player) { s.player = null; s.playerPath = null; s.startWhenLoaded = null; }
      },
      onStop: () => {
        if (!player) return;
        const own = s.ownStops.get(player) ?? 0;
        if (own > 0) { s.ownStops.set(player, own - 1); return; }
        if (s.player === player && s.way === 'granular') { s.way = 'none'; setFlag(i, false); }
      },
    });
    s.player = player;
    s.playerPath = path;
    return player;
  }

  function startGranularNow(i: number, player: SoundPlayer, offset: number, transpose: number) {
    const s = slots[i];
    const slot = slotOf(i);
    if (!slot) return;
    player.setPlaybackRate(slotRate(slot));
    player.setLoop(slot.loop);
    player.setDetune(transpose * 100);
    player.setVolumeDb(levelDb(slot));
    s.way = 'granular';
    player.startAt(offset);
    s.startTime = audio.audioClockNow();
    s.startOffset = offset;
    setFlag(i, true);
  }

  // ---- starting and stopping ----------------------------------------------------------

  async function playHtml(i: number, offset: number): Promise<void> {
    const s = slots[i];
    const slot = slotOf(i);
    if (!slot?.path || !s.el) return;
    const el = s.el;
    s.way = 'element';
    setFlag(i, true);
    try {
      const url = await ensureElementSource(i, slot.path);
      if (!url) throw new Error(`the file ${slot.path} could not be read`);
      if (s.way !== 'element') return;
      const rate = slotRate(slot);
      el.volume = elementVolume(slot);
      el.currentTime = offset;
      el.preservesPitch = true;
      el.loop = false;
      el.defaultPlaybackRate = rate;
      el.playbackRate = rate;
      holdRate(i, rate);
      await el.play();
      if (s.way === 'element') scheduleRestart(i, true);
    } catch (error) {
      // A start the slot's own stop cut short (a key pressed twice at once) is no failure.
      if (s.way !== 'element') return;
      console.error(`Error playing HTML extra sound at index ${i}:`, error);
      s.way = 'none';
      setFlag(i, false);
    }
  }

  async function playGranular(i: number, offset: number, transpose: number): Promise<void> {
    const s = slots[i];
    const slot = slotOf(i);
    if (!slot?.path) return;
    try {
      if (!audio.isAudioLibraryRunning()) await audio.startAudioLibrary();
      const player = s.player;
      if (player && player.loaded && s.playerPath === slot.path) {
        startGranularNow(i, player, offset, transpose);
        return;
      }
      // The player prepared with the set still loads: it starts once loaded. A second load of
      // the same sound beside it (in the window two decodes at once) once never finished; a
      // load that does not end within the bound is made anew.
      if (player && s.playerPath === slot.path) {
        const start = () => startGranularNow(i, player, offset, transpose);
        s.startWhenLoaded = start;
        setTimeout(() => {
          if (s.startWhenLoaded !== start || s.player !== player || player.loaded) return;
          console.warn(`The player of extra sound ${i} did not load within ${PLAYER_LOAD_WAIT_MS / 1000} s; it is loaded anew.`);
          disposePlayer(i);
          void playGranular(i, offset, transpose);
        }, PLAYER_LOAD_WAIT_MS);
        return;
      }
      disposePlayer(i);
      const url = await ensureElementSource(i, slot.path);
      if (!url) throw new Error(`the file ${slot.path} could not be read`);
      if (slotOf(i)?.path !== slot.path) return;
      buildPlayer(i, url, slot, transpose * 100, (p) => startGranularNow(i, p, offset, transpose));
    } catch (error) {
      console.error(`Error playing granular extra sound at index ${i}:`, error);
    }
  }

  function stop(i: number) {
    const s = slots[i];
    s.way = 'none';
    s.startWhenLoaded = null;
    if (s.replay !== null) { clearTimeout(s.replay); s.replay = null; }
    if (s.el) { s.el.pause(); s.el.currentTime = 0; }
    cancelRestart(i);
    stopPlayer(i, s.player);
    setFlag(i, false);
  }

  function isPlaying(i: number) {
    return flags[i] || elementPlays(slots[i].el);
  }

  function toggle(i: number): Promise<void> {
    if (i < 0 || i >= SLOT_COUNT) return Promise.resolve();
    if (isPlaying(i)) { stop(i); return Promise.resolve(); }
    const slot = slotOf(i);
    if (!slot?.path) return Promise.resolve();
    return needsGranular(slot) ? playGranular(i, 0, slot.transpose ?? 0) : playHtml(i, 0);
  }

  // A new transposition or tempo while the slot may be playing: it moves between its element
  // and its granular player keeping its position.
  function applyTranspose(i: number, t: number): Promise<void> {
    const s = slots[i];
    const slot = slotOf(i);
    const granular = !!slot && needsGranular({ ...slot, transpose: t });
    if (elementPlays(s.el) && granular) {
      const p = s.el!.currentTime;
      s.way = 'granular';
      s.el!.pause();
      s.el!.currentTime = 0;
      cancelRestart(i);
      return playGranular(i, p, t);
    }
    if (s.way === 'granular' && flags[i] && s.player) {
      if (!granular) {
        const player = s.player;
        const p = granularPosition(audio.audioClockNow(), s.startTime, player.playbackRate, s.startOffset, player.bufferDuration);
        s.way = 'element';
        disposePlayer(i);
        return playHtml(i, p);
      }
      s.player.setDetune(t * 100);
      if (slot) s.player.setPlaybackRate(slotRate(slot));
    }
    return Promise.resolve();
  }

  // ---- live updates, after the set holds the new values ----------------------------------

  function applyVolume(i: number) {
    const s = slots[i];
    const slot = slotOf(i);
    if (!slot) return;
    if (s.el) s.el.volume = elementVolume(slot);
    s.player?.setVolumeDb(levelDb(slot));
  }

  function applyLoop(i: number) {
    const s = slots[i];
    const slot = slotOf(i);
    if (!slot) return;
    s.player?.setLoop(slot.loop);
    if (s.el) s.el.loop = false;
    if (slot.loop && elementPlays(s.el)) scheduleRestart(i, true);
    else cancelRestart(i);
  }

  function applyEdited(i: number): Promise<void> {
    const s = slots[i];
    const slot = slotOf(i);
    if (!slot) return Promise.resolve();
    if (s.player) {
      s.player.setLoop(slot.loop);
      s.player.setPlaybackRate(slotRate(slot));
      s.player.setDetune(detuneOf(slot));
      s.player.setVolumeDb(levelDb(slot));
    }
    applyLoop(i);
    applyVolume(i);
    return applyTranspose(i, slot.transpose ?? 0);
  }

  function clear(i: number) {
    const s = slots[i];
    s.way = 'none';
    if (s.replay !== null) { clearTimeout(s.replay); s.replay = null; }
    if (s.el) { s.el.pause(); s.el.currentTime = 0; }
    cancelRestart(i);
    disposePlayer(i);
    setFlag(i, false);
  }

  // ---- responses to a changed set -------------------------------------------------------

  // Every slot's element holds its rate; a playing one pauses and plays on at the new rate.
  // One slot's failure never keeps the others from theirs.
  function reassertRates() {
    for (let i = 0; i < SLOT_COUNT; i++) {
      try {
        reassertRate(i);
      } catch (error) {
        console.error(`[BPM Sync Engine] Rate of extra sound ${i} not applied:`, error);
      }
    }
  }

  function reassertRate(i: number) {
    const s = slots[i];
    const slot = slotOf(i);
    const el = s.el;
    if (!slot?.path || !el) return;
    const r = slotRate(slot);
    el.loop = false;
    el.preservesPitch = true;
    el.defaultPlaybackRate = r;
    holdRate(i, r);
    if (el.playbackRate === r) return;
    if (el.paused) { el.playbackRate = r; return; }
    // The pause is the engine's own: the slot keeps its way and its flag.
    pauseOwn(i);
    if (s.replay !== null) clearTimeout(s.replay);
    s.replay = setTimeout(() => {
      s.replay = null;
      if (s.way !== 'element' || disposed) return;
      el.playbackRate = r;
      el.play().then(() => scheduleRestart(i, true))
        .catch((e: unknown) => console.error('[BPM Sync Engine] Re-play failed after speed change:', e));
    }, RATE_REPLAY_DELAY_MS);
  }

  // Each slot's element source and granular player prepared, so a key sounds at once.
  function preload() {
    const gen = ++generation;
    const set = deps.sounds();
    for (let i = 0; i < SLOT_COUNT; i++) void preloadSlot(i, set[i], gen);
  }

  async function preloadSlot(i: number, slot: ExtraSoundSlot | undefined, gen: number) {
    const s = slots[i];
    try {
      if (!slot?.path) {
        if (s.el?.getAttribute(SOUND_PATH_ATTRIBUTE) || s.url) releaseElement(i);
        disposePlayer(i);
        return;
      }
      const path = slot.path;
      if (s.player && s.playerPath === path) {
        s.player.setPlaybackRate(slotRate(slot));
        s.player.setLoop(slot.loop);
        s.player.setDetune(detuneOf(slot));
        s.player.setVolumeDb(levelDb(slot));
      } else {
        disposePlayer(i);
      }
      const url = await ensureElementSource(i, path);
      if (!url || gen !== generation || slotOf(i)?.path !== path) return;
      if (s.player && s.playerPath === path) return;
      const current = slotOf(i)!;
      buildPlayer(i, url, current, detuneOf(current), () => {});
    } catch (error) {
      console.error(`Error preparing the granular player of extra sound ${i}:`, error);
    }
  }

  // The set changed: prepare the files, then every slot's rate.
  function setChanged() {
    // A layout that starts again after its clean-up (as a development render does) gets a working engine.
    disposed = false;
    preload();
    reassertRates();
  }

  // ---- the elements ---------------------------------------------------------------------

  function attachElement(i: number, el: SoundElement | null) {
    const s = slots[i];
    if (s.el === el) return;
    s.detach?.();
    s.detach = null;
    s.rateHandlers = null;
    s.el = el;
    if (!el) return;
    el.loop = false;
    const onPlay = () => { if (s.way === 'element') setFlag(i, true); };
    const onPause = () => {
      if (s.ownPauses > 0) { s.ownPauses--; return; }
      if (s.way !== 'element') return;
      // A looping sound that reached its end before its timer restarts all the same.
      if (el.ended && slotOf(i)?.loop) return;
      s.way = 'none';
      setFlag(i, false);
    };
    const onEnded = () => {
      if (s.way !== 'element') return;
      if (slotOf(i)?.loop) {
        cancelRestart(i);
        el.currentTime = 0;
        el.play().then(() => scheduleRestart(i, false)).catch((e: unknown) => {
          console.error(`Error playing HTML extra sound at index ${i}:`, e);
          if (s.way === 'element') { s.way = 'none'; setFlag(i, false); }
        });
        return;
      }
      s.way = 'none';
      setFlag(i, false);
    };
    // A file the element cannot decode: the slot stays silent and says so.
    const onError = () => {
      const path = el.getAttribute(SOUND_PATH_ATTRIBUTE);
      if (!path || slotOf(i)?.path !== path) return;
      if (s.way === 'element') { s.way = 'none'; setFlag(i, false); }
      // The window's element now and then fails a file the audio library decodes at the same
      // moment from the same address: it loads once more before the file counts as unreadable,
      // and the slot's player stays meanwhile.
      if (s.url && s.reloadedUrl !== s.url) {
        s.reloadedUrl = s.url;
        el.load();
        return;
      }
      console.error(`[Extra Sounds Preloader] Error preloading slot ${i + 1}: the file cannot be decoded`, path);
      releaseElement(i);
      disposePlayer(i);
      deps.onUnreadable?.(i, path);
    };
    el.addEventListener('error', onError);
    el.addEventListener('play', onPlay);
    el.addEventListener('pause', onPause);
    el.addEventListener('ended', onEnded);
    s.detach = () => {
      el.removeEventListener('error', onError);
      el.removeEventListener('play', onPlay);
      el.removeEventListener('pause', onPause);
      el.removeEventListener('ended', onEnded);
      if (s.rateHandlers) for (const type of ['play', 'playing', 'ratechange']) el.removeEventListener(type, s.rateHandlers.hold);
    };
  }

  function dispose() {
    disposed = true;
    for (let i = 0; i < SLOT_COUNT; i++) {
      cancelRestart(i);
      const s = slots[i];
      if (s.replay !== null) clearTimeout(s.replay);
      s.el?.pause();
      disposePlayer(i);
      s.detach?.();
      if (s.url) deps.objectUrl.revoke(s.url);
      s.url = null;
    }
  }

  return {
    attachElement, toggle, playHtml, playGranular, applyTranspose, applyVolume, applyLoop, applyEdited, clear,
    setChanged, reassertRates, preload, isPlaying, flags: () => flags, dispose,
    // For tests and the benchmark.
    wayOf: (i: number): Way => slots[i].way,
  };
}
