// How often the window's engine stands a playing song still: one song played for minutes on a
// deck, in one of several ways (its address or its bytes in memory, through the page audio graph
// or straight, the real transport or a bare element), each stand-still timed. The runner
// (bench/deck_stall_probe.mjs) puts the way into `stall-probe.json` in the home folder; the
// page writes what it saw into `stall-probe-result.json` and closes the window.
import { mimeTypeFor } from '../../core/helpers';
import type { ExtraSoundSet, LibraryNode } from '../../core/libraryTypes';
import * as audioLib from '../../playback/audioLib';
import { decodeOffline, readAddressStart } from '../../playback/decoding';
import { decodedAudio } from '../../playback/decodedAudio';
import { analyzeBpm } from '../../playback/tempoDetection';
import { createPageAudioGraph } from '../../playback/pageAudioGraph';
import { createTransport, type MediaElementLike } from '../../playback/transport';
import { closeWindow, openSong, readFile, readTextFile, writeTextFile } from '../../platform/host';
import { sleep, syncBeep, until } from './checkTools';
import { audioTaps } from './audioTaps';
import { padEngine } from './soundCheck';

export interface StallProbe {
  song: string;
  seconds: number;
  // 'address': the host's media server; 'memory': a blob: address of the bytes read over the channel.
  source?: 'address' | 'memory';
  graph?: boolean;
  transport?: boolean;
  rate?: number;
  preload?: '' | 'none' | 'metadata' | 'auto';
  // A bare element stuck this long is loaded anew where it stood (the transport does its own).
  recoverMs?: number;
  // Played this long, then paused this long (and sent to another place if `seek`), over and over.
  playMs?: number;
  pauseMs?: number;
  seek?: boolean;
  // Set as the speed half-way through each pause, and 1 again before the play.
  pauseRate?: number;
  // With the transport: the pause is a transposition this many semitones up instead.
  transpose?: number;
  // Instead of watching the song: these pads pressed one after another over it, `padGapMs` apart,
  // each as its key does, in the order `padOrder` (slot numbers) for `padRounds` rounds.
  pads?: string[];
  padOrder?: number[];
  padRounds?: number;
  padGapMs?: number;
  // The pads at a target tempo: each press plays on the audio library's engine.
  padsTimed?: boolean;
  // What each new song costs in memory, apart: the song's bytes read over the channel and
  // dropped this often, and the bare element sent the song's address anew this often.
  readEveryMs?: number;
  reloadEveryMs?: number;
  // The songs the reloads go through in turn (the probe's song again without them).
  reloadSongs?: string[];
  // Each reload empties the element first (its source taken away and loaded), as the transport
  // empties a deck at the end of a crossfade.
  reloadEmpty?: boolean;
  // How long the emptied element waits for its next song (past five seconds its context sleeps).
  reloadGapMs?: number;
  // The transport's reads of a whole song (for an MP3's length) answered with nothing.
  noWholeReads?: boolean;
  // The song decoded as tempo detection decodes it this often, the samples dropped; with
  // `decodeShared`, every decode in one context.
  decodeEveryMs?: number;
  decodeShared?: boolean;
  // `decodeCopies`: each decode takes the next of `reloadSongs`, a song the web view has not had.
  decodeCopies?: boolean;
  measureLoaded?: boolean;
  measureVia?: 'address' | 'channel' | 'no-store';
  measurePart?: 'all' | 'decode' | 'analysis';
  // Instead, the song's tempo measured whole, as a newly loaded song's is.
  decodeAnalyze?: boolean;
  // With the transport: a second deck, and an auto-play crossfade into the next of
  // `reloadSongs` this often.
  crossfadeEveryMs?: number;
}

// A time that moved on by less than this in this long stood still.
const SAMPLE_MS = 100;
const STILL_MS = 400;
const TRACE_MS = 4000;
const after = (fn: () => void, ms: number) => setTimeout(fn, ms);

