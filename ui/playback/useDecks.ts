// The two hidden decks, the page audio graph with its three equaliser filters, loading
// the now-playing song into an in-memory object, the volume and equaliser rule and the
// deck events. Transposition (the granular player) and crossfades build on this.
import { useCallback, useEffect, useRef, useState } from 'react';

import { readFile } from '../shell/host';
import { mimeTypeFor } from '../shell/helpers';
import type { FileInfo, LibraryNode } from '../shell/libraryTypes';
import { createTransposedPlayer, masterVolumeDb, rampMasterVolume, releaseSong, transport, type TransposedPlayer } from './audioLib';
import {
  anchorClock, deckVolume, detuneCents, songPositionAt, type TransposedClock, GRAIN_OVERLAP_SECONDS, GRAIN_SIZE_SECONDS, livePathGains, masterTargetDb, needsGrainReset,
  nextTranspose, pageFilterGains, seekTarget, shouldApplyStoredRate, storedEqSettings, storedPlaybackRate,
  transposedPlayerVolumeDb, type EqSettings,
} from './playbackRules';

export type Band = 'bass' | 'mid' | 'treble';
const BANDS: { band: Band; type: BiquadFilterType; frequency: number; q?: number }[] = [
  { band: 'bass', type: 'lowshelf', frequency: 250 },
  { band: 'mid', type: 'peaking', frequency: 2500, q: Math.SQRT1_2 },
  { band: 'treble', type: 'highshelf', frequency: 4500 },
];
const GAIN_TIME_CONSTANT = 0.05;

export interface DeckState {
  nowPlayingItem: LibraryNode | null;
  isPlaying: boolean;
  currentTime: number;
  duration: number;
  progress: number;
  userVolume: number;
  playbackRate: number;
  eqSettings: EqSettings;
  currentTranspose: number;
}

export interface Decks extends DeckState {
  deck1Ref: (el: HTMLAudioElement | null) => void;
  deck2Ref: (el: HTMLAudioElement | null) => void;
  setNowPlayingItem: (item: LibraryNode | null) => void;
  handleVolumeChange: (volume: number) => void;
  setPlaybackRate: (rate: number) => void;
  handleSeek: (value: number) => void;
  restart: () => void;
  play: () => void;
  pause: () => void;
  getActivePlayer: () => HTMLAudioElement | null;
  handleTransposeChange: (delta: 1 | -1) => void;
}

