// The one module that talks to the audio library: the granular player that plays a
// transposed song, its filters, the transport it follows, the master output and the
// gain-to-decibel conversion. Everything else imports from here.
import * as Tone from 'tone';

export type Band = 'bass' | 'mid' | 'treble';

export interface TransposedPlayer {
  setDetune(cents: number): void;
  setGrain(sizeSeconds: number, overlapSeconds: number): void;
  setPlaybackRate(rate: number): void;
  setVolumeDb(db: number): void;
  setFilterGains(gains: Record<Band, number>): void;
  dispose(): void;
}

export function gainToDb(gain: number): number {
  return Tone.gainToDb(gain);
}

export async function startAudioLibrary(): Promise<void> {
  if (Tone.getContext().state !== 'running') await Tone.start();
}

export const transport = {
  isStarted: () => Tone.getTransport().state === 'started',
  start: (fromSeconds: number) => Tone.getTransport().start(Tone.now(), fromSeconds),
  pause: () => Tone.getTransport().pause(),
  stop: () => Tone.getTransport().stop(),
  seconds: () => Tone.getTransport().seconds,
  setSeconds: (s: number) => { Tone.getTransport().seconds = s; },
};

export function masterVolumeDb(): number {
  return Tone.getDestination().volume.value;
}

export function rampMasterVolume(db: number, seconds: number): void {
  Tone.getDestination().volume.rampTo(db, seconds);
}

// Loads the song from its in-memory address; the player follows the transport from time 0.
export function createTransposedPlayer(url: string, p: {
  playbackRate: number; gains: Record<Band, number>; volumeDb: number; onLoad: () => void; onError: (e: unknown) => void;
}): TransposedPlayer {
  const bass = new Tone.Filter({ type: 'lowshelf', frequency: 250, gain: p.gains.bass });
  const mid = new Tone.Filter({ type: 'peaking', frequency: 2500, Q: Math.SQRT1_2, gain: p.gains.mid });
  const treble = new Tone.Filter({ type: 'highshelf', frequency: 4500, gain: p.gains.treble });
  const player = new Tone.GrainPlayer({
    url, playbackRate: p.playbackRate, grainSize: 0.1, overlap: 0.1, loop: false,
    onload: p.onLoad, onerror: p.onError,
  });
  player.chain(bass, mid, treble, Tone.getDestination());
  player.volume.value = p.volumeDb;
  player.sync().start(0);
  const filters: Record<Band, Tone.Filter> = { bass, mid, treble };
  return {
    setDetune: (cents) => { player.detune = cents; },
    setGrain: (size, overlap) => { player.grainSize = size; player.overlap = overlap; },
    setPlaybackRate: (rate) => { if (player.playbackRate !== rate) player.playbackRate = rate; },
    setVolumeDb: (db) => { if (player.volume.value !== db) player.volume.value = db; },
    setFilterGains: (gains) => { for (const band of ['bass', 'mid', 'treble'] as const) filters[band].gain.value = gains[band]; },
    dispose: () => {
      try { player.unsync(); player.dispose(); } catch { /* already gone */ }
      bass.dispose(); mid.dispose(); treble.dispose();
    },
  };
}

// A free-running granular player for a short sound (the extra-sound slots and their editor's
// preview): started and stopped by itself at an offset, not by the transport, looping natively,
// into the master output.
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

export function createSoundPlayer(url: string, p: {
  playbackRate: number; loop: boolean; detune: number; volumeDb: number; grainSize: number; overlap: number;
  onLoad: () => void; onError: (e: unknown) => void; onStop: () => void;
}): SoundPlayer {
  const player = new Tone.GrainPlayer({
    url, playbackRate: p.playbackRate, loop: p.loop, detune: p.detune, grainSize: p.grainSize, overlap: p.overlap,
    onload: p.onLoad, onerror: p.onError,
  });
  player.onstop = () => p.onStop();
  player.volume.value = p.volumeDb;
  player.toDestination();
  return {
    get loaded() { return player.loaded; },
    get bufferDuration() { return player.loaded ? player.buffer.duration : 0; },
    get playbackRate() { return player.playbackRate; },
    setPlaybackRate: (rate) => { if (player.playbackRate !== rate) player.playbackRate = rate; },
    setLoop: (loop) => { player.loop = loop; },
    setDetune: (cents) => { player.detune = cents; },
    setVolumeDb: (db) => { player.volume.value = db; },
    startAt: (offset) => { player.start(Tone.now(), offset); },
    stop: () => {
      if (player.state !== 'started') return false;
      player.stop();
      return true;
    },
    dispose: () => { try { player.dispose(); } catch { /* already gone */ } },
  };
}

export function isAudioLibraryRunning(): boolean {
  return Tone.getContext().state === 'running';
}

// The audio library's clock, in seconds.
export function audioClockNow(): number {
  return Tone.now();
}