export async function runStallProbe(home: string): Promise<void> {
  const probe = JSON.parse(await readTextFile(`${home}/stall-probe.json`)) as StallProbe;
  const result: Record<string, unknown> = { probe, startedAt: Date.now() };
  const log: string[] = [];
  const stalls: { wallFrom?: number; wallTo?: number; at: number; song: number; ms: number; ready: number; network: number; events: string }[] = [];
  const warnings: string[] = [];
  for (const kind of ['error', 'warn'] as const) {
    const original = console[kind].bind(console);
    console[kind] = (...args: unknown[]) => { warnings.push(`${kind}: ${args.map(String).join(' ')}`); original(...args); };
  }
  try {
    const el = new Audio();
    el.preload = probe.preload ?? 'auto';
    document.body.append(el);
    const t0 = performance.now();
    const recent: string[] = [];
    for (const type of ['waiting', 'stalled', 'suspend', 'playing', 'seeking', 'seeked', 'error', 'emptied', 'loadedmetadata', 'canplay', 'ended', 'pause', 'play', 'abort']) {
      el.addEventListener(type, () => {
        const line = `${((performance.now() - t0) / 1000).toFixed(2)} ${type} t=${el.currentTime.toFixed(2)} rs=${el.readyState} ns=${el.networkState}`;
        recent.push(line);
        if (recent.length > 12) recent.shift();
        if (type !== 'suspend' && type !== 'playing' && type !== 'play' && type !== 'canplay') log.push(line);
      });
    }
    // Who pauses the element, for the log.
    const ownPause = el.pause.bind(el);
    el.pause = () => {
      log.push(`${((performance.now() - t0) / 1000).toFixed(2)} pause() t=${el.currentTime.toFixed(2)} from ${(new Error().stack ?? '').split('\n').slice(1, 4).map((l) => l.trim().slice(0, 60)).join(' < ')}`);
      ownPause();
    };
    const source = async () => {
      if (probe.source === 'memory') return URL.createObjectURL(new Blob([(await readFile(probe.song)) as BlobPart], { type: mimeTypeFor(probe.song) }));
      return openSong(probe.song);
    };
    let deck: MediaElementLike = el;
    const graph = createPageAudioGraph();
    if (probe.graph !== false) {
      deck = graph.routeDeck(el);
    } else {
      el.crossOrigin = 'anonymous';
    }
    const item: LibraryNode = { name: 'probe', type: 'file', path: probe.song };
    let restart: () => void;
    let crossfadeTo = (_path: string): Promise<void> => Promise.resolve();
    let pauseSong = () => deck.pause();
    let playSong = () => { void deck.play().catch((e) => log.push(`play refused: ${e}`)); };
    let seekSong = (at: number) => { deck.currentTime = at; };
    let rateTo = (r: number) => { el.playbackRate = r; };
    let shownTime = () => el.currentTime;
    if (probe.transport) {
      const transport = createTransport({
        audio: audioLib, readFile: probe.noWholeReads ? async () => new Uint8Array(0) : readFile, openSong: probe.source === 'memory' ? undefined : openSong, readSongStart: probe.noWholeReads ? undefined : readAddressStart, transposeRange: 12,
        objectUrl: { create: (bytes, type) => URL.createObjectURL(new Blob([bytes as BlobPart], { type })), revoke: (u) => URL.revokeObjectURL(u) },
        mimeTypeFor, fileInfo: () => undefined, setPageFilterGains: () => {},
        onSongEnded: () => restart(),
        // `measureLoaded`: each song the transport loads has its tempo measured, as the program's.
        // (`measureVia`: read it whole over the channel, or from its address past the web view's cache.)
        ...(probe.measureLoaded ? { onLoaded: (loaded: LibraryNode) => {
          const via = probe.measureVia === 'channel' ? { readFile }
            : probe.measureVia === 'no-store' ? { readFile: async (p: string) => new Uint8Array(await (await fetch(await openSong(p), { cache: 'no-store' })).arrayBuffer()) }
            : {};
          // (`measurePart`: only the decode, or only what follows it, on two minutes of made-up stereo.)
          const part = probe.measurePart === 'decode' ? { render: async () => new Float32Array(0) }
            : probe.measurePart === 'analysis' ? { decode: async () => decodedAudio(
              [0, 1].map(() => Float32Array.from({ length: 44100 * 121 }, (_, i) => Math.sin(i / 7) * ((i % 22050) < 2000 ? 0.8 : 0.1))), 44100) } : {};
          void analyzeBpm(loaded.path, { ...via, ...part }).then(() => { result.decodes = ((result.decodes as number | undefined) ?? 0) + 1; });
        } } : {}),
      });
      transport.attachDeck(0, deck);
      if (probe.crossfadeEveryMs) {
        const second = new Audio();
        second.preload = 'auto';
        document.body.append(second);
        transport.attachDeck(1, graph.routeDeck(second));
      }
      transport.load(item);
      crossfadeTo = (path) => transport.crossfade({ name: path, type: 'file', path }, 'auto');
      restart = () => transport.load(item, { fromStart: true });
      pauseSong = () => transport.pause();
      playSong = () => transport.play();
      if (probe.transpose) {
        pauseSong = () => { for (let i = 0; i < probe.transpose!; i++) transport.transpose(1); };
        playSong = () => { for (let i = 0; i < probe.transpose!; i++) transport.transpose(-1); };
      }
      rateTo = (r) => transport.setPlaybackRate(r);
      shownTime = () => transport.get().currentTime;
      seekSong = (at) => transport.seek((at / (transport.get().duration || 1)) * 100);
    } else {
      el.src = await source();
      el.addEventListener('ended', () => { el.currentTime = 0; void deck.play(); });
      restart = () => {};
      if (probe.rate) el.playbackRate = probe.rate;
      void deck.play().catch((e) => log.push(`play refused: ${e}`));
    }
    if (probe.pads) {
      // A 3 kHz beep the runner finds in the recording, to map the presses' wall-clock times onto it.
      const beeps = new AudioContext();
      await beeps.resume();
      await syncBeep(beeps, () => { result.syncWall = Date.now(); }, 'sync');
      result.presses = await pressPads(probe);
    }
    const end = performance.now() + probe.seconds * 1000;
    let last = el.currentTime;
    let movedAt = performance.now();
    let stillFrom: number | null = null;
    let played = 0;
    // Each play of a cycle: how long until the time moved on, and the context's state at the play.
    const plays: { at: number; ms: number }[] = [];
    // Each play of a cycle, its first seconds: when (wall clock, for the recording), and the
    // deck's time, readiness and the shown song time every sample.
    const traces: { wall: number; song: number; samples: string[] }[] = [];
    let tracing: { until: number; wall: number; samples: string[] } | null = null;
    // Each pause of a cycle (with a transposition: each hand-over to the transposed player).
    const overs: { wall: number; song: number; samples?: string[] }[] = [];
    let cycleAt = performance.now() + (probe.playMs ?? Infinity);
    let pausedByProbe = false;
    let playedAt: number | null = null;
    let readAt = performance.now() + (probe.readEveryMs ?? Infinity);
    let reloadAt = performance.now() + (probe.reloadEveryMs ?? Infinity);
    result.reads = 0;
    result.decodes = 0;
    let crossfadeAt = probe.transport && probe.crossfadeEveryMs ? performance.now() + probe.crossfadeEveryMs : Infinity;
    let decodeAt = performance.now() + (probe.decodeEveryMs ?? Infinity);
    let sharedContext: OfflineAudioContext | null = null;
    result.reloads = 0;
    while (!probe.pads && performance.now() < end) {
      await sleep(SAMPLE_MS);
      if (performance.now() >= readAt) {
        readAt = performance.now() + probe.readEveryMs!;
        void readFile(probe.song).then(() => { (result.reads as number)++; });
      }
      if (performance.now() >= crossfadeAt) {
        crossfadeAt = performance.now() + probe.crossfadeEveryMs!;
        const path = probe.reloadSongs![(result.reloads as number) % probe.reloadSongs!.length];
        (result.reloads as number)++;
        void crossfadeTo(path).catch((e) => log.push(`crossfade failed: ${e}`));
      }
      if (performance.now() >= decodeAt) {
        decodeAt = performance.now() + probe.decodeEveryMs!;
        const decoded = probe.decodeCopies ? probe.reloadSongs![(result.decodes as number) % probe.reloadSongs!.length] : probe.song;
        void (probe.decodeAnalyze ? analyzeBpm(decoded) : readFile(decoded).then((b) => {
          const bytes = b.slice().buffer;
          if (!probe.decodeShared) return decodeOffline(bytes);
          sharedContext ??= new OfflineAudioContext(1, 1, 44100);
          return sharedContext.decodeAudioData(bytes);
        })).then(() => { (result.decodes as number)++; }, (e) => log.push(`decode failed: ${e}`));
      }
      if (performance.now() >= reloadAt && !probe.transport) {
        reloadAt = performance.now() + probe.reloadEveryMs!;
        const next = probe.reloadSongs?.[(result.reloads as number) % probe.reloadSongs.length];
        if (probe.reloadEmpty) {
          el.pause();
          el.removeAttribute('src');
          el.load();
          await sleep(probe.reloadGapMs ?? 500);
        }
        el.src = next ? await openSong(next) : await source();
        void deck.play().catch((e) => log.push(`play refused: ${e}`));
        (result.reloads as number)++;
        last = el.currentTime;
        movedAt = performance.now();
        continue;
      }
      // A transposed song plays on the audio library; the deck waits paused, not stalled.
      if (probe.transpose && pausedByProbe) { last = el.currentTime; movedAt = performance.now(); }
      const t = el.currentTime;
      const nowMs = performance.now();
      if (tracing && nowMs < tracing.until) tracing.samples.push(`${t.toFixed(2)}${el.paused ? 'p' : ''}/${el.readyState}/${shownTime().toFixed(2)}/${Date.now() - tracing.wall}`);
      if (nowMs >= cycleAt) {
        if (!pausedByProbe) {
          overs.push({ wall: Date.now(), song: Number(shownTime().toFixed(2)) });
          tracing = { until: nowMs + TRACE_MS, wall: Date.now(), samples: [] };
          overs[overs.length - 1].samples = tracing.samples;
          pauseSong();
          pausedByProbe = true;
          cycleAt = nowMs + (probe.pauseMs ?? 1000);
          if (probe.pauseRate) after(() => rateTo(probe.pauseRate!), (probe.pauseMs ?? 1000) / 2);
        } else {
          if (probe.pauseRate) rateTo(1);
          if (probe.seek && Number.isFinite(el.duration)) seekSong(Math.random() * Math.max(0, el.duration - 20));
          pausedByProbe = false;
          const shownBefore = shownTime();
          playSong();
          playedAt = nowMs;
          tracing = { until: nowMs + TRACE_MS, wall: Date.now(), samples: [] };
          traces.push({ wall: tracing.wall, song: Number(shownBefore.toFixed(2)), samples: tracing.samples });
          last = el.currentTime;
          movedAt = nowMs;
          cycleAt = nowMs + (probe.playMs ?? Infinity);
        }
        continue;
      }
      if (playedAt !== null && t !== last && !el.paused) {
        plays.push({ at: Math.round((playedAt - t0) / 100) / 10, ms: Math.round(nowMs - playedAt) });
        playedAt = null;
      }
      if (t !== last) {
        if (stillFrom !== null) {
          stalls[stalls.length - 1].ms = Math.round(nowMs - stillFrom);
          stalls[stalls.length - 1].wallTo = Date.now();
          stillFrom = null;
        }
        if (t > last) played += t - last;
        last = t;
        movedAt = nowMs;
        continue;
      }
      if (el.paused || el.ended) { movedAt = nowMs; continue; }
      if (stillFrom === null && nowMs - movedAt >= STILL_MS) {
        stillFrom = movedAt;
        stalls.push({ wallFrom: Date.now() - Math.round(nowMs - movedAt), at: Math.round((movedAt - t0) / 100) / 10, song: Number(t.toFixed(2)), ms: -1, ready: el.readyState, network: el.networkState, events: recent.join(' | ') });
      }
      if (!probe.transport && probe.recoverMs && stillFrom !== null && nowMs - stillFrom >= probe.recoverMs) {
        log.push(`reload at ${t.toFixed(2)}`);
        const src = el.src;
        el.addEventListener('loadedmetadata', () => { el.currentTime = t; void deck.play(); }, { once: true });
        el.src = src;
        el.load();
        movedAt = performance.now();
        stillFrom = null;
      }
    }
    result.plays = plays;
    result.traces = traces;
    result.overs = overs;
    result.played = Number(played.toFixed(1));
    result.wallSeconds = Number(((performance.now() - t0) / 1000).toFixed(1));
  } catch (e) {
    result.failed = String((e as Error)?.message ?? e);
  }
  Object.assign(result, { stalls, log: log.slice(-200), warnings });
  await writeTextFile(`${home}/stall-probe-result.json`, JSON.stringify(result));
  await closeWindow();
}