export function useDecks(p: {
  fileInfos: Readonly<Record<string, FileInfo>>;
  onPause: () => void;  // the lyrics lock is released when the deck pauses
  onLoaded?: (item: LibraryNode) => void;
}): Decks {
  const [nowPlayingItem, setNowPlayingItem] = useState<LibraryNode | null>(null);
  const [isPlaying, setIsPlaying] = useState(false);
  const [currentTime, setCurrentTime] = useState(0);
  const [duration, setDuration] = useState(0);
  const [progress, setProgress] = useState(0);
  const [userVolume, setUserVolume] = useState(50);
  const [playbackRate, setPlaybackRate] = useState(1);
  const [eqSettings, setEqSettings] = useState<EqSettings>(storedEqSettings(null));
  const [currentTranspose, setCurrentTranspose] = useState(0);
  const granular = useRef<TransposedPlayer | null>(null);
  // While transposed the player moves through the song at `rate` song seconds per transport
  // second from its last (re)start; each start, seek and speed change re-anchors the two at
  // the same place, so the shown position, seeking and the song's end agree at every speed.
  const clock = useRef<TransposedClock>(anchorClock(0, 0, 1));
  const anchor = (songPos: number, rate: number) => { clock.current = anchorClock(songPos, songPos, rate); };
  const songPosition = () => songPositionAt(clock.current, transport.seconds());
  const transposeRef = useRef(0);
  transposeRef.current = currentTranspose;
  const stateRef = useRef({ isPlaying, duration, playbackRate, eqSettings });
  stateRef.current = { isPlaying, duration, playbackRate, eqSettings };
  const decks = useRef<(HTMLAudioElement | null)[]>([null, null]);
  const context = useRef<AudioContext | null>(null);
  const filters = useRef<Partial<Record<Band, BiquadFilterNode>>>({});
  const sources = useRef<Record<string, MediaElementAudioSourceNode>>({});
  const blobUrl = useRef<string | null>(null);
  const loadedPath = useRef<string | null>(null);
  const rateAppliedPath = useRef<string | null>(null);
  const onPause = useRef(p.onPause);
  onPause.current = p.onPause;
  const onLoaded = useRef(p.onLoaded);
  onLoaded.current = p.onLoaded;

  const getActivePlayer = useCallback(() => decks.current[0], []);

  const connectDeckToEq = useCallback((deck: HTMLAudioElement | null, key: string) => {
    const ctx = context.current;
    const { bass, mid, treble } = filters.current;
    if (!deck || !ctx || !bass || !mid || !treble || sources.current[key]) return;
    try {
      const source = ctx.createMediaElementSource(deck);
      source.connect(bass);
      sources.current[key] = source;
    } catch (e) {
      console.warn(`Could not connect ${key} to the equaliser:`, e);
    }
  }, []);

  const deck1Ref = useCallback((el: HTMLAudioElement | null) => { decks.current[0] = el; connectDeckToEq(el, 'deck1Source'); }, [connectDeckToEq]);
  const deck2Ref = useCallback((el: HTMLAudioElement | null) => { decks.current[1] = el; connectDeckToEq(el, 'deck2Source'); }, [connectDeckToEq]);

  useEffect(() => {  // the page audio graph, once; it is never resumed
    if (filters.current.bass) return;
    const ctx = context.current ?? new AudioContext();
    context.current = ctx;
    const nodes = BANDS.map(({ band, type, frequency, q }) => {
      const f = ctx.createBiquadFilter();
      f.type = type;
      f.frequency.value = frequency;
      if (q !== undefined) f.Q.value = q;
      f.gain.value = 0;
      filters.current[band] = f;
      return f;
    });
    nodes[0].connect(nodes[1]);
    nodes[1].connect(nodes[2]);
    nodes[2].connect(ctx.destination);
    connectDeckToEq(decks.current[0], 'deck1Source');
    connectDeckToEq(decks.current[1], 'deck2Source');
  }, [connectDeckToEq]);

  useEffect(() => {  // loading the now-playing song
    const item = nowPlayingItem;
    const active = decks.current[0];
    if (item?.path && item.path === loadedPath.current && blobUrl.current && active?.src === blobUrl.current) return;
    transport.stop();
    granular.current?.dispose();
    granular.current = null;
    setCurrentTranspose(0);
    for (const deck of decks.current) {
      if (!deck) continue;
      deck.pause();
      deck.removeAttribute('src');
      deck.load();
    }
    if (blobUrl.current) {
      releaseSong(blobUrl.current);  // the transposed player's decoded copy goes with the song
      URL.revokeObjectURL(blobUrl.current);
    }
    blobUrl.current = null;
    setIsPlaying(false);
    setCurrentTime(0);
    setDuration(0);
    setProgress(0);
    if (!item?.path) {
      setPlaybackRate(1);
      loadedPath.current = null;
      return;
    }
    const rate = storedPlaybackRate(p.fileInfos[item.path]);
    setPlaybackRate(rate);
    loadedPath.current = item.path;
    let current = true;
    void (async () => {
      try {
        const bytes = await readFile(item.path);
        const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: mimeTypeFor(item.path) }));
        if (!current) { URL.revokeObjectURL(url); return; }
        blobUrl.current = url;
        const deck = decks.current[0];
        if (!deck) return;
        deck.src = url;
        deck.currentTime = 0;
        deck.playbackRate = rate;
        onLoaded.current?.(item);
        await deck.play().catch((e: unknown) => {
          if ((e as { name?: string })?.name !== 'AbortError') console.error('Audio playback failed:', e);
        });
      } catch (e) {
        console.error(`Error loading audio file "${item.name}":`, e);
      }
    })();
    return () => { current = false; };
    // Only a new song loads; a changed file info must not restart it.
  }, [nowPlayingItem]);

  useEffect(() => {  // the volume and equaliser rule
    const ctx = context.current;
    const setGains = (gains: Record<Band, number>) => {
      if (!ctx) return;
      for (const { band } of BANDS) {
        const f = filters.current[band];
        if (f && f.gain.value !== gains[band]) f.gain.setTargetAtTime(gains[band], ctx.currentTime, GAIN_TIME_CONSTANT);
      }
    };
    if (!nowPlayingItem) {
      setGains({ bass: 0, mid: 0, treble: 0 });
      setEqSettings(storedEqSettings(null));
      return;
    }
    const info = p.fileInfos[nowPlayingItem.path];
    const deck = decks.current[0];
    if (deck) deck.volume = deckVolume(userVolume, info?.volumeGain);
    try {
      const target = masterTargetDb(userVolume);
      if (masterVolumeDb() !== target) rampMasterVolume(target, 0.1);
    } catch (e) {
      console.warn('Master volume change failed:', e);
    }
    const eq = storedEqSettings(info);
    setEqSettings(eq);
    if (shouldApplyStoredRate(rateAppliedPath.current, nowPlayingItem.path)) {
      setPlaybackRate(storedPlaybackRate(info));
      rateAppliedPath.current = nowPlayingItem.path;
    }
    setGains(pageFilterGains(eq));
    try {
      granular.current?.setVolumeDb(transposedPlayerVolumeDb(eq.transposeVolumeGain));
      granular.current?.setFilterGains(livePathGains(eq));
    } catch (e) {
      console.warn('Failed to update transposed player properties:', e);
    }
  }, [nowPlayingItem, p.fileInfos, userVolume]);

  useEffect(() => {  // speed on the active deck, pitch kept
    const deck = decks.current[0];
    if (deck && deck.playbackRate !== playbackRate) deck.playbackRate = playbackRate;
    if (!granular.current || clock.current.rate === playbackRate) return;
    const pos = songPosition();
    const running = transport.isStarted();
    if (running) transport.pause();
    transport.setSeconds(pos);
    anchor(pos, playbackRate);
    granular.current.setPlaybackRate(playbackRate);
    if (running) transport.start(pos);
  }, [playbackRate]);

  const handleTransposeChange = useCallback((delta: 1 | -1) => {
    const url = blobUrl.current;
    const deck = decks.current[0];
    if (!url || !loadedPath.current) return;
    const old = transposeRef.current;
    const next = nextTranspose(old, delta);
    if (next === null) return;
    if (old === 0 && next !== 0) {
      if (!deck) return;
      const wasPlaying = !deck.paused;
      const pos = deck.currentTime;
      const { eqSettings: eq, playbackRate: rate } = stateRef.current;
      const player: TransposedPlayer = createTransposedPlayer(url, {
        playbackRate: rate, gains: livePathGains(eq), volumeDb: transposedPlayerVolumeDb(eq.transposeVolumeGain),
        onLoad: () => {
          if (granular.current !== player) { player.dispose(); return; }
          anchor(pos, stateRef.current.playbackRate);
          if (wasPlaying) { transport.start(pos); setIsPlaying(true); } else transport.setSeconds(pos);
          deck.pause();
        },
        onError: (e) => console.error('Transposed player failed to load:', e),
      });
      granular.current = player;
    } else if (old !== 0 && next === 0) {
      if (!granular.current) return;
      const resume = stateRef.current.isPlaying || transport.isStarted();
      const pos = transport.isStarted() || transport.seconds() > 0 ? songPosition() : deck?.currentTime ?? 0;
      transport.stop();
      granular.current.dispose();
      granular.current = null;
      if (deck) {
        deck.currentTime = pos;
        if (resume) void deck.play().catch((e: unknown) => console.error('Audio playback failed:', e));
      }
    }
    if (next !== 0 && granular.current) {
      granular.current.setDetune(detuneCents(next));
      if (needsGrainReset(old, next)) granular.current.setGrain(GRAIN_SIZE_SECONDS, GRAIN_OVERLAP_SECONDS);
    }
    setCurrentTranspose(next);
  }, []);

  useEffect(() => {  // while transposed: the transport is the song's clock
    if (currentTranspose === 0) return;
    const poll = setInterval(() => {
      const running = transport.isStarted();
      setIsPlaying(running);
      const d = stateRef.current.duration;
      if (!running || !(d > 0)) return;
      const pos = songPosition();
      if (pos <= d) { setCurrentTime(pos); setProgress((pos / d) * 100); }
      if (pos >= d) {
        setCurrentTime(d);
        setProgress(100);
        setIsPlaying(false);
        transport.pause();
        transport.setSeconds(d);
        anchor(d, clock.current.rate);
      }
    }, 100);
    return () => clearInterval(poll);
  }, [currentTranspose]);

  useEffect(() => {  // deck events
    const deck = decks.current[0];
    if (!deck) return;
    const handlers: Record<string, () => void> = {
      loadedmetadata: () => setDuration(deck.duration),
      play: () => setIsPlaying(true),
      // A hand-over to the granular player pauses the deck on purpose; the song plays on.
      pause: () => { if (granular.current) return; setIsPlaying(false); onPause.current(); },
      timeupdate: () => {
        if (!Number.isFinite(deck.duration)) return;
        setCurrentTime(deck.currentTime);
        setProgress((deck.currentTime / deck.duration) * 100);
      },
      ended: () => setIsPlaying(false),
    };
    for (const [name, fn] of Object.entries(handlers)) deck.addEventListener(name, fn);
    return () => { for (const [name, fn] of Object.entries(handlers)) deck.removeEventListener(name, fn); };
  }, []);

  const handleSeek = useCallback((value: number) => {
    const deck = decks.current[0];
    const target = seekTarget(value, deck?.duration ?? 0);
    if (!deck || !target) return;
    if (transposeRef.current === 0) deck.currentTime = target.time;
    else if (granular.current) { transport.setSeconds(target.time); anchor(target.time, clock.current.rate); }
    else return;
    setCurrentTime(target.time);
    setProgress(target.progress);
  }, []);

  const restart = useCallback(() => {
    const deck = decks.current[0];
    if (transposeRef.current !== 0) {
      if (!granular.current) return;
      transport.setSeconds(0);
      anchor(0, clock.current.rate);
      if (!transport.isStarted()) { setCurrentTime(0); setProgress(0); }
      return;
    }
    if (!deck) return;
    deck.currentTime = 0;
    if (deck.paused) { setCurrentTime(0); setProgress(0); }
  }, []);

  const play = useCallback(() => {
    if (transposeRef.current !== 0) { transport.start(transport.seconds()); setIsPlaying(true); return; }
    void decks.current[0]?.play().catch((e: unknown) => console.error('Audio playback failed:', e));
  }, []);
  const pause = useCallback(() => {
    if (transposeRef.current !== 0) {
      const pos = songPosition();
      transport.pause();
      transport.setSeconds(pos);
      anchor(pos, clock.current.rate);
      setIsPlaying(false);
      return;
    }
    decks.current[0]?.pause();
  }, []);
  const handleVolumeChange = useCallback((v: number) => setUserVolume(Math.max(0, Math.min(100, Math.round(v)))), []);

  return {
    nowPlayingItem, isPlaying, currentTime, duration, progress, userVolume, playbackRate, eqSettings, currentTranspose,
    deck1Ref, deck2Ref, setNowPlayingItem, handleVolumeChange, setPlaybackRate, handleSeek, restart, play, pause,
    getActivePlayer, handleTransposeChange,
  };
}
