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

interface Waker { wake(): void; watch(el: Pick<HTMLMediaElement, 'paused' | 'addEventListener'>): void }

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
  const elements: Pick<HTMLMediaElement, 'paused'>[] = [];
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
//
// A sound of a minute or less plays from its decoded samples instead of the element: in WebKit
// an element feeding a graph runs ahead of what is heard, and a short sound pressed again after
// its end was now and then cut to a few milliseconds or silent (its seek back landing on the end,
// or never completing). The element stays what the engine sees: its source, attributes, length
// and events. While the decoded sound plays, its place, paused and ended are the sound's, and its
// play, pause and end come as the element's own events. A sound's first press plays on the
// element and has it decoded, or takes the samples the audio library decoded for its own
// player of the same sound, so no sound is decoded twice. Every press of a longer sound plays
// on the element. (Taking those samples before the first press, so that it too played from
// them, made that press heard nearly 4 dB loud in one window run of four.)
export const DECODED_MAX_SECONDS = 60;

export interface SoundElementRouting {
  route<T extends HTMLMediaElement>(el: T): T;
}

// Samples already decoded elsewhere for a sound's address, or null.
export type DecodedSounds = (src: string) => Promise<AudioBuffer> | null;

export function createSoundElementRouting(shared: DecodedSounds = () => null): SoundElementRouting {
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
      } catch (e) {
        console.warn('Could not route an extra sound through the page audio graph:', e);
        level = null;
      }
      const sound = level && context ? decodedSound(el, context, level, shared) : null;
      // Everything but the volume, and the place and state of a decoded sound, is the element's own.
      const proxy = new Proxy(el, {
        get(target, key) {
          if (key === 'volume') return volume;
          if (key === 'play') return () => { waker?.wake(); return sound?.play() ?? target.play(); };
          // A load or an emptied source ends the decoded sound's turn; the element takes over.
          if (sound && key === 'load') return () => { sound.leave(); target.load(); };
          if (sound && key === 'removeAttribute') return (name: string) => { if (name === 'src') sound.leave(); target.removeAttribute(name); };
          if (sound?.active()) {
            if (key === 'pause') return () => sound.pause();
            if (key === 'currentTime') return sound.place();
            if (key === 'paused') return !sound.playing();
            if (key === 'ended') return sound.ended();
          }
          const value = Reflect.get(target, key, target);
          return typeof value === 'function' ? value.bind(target) : value;
        },
        set(target, key, value) {
          if (key === 'currentTime' && sound?.seek(Number(value))) return true;
          if (key === 'src') sound?.leave();
          if (key !== 'volume') return Reflect.set(target, key, value, target);
          volume = Math.max(0, Math.min(1, Number(value)));
          if (level) level.gain.setTargetAtTime(volume, level.context.currentTime, LEVEL_TIME_CONSTANT);
          else target.volume = volume;
          return true;
        },
      });
      waker?.watch(proxy);
      routed.set(el, proxy);
      return proxy;
    },
  };
}

// The element's sound decoded at its first play, and played from then on on a buffer source.
function decodedSound(el: HTMLMediaElement, context: AudioContext, level: GainNode, shared: DecodedSounds) {
  let decoded: { src: string; buffer: AudioBuffer } | null = null;
  let decoding: string | null = null;
  let source: AudioBufferSourceNode | null = null;
  let startedAt = 0;
  let from = 0;
  let at = 0;
  let done = false;
  // Whether the element's place and state are the decoded sound's, since its last play there.
  let active = false;
  const send = (type: string) => el.dispatchEvent(new Event(type));
  const length = () => decoded?.buffer.duration ?? 0;
  const place = () => (source ? Math.min(length(), from + (context.currentTime - startedAt)) : at);

  // The sound's samples: those the audio library decoded for its player, or decoded here.
  const decode = () => {
    const src = el.src;
    if (!src || decoded?.src === src || decoding === src || !(el.duration <= DECODED_MAX_SECONDS)) return;
    const ready = shared(src);
    decoding = src;
    (ready ?? fetch(src).then((answer) => answer.arrayBuffer()).then((bytes) => context.decodeAudioData(bytes)))
      .then((buffer) => {
        if (el.src !== src || !(buffer.duration <= DECODED_MAX_SECONDS)) return;
        decoded = { src, buffer };
        // From now on the element only holds the sound; a paused one hands its place over at once.
        if (el.paused) take();
      })
      // The audio library's player has said why its decode failed.
      .catch((e: unknown) => { if (!ready) console.warn('An extra sound plays on its element; it could not be decoded:', e); })
      .finally(() => { if (decoding === src) decoding = null; });
  };

  const stopSource = () => {
    const playing = source;
    source = null;
    if (!playing) return;
    playing.onended = null;
    try { playing.stop(); } catch { /* not started */ }
    playing.disconnect();
  };
  const start = (offset: number) => {
    const buffer = decoded!.buffer;
    const node = context.createBufferSource();
    node.buffer = buffer;
    node.connect(level);
    from = Math.max(0, Math.min(offset, buffer.duration));
    startedAt = context.currentTime;
    node.onended = () => {
      if (source !== node) return;
      source = null;
      node.disconnect();
      at = buffer.duration;
      done = true;
      send('pause');
      send('ended');
    };
    source = node;
    node.start(0, from);
  };
  const take = () => {
    active = true;
    at = el.currentTime;
    done = el.ended;
  };
  return {
    active: () => active,
    playing: () => source !== null,
    ended: () => done,
    place,
    play(): Promise<void> {
      // Decoded at its first play on the element: a slot that only ever plays transposed or at
      // a target tempo (the audio library's player) is never decoded twice.
      if (!decoded || decoded.src !== el.src) {
        if (active) { active = false; el.currentTime = at; }
        decode();
        return el.play();
      }
      // An element already sounding plays on by itself.
      if (!active) { if (!el.paused) return Promise.resolve(); take(); }
      if (source) return Promise.resolve();
      if (done) { at = 0; done = false; }
      start(at);
      send('play');
      send('playing');
      return Promise.resolve();
    },
    pause() {
      if (!source) return;
      at = place();
      stopSource();
      send('pause');
    },
    // Whether the place is the decoded sound's: a paused element whose sound is decoded hands
    // it over here, so the place a press asks for never becomes a seek of the element.
    seek(t: number): boolean {
      if (!active && decoded?.src === el.src && el.paused) take();
      if (!active) return false;
      done = false;
      if (source) { stopSource(); start(t); } else at = Math.max(0, t);
      return true;
    },
    // The element's own state counts again (a new source, a load).
    leave() {
      stopSource();
      active = false;
      done = false;
      at = 0;
    },
  };
}
