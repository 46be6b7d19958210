// Fake media elements and a fake audio library for the transport's tests: the test moves the
// time, the elements send their events as a real one does.
import type { TransposedPlayer } from '../playback/audioLib';
import type { AudioLibraryLike, MediaElementLike } from '../playback/transport';

export class FakeMedia implements MediaElementLike {
  src = '';
  currentTime = 0;
  duration = NaN;
  paused = true;
  ended = false;
  playbackRate = 1;
  volume = 1;
  refusePlay = false;
  // How a start without a source is answered: at once, as if it played; 'pending', as the
  // standard has it (the element counts as playing until a pause aborts the start); or 'refused'.
  sourcelessPlay: 'resolves' | 'pending' | 'refused' = 'resolves';
  // Play and pause events a task later, as a real element sends them.
  lateEvents = false;
  starts = 0;
  private pendingStarts: ((e: Error) => void)[] = [];
  private listeners = new Map<string, Set<() => void>>();
  addEventListener(type: string, l: () => void) { (this.listeners.get(type) ?? this.listeners.set(type, new Set()).get(type)!).add(l); }
  removeEventListener(type: string, l: () => void) { this.listeners.get(type)?.delete(l); }
  emit(type: string) { for (const l of [...(this.listeners.get(type) ?? [])]) l(); }
  private send(type: string) {
    if (this.lateEvents) setTimeout(() => this.emit(type), 0);
    else this.emit(type);
  }
  play() {
    this.starts++;
    if (this.refusePlay) return Promise.reject(new Error('refused'));
    if (!this.src && this.sourcelessPlay === 'refused') return Promise.reject(Object.assign(new Error('no source'), { name: 'NotSupportedError' }));
    if (this.ended) { this.currentTime = 0; this.ended = false; }
    if (this.paused) { this.paused = false; this.send('play'); }
    if (!this.src && this.sourcelessPlay === 'pending') return new Promise<void>((_, reject) => { this.pendingStarts.push(reject); });
    return Promise.resolve();
  }
  pause() {
    if (this.paused) return;
    this.paused = true;
    this.send('pause');
    for (const reject of this.pendingStarts.splice(0)) reject(Object.assign(new Error('aborted'), { name: 'AbortError' }));
  }
  load() {
    this.ended = false;
    this.currentTime = 0;
    if (this.src) this.send('loadedmetadata');
  }
  removeAttribute(name: string) { if (name === 'src') this.src = ''; }
  // Plays on by `seconds` of real time; at the duration it ends as a real element does.
  advance(seconds: number) {
    if (this.paused) return;
    this.currentTime += seconds * this.playbackRate;
    if (Number.isFinite(this.duration) && this.currentTime >= this.duration) {
      this.currentTime = this.duration;
      this.emit('timeupdate');
      this.paused = true;
      this.ended = true;
      this.emit('pause');
      this.emit('ended');
      return;
    }
    this.emit('timeupdate');
  }
}

export type FakePlayer = TransposedPlayer & { load(): void; detune: number; rate: number; volumeDb: number; disposed: boolean };

// The audio library's transport in real seconds, moved by the test; players load when told.
export function fakeAudio() {
  let started = false;
  let seconds = 0;
  const players: FakePlayer[] = [];
  const audio: AudioLibraryLike = {
    // No start lead: the player sounds where the transport starts.
    START_LEAD_SECONDS: 0,
    transport: {
      isStarted: () => started,
      start: (from) => { started = true; seconds = from; },
      pause: () => { started = false; },
      stop: () => { started = false; seconds = 0; },
      seconds: () => seconds,
      setSeconds: (s) => { seconds = s; },
    },
    createTransposedPlayer: (_url, p) => {
      const player: FakePlayer = {
        detune: 0, rate: p.playbackRate, volumeDb: p.volumeDb, disposed: false,
        load: () => p.onLoad(),
        setDetune: (c: number) => { player.detune = c; },
        setGrain: () => {},
        setPlaybackRate: (r: number) => { player.rate = r; },
        setVolumeDb: (db: number) => { player.volumeDb = db; },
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
    isAudioLibraryRunning: () => true,
    startAudioLibrary: async () => {},
  };
  return { audio, players, advance: (s: number) => { if (started) seconds += s; }, isStarted: () => started };
}
