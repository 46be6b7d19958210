// The page audio graph: each deck through its own level, then the three equaliser filters to
// the output. Built once; each context sleeps while its elements are silent.
import { EQ_BANDS as BANDS, type Band } from './playbackRules';
import type { MediaElementLike } from './transport';

export type { Band } from './playbackRules';
const GAIN_TIME_CONSTANT = 0.05;
// A deck's level follows each new value this fast: a fade's 50 ms steps join without clicks,
// and a volume step is heard at once.
const LEVEL_TIME_CONSTANT = 0.015;

export interface PageAudioGraph {
  /** The deck as the transport drives it: routed through the graph, its level a gain there. */
  routeDeck(deck: HTMLMediaElement): MediaElementLike;
  setGains(gains: Record<Band, number>, timeConstant?: number): void;
}

// A context runs only while one of its elements plays: a running context pushes silence
// through the sound server for ever, which was most of what the window cost while idle.
export const IDLE_SUSPEND_MS = 5000;

interface Waker { wake(): void; watch(el: HTMLMediaElement): void }

interface Sleeper {
  readonly state: string;
  suspend?: () => Promise<void>;
  resume?: () => Promise<void>;
}

// A context that is not running is woken. A suspend still under way reports "running" until it
// is done, so a wake in that moment cannot see it: once the suspend is done, the context wakes
// again if something needs it by then (a song played into a suspended context is silent).
export function wakeContext(context: Sleeper): void {
  if (context.state !== 'running' && context.resume) void context.resume().catch(() => {});
}

export function suspendContext(context: Sleeper, needed: () => boolean): void {
  if (needed() || context.state !== 'running' || !context.suspend) return;
  void context.suspend().then(() => { if (needed()) wakeContext(context); }, () => {});
}

function sleepWhenIdle(context: AudioContext): Waker {
  const elements: HTMLMediaElement[] = [];
  let timer: ReturnType<typeof setTimeout> | null = null;
  const playing = () => elements.some((e) => !e.paused);
  const wake = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    wakeContext(context);
  };
  const settle = () => {
    if (playing()) return wake();
    if (timer !== null) return;
    timer = setTimeout(() => {
      timer = null;
      suspendContext(context, playing);
    }, IDLE_SUSPEND_MS);
  };
  return {
    wake,
    watch(el) {
      elements.push(el);
      for (const type of ['play', 'playing', 'pause', 'ended', 'emptied']) el.addEventListener(type, settle);
      settle();
    },
  };
}

// WebKit ignores a media element's volume once the element feeds an audio graph, Chromium
// applies it on top: so the element stays at full volume and the level lives on the gain.
function routedDeck(el: HTMLMediaElement, level: GainNode | null, waker: Waker | null): MediaElementLike {
  let volume = 1;
  if (level) el.volume = 1;
  return {
    get src() { return el.src; },
    set src(v: string) { el.src = v; },
    get currentTime() { return el.currentTime; },
    set currentTime(v: number) { el.currentTime = v; },
    get duration() { return el.duration; },
    get paused() { return el.paused; },
    get ended() { return el.ended; },
    get playbackRate() { return el.playbackRate; },
    set playbackRate(v: number) { el.playbackRate = v; },
    get volume() { return volume; },
    set volume(v: number) {
      volume = Math.max(0, Math.min(1, v));
      if (!level) { el.volume = volume; return; }
      // No cancel before it: Chromium then starts the new approach from the element's own
      // value, not from where the last one stood.
      level.gain.setTargetAtTime(volume, level.context.currentTime, LEVEL_TIME_CONSTANT);
    },
    // A deck without a song makes no sound (a touch layout starts one only to be let play it
    // later): its context sleeps on, as waking one in WebKit silenced the other deck's song.
    play: () => {
      if (el.src) waker?.wake();
      return el.play();
    },
    pause: () => el.pause(),
    load: () => el.load(),
    removeAttribute: (name) => el.removeAttribute(name),
    addEventListener: (type, listener) => el.addEventListener(type, listener),
    removeEventListener: (type, listener) => el.removeEventListener(type, listener),
  };
}