// Each press: its slot, when (wall clock, for the recording), and what its element did until the
// next press.
async function pressPads(probe: StallProbe): Promise<{ slot: number; wall: number; state: string }[]> {
  const tempo = probe.padsTimed ? { originalBpm: 120, targetBpm: 132 } : {};
  const set = probe.pads!.map((path, i) => ({ name: `pad${i}`, path, volume: 50, loop: false, transpose: 0, ...tempo })) as ExtraSoundSet;
  const { engine, elements } = padEngine(set);
  if (!probe.padsTimed) await until(() => elements.every((el) => el.readyState >= 2), 'the pads preloaded');
  const presses: { slot: number; wall: number; state: string }[] = [];
  const gap = probe.padGapMs ?? 1000;
  const events: string[][] = elements.map(() => []);
  const pressedAt: number[] = elements.map(() => 0);
  elements.forEach((el, i) => {
    for (const type of ['play', 'playing', 'pause', 'ended', 'seeking', 'seeked', 'waiting', 'emptied', 'loadeddata', 'timeupdate']) {
      el.addEventListener(type, () => events[i].push(`${type}@${Math.round(performance.now() - pressedAt[i])}:${el.currentTime.toFixed(2)}`));
    }
  });
  for (let round = 0; round < (probe.padRounds ?? 1); round++) {
    for (const i of probe.padOrder ?? [0, 1, 2, 3, 4]) {
      const wall = Date.now();
      events[i] = [];
      pressedAt[i] = performance.now();
      const asleep = !audioLib.isAudioLibraryRunning();
      const clockBefore = audioLib.audioClockNow();
      await engine.toggle(i);
      const clocks: string[] = [];
      if (probe.padsTimed) {
        // The library's clock and each context's state and output level while the press sounds.
        for (let k = 0; k < 4; k++) {
          clocks.push(`${Math.round(performance.now() - pressedAt[i])}ms way ${engine.wayOf(i)} clock ${audioLib.audioClockNow().toFixed(2)} ${JSON.stringify(audioTaps().contexts)}`);
          await sleep(400);
        }
        if (engine.isPlaying(i)) await engine.toggle(i);
      }
      await sleep(Math.max(0, gap - 50 - (probe.padsTimed ? 1600 : 0)));
      const el = elements[i];
      presses.push({ slot: i, wall, state: probe.padsTimed ? `library ${asleep ? 'asleep' : 'awake'} at clock ${clockBefore.toFixed(2)}; ${clocks.join('; ')}`
        : `paused ${el.paused} time ${el.currentTime.toFixed(2)} ready ${el.readyState}: ${events[i].join(' ')}` });
      await sleep(50);
    }
  }
  engine.dispose();
  return presses;
}