// One context per deck: in WebKit a media element that starts playing stalls its context's
// output for about 200 ms, so the song already playing must not share a context with the
// song that starts under it in a crossfade.
interface Chain { context: AudioContext; filters: Record<Band, BiquadFilterNode> }

function buildChain(): Chain {
  const context = new AudioContext();
  const filters = {} as Record<Band, BiquadFilterNode>;
  let previous: AudioNode | null = null;
  for (const { band, type, frequency, q } of BANDS) {
    const f = context.createBiquadFilter();
    f.type = type;
    f.frequency.value = frequency;
    if (q !== undefined) f.Q.value = q;
    f.gain.value = 0;
    filters[band] = f;
    previous?.connect(f);
    previous = f;
  }
  previous!.connect(context.destination);
  return { context, filters };
}

export function createPageAudioGraph(): PageAudioGraph {
  const chains: Chain[] = [];
  let gains: Record<Band, number> = { bass: 0, mid: 0, treble: 0 };
  const routed = new WeakMap<HTMLMediaElement, MediaElementLike>();
  const apply = (chain: Chain, timed: boolean, timeConstant = GAIN_TIME_CONSTANT) => {
    for (const { band } of BANDS) {
      const f = chain.filters[band];
      if (f.gain.value === gains[band]) continue;
      if (timed) f.gain.setTargetAtTime(gains[band], chain.context.currentTime, timeConstant);
      else f.gain.value = gains[band];
    }
  };
  return {
    routeDeck(deck) {
      const known = routed.get(deck);
      if (known) return known;
      let level: GainNode | null = null;
      let waker: Waker | null = null;
      // Songs may stream from the host's media server, another origin: without a CORS request
      // the graph would take them as foreign and pass on only silence.
      deck.crossOrigin = 'anonymous';
      try {
        const chain = buildChain();
        apply(chain, false);
        const source = chain.context.createMediaElementSource(deck);
        level = chain.context.createGain();
        source.connect(level);
        level.connect(chain.filters.bass);
        chains.push(chain);
        waker = sleepWhenIdle(chain.context);
        waker.watch(deck);
      } catch (e) {
        // Not heard through the equaliser; its level falls back to the element's volume.
        console.warn('Could not connect a deck to the equaliser:', e);
        level = null;
      }
      const adapter = routedDeck(deck, level, waker);
      routed.set(deck, adapter);
      return adapter;
    },
    setGains(next, timeConstant) {
      gains = { ...next };
      for (const chain of chains) apply(chain, true, timeConstant);
    },
  };
}

// The extra sounds' elements, routed the same way into one context of their own, each with
// its level on a gain: in WebKit, elements that play straight to the sound server stalled at
// their first frame once another one had played.
export interface SoundElementRouting {
  route<T extends HTMLMediaElement>(el: T): T;
}

export function createSoundElementRouting(): SoundElementRouting {
  let context: AudioContext | null = null;
  let waker: Waker | null = null;
  const routed = new WeakMap<HTMLMediaElement, HTMLMediaElement>();
  return {
    route<T extends HTMLMediaElement>(el: T): T {
      const known = routed.get(el);
      if (known) return known as T;
      let volume = el.volume;
      let level: GainNode | null = null;
      try {
        context ??= new AudioContext();
        waker ??= sleepWhenIdle(context);
        level = context.createGain();
        level.gain.value = volume;
        context.createMediaElementSource(el).connect(level);
        level.connect(context.destination);
        el.volume = 1;
        waker.watch(el);
      } catch (e) {
        console.warn('Could not route an extra sound through the page audio graph:', e);
        level = null;
      }
      // Everything but the volume is the element's own.
      const proxy = new Proxy(el, {
        get(target, key) {
          if (key === 'volume') return volume;
          if (key === 'play') return () => { waker?.wake(); return target.play(); };
          const value = Reflect.get(target, key, target);
          return typeof value === 'function' ? value.bind(target) : value;
        },
        set(target, key, value) {
          if (key !== 'volume') return Reflect.set(target, key, value, target);
          volume = Math.max(0, Math.min(1, Number(value)));
          if (level) level.gain.setTargetAtTime(volume, level.context.currentTime, LEVEL_TIME_CONSTANT);
          else target.volume = volume;
          return true;
        },
      });
      routed.set(el, proxy);
      return proxy;
    },
  };
}
