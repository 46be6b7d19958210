// What a listener hears in the real window (WebKitGTK): the page plays through the program's
// own transport, page audio graph and audio adapter while the runner records the sound
// server's output. The page only marks when each phase starts and ends (wall-clock ms); the
// runner measures the recording between the marks.
import { mimeTypeFor } from '../../core/helpers';
import type { ExtraSoundSet } from '../../core/libraryTypes';
import { createExtraSoundEngine } from '../../extra-sounds/engine';
import { blankSlot } from '../../extra-sounds/slotRules';
import type { LibraryNode } from '../../core/libraryTypes';
import * as audioLib from '../../playback/audioLib';
import { pieceCounts, stoppedEngines } from '../../playback/audioEngine';
import { audioTaps } from './audioTaps';
import { createSoundElementRouting, IDLE_SUSPEND_MS } from '../../playback/pageAudioGraph';
import { openSong, readFile } from '../../platform/host';
import { sleep, syncBeep, until } from './checkTools';
import { windowTransport } from './transportCheck';

export interface SoundCheckFiles {
  // Tones of 30 s at 440 Hz and 1000 Hz, amplitude 0.25, as WAV.
  low: string;
  high: string;
  // Four minutes of 660 Hz as FLAC, and of 880 Hz as constant-bit-rate MP3 and as WAV.
  flac: string;
  longMp3: string;
  longWav: string;
  // Six seconds of 740 Hz in each other listed format.
  short: { ogg: string; m4a: string; aac: string };
  // Five pads: tones of 0.6 s at 523, 587, 659, 698 and 784 Hz.
  pads: string[];
}

const song = (path: string): LibraryNode => ({ name: path.split('/').pop() ?? path, type: 'file', path });

// The extra-sound engine on hidden elements, routed as the layout routes its extra sounds.
export function padEngine(set: ExtraSoundSet) {
  let flags: readonly boolean[] = set.map(() => false);
  const engine = createExtraSoundEngine({
    audio: audioLib, readFile, mimeTypeFor,
    objectUrl: { create: (bytes, type) => URL.createObjectURL(new Blob([bytes as BlobPart], { type })), revoke: (u) => URL.revokeObjectURL(u) },
    sounds: () => set,
    onFlags: (f) => { flags = f; },
    onUnreadable: () => {},
  });
  const elements = set.map(() => { const el = new Audio(); el.preload = 'auto'; document.body.append(el); return el; });
  const routing = createSoundElementRouting(audioLib.decodedSound);
  elements.forEach((el, i) => engine.attachElement(i, routing.route(el)));
  engine.setChanged();
  return { engine, elements, flags: () => flags };
}

export async function checkSound(files: SoundCheckFiles): Promise<Record<string, unknown>> {
  let last = 'the start';
  try {
    return await runPhases(files, (name) => { last = name; });
  } catch (e) {
    throw new Error(`after ${last}: ${(e as Error)?.message ?? e}`);
  }
}

async function runPhases(files: SoundCheckFiles, reached: (name: string) => void): Promise<Record<string, unknown>> {
  const marks: [string, number][] = [];
  const mark = (name: string) => { marks.push([name, Date.now()]); reached(name); };
  const result: Record<string, unknown> = { marks };
  const { decks, transport } = windowTransport();
  await audioLib.startAudioLibrary().catch((e) => { throw new Error(`the audio library: ${e}`); });
  const beeps = new AudioContext();
  await beeps.resume().catch((e) => { throw new Error(`the beeps' context: ${e}`); });
  await syncBeep(beeps, mark, 'sync1');
  const state = () => transport.get();
  const playing = (what: string) => until(() => state().isPlaying && state().currentTime > 0.3, what);

  // The volume slider at 100 %, 50 % and 0 %.
  transport.setVolume(100);
  transport.load(song(files.low));
  await playing('the low tone playing');
  for (const volume of [100, 50, 0]) {
    transport.setVolume(volume);
    await sleep(300);
    mark(`volume${volume}`);
    await sleep(1200);
    mark(`volume${volume}End`);
  }

  // A manual crossfade from the low tone to the high one.
  transport.setVolume(100);
  transport.load(song(files.low));
  await playing('the outgoing tone playing');
  await sleep(500);
  mark('fade');
  await transport.crossfade(song(files.high), 'manual');
  await until(() => !state().isCrossfading, 'the end of the fade', 40000);
  mark('fadeEnd');
  await sleep(1000);
  mark('afterFade');

  // The five pads, each pressed as its key does, one after another and the last one twice,
  // while the faded-in song plays on under them.
  {
    const set = files.pads.map((path, i) => ({ name: `pad${i}`, path, volume: 50, loop: false, transpose: 0 })) as ExtraSoundSet;
    const { engine, elements } = padEngine(set);
    await until(() => elements.every((el) => el.readyState >= 2), 'the pads preloaded');
    // Each press with what its element did 300 ms after it, for the runner's message.
    const presses: string[] = [];
    for (const [k, i] of [0, 1, 2, 3, 4, 4].entries()) {
      mark(`press${k}`);
      await engine.toggle(i);
      await sleep(300);
      const el = elements[i];
      presses.push(`slot ${i}: paused ${el.paused}, time ${el.currentTime.toFixed(2)}, ready ${el.readyState}, error ${el.error?.code ?? 'none'}`);
      await sleep(700);
    }
    result.padPresses = presses;
    mark('padsEnd');
    engine.dispose();
    elements.forEach((el) => el.remove());
  }

  // Transposed and set back to 0, then a fade into another song, then that song transposed.
  transport.load(song(files.low));
  await playing('the low tone again');
  transport.transpose(1);
  await until(() => decks[0].paused, 'the hand-over to the transposed player');
  // Transposed for longer than the deck's context stays awake while its element is paused, as a
  // song is transposed for a verse: back at 0 the deck is heard again.
  await sleep(IDLE_SUSPEND_MS + 1500);
  transport.transpose(-1);
  await until(() => !decks[0].paused, 'back on the deck');
  await sleep(500);
  mark('backOnDeck');
  await sleep(1500);
  mark('backOnDeckEnd');
  result.backOnDeckState = `deck ${decks[0].paused ? 'paused' : 'playing'} at ${decks[0].currentTime.toFixed(2)} s, shown ${state().currentTime.toFixed(2)} s`;
  await transport.crossfade(song(files.high), 'manual');
  transport.completeCrossfade();
  await until(() => state().nowPlayingItem?.path === files.high && !state().isCrossfading, 'the high tone after the fade');
  // The audio library's context has gone to sleep by now (nothing sounded in it for a while), as
  // it has whenever a musician transposes a song some seconds after the last transposition:
  // the new song's engine is made once the context runs again.
  await until(() => !audioLib.isAudioLibraryRunning(), 'the audio library asleep after the transposition ended', 30000);
  transport.transpose(1);
  await until(() => decks[1].paused, 'the high tone handed to the transposed player');
  await sleep(1500);
  mark('pitchAfterFade');
  await sleep(1500);
  mark('pitchAfterFadeEnd');
  // What the player was doing, for the message when nothing is heard.
  result.pitchAfterFadeState = `audio library ${audioLib.isAudioLibraryRunning() ? 'running' : 'not running'}, its transport `
    + `${audioLib.transport.isStarted() ? 'started' : 'stopped'} at ${audioLib.transport.seconds().toFixed(2)} s; shown `
    + `${state().currentTime.toFixed(2)} s, playing ${state().isPlaying}, transposed ${state().currentTranspose}; `
    + `decks paused ${decks.map((d) => d.paused).join('/')}; engines stopped on an error: ${stoppedEngines()}`;
  transport.load(null);

  // A sound at a target tempo plays on the audio library's engine, made at the press: pressed once
  // the library's context has slept (as some seconds after any transposed song), it is heard.
  // The low tone, long enough that the engine's fade-in around a start does not cover it.
  await until(() => !audioLib.isAudioLibraryRunning(), 'the audio library asleep before the timed sound', 30000);
  {
    const timed = { name: 'timed', path: files.low, volume: 50, loop: false, transpose: 0, originalBpm: 120, targetBpm: 132 };
    const { engine, elements, flags } = padEngine([timed, ...files.pads.slice(1).map(() => blankSlot())] as ExtraSoundSet);
    // How long the press took, and what the library's context did meanwhile: a sound that never
    // got under way then tells a context that would not wake from a player that never loaded.
    const pressedAt = performance.now();
    const states: string[] = [];
    // Whether the player's sound is decoded yet: a player that never loads then tells a decode
    // that never ended from an engine the worker never made.
    const decodedYet = new WeakMap<Promise<AudioBuffer>, boolean>();
    const decodeState = () => {
      const decoding = elements[0].src ? audioLib.decodedSound(elements[0].src) : null;
      if (!decoding) return 'no decode';
      if (!decodedYet.has(decoding)) { decodedYet.set(decoding, false); decoding.then(() => decodedYet.set(decoding, true), () => {}); }
      return decodedYet.get(decoding) ? 'decoded' : 'decoding';
    };
    // And the element's source (its last characters) and error: a source read anew or refused
    // takes the player's sound with it.
    const elementState = () => `src ${elements[0].src.slice(-6) || 'none'} error ${elements[0].error?.code ?? 'none'}`;
    const note = () => states.push(`${Math.round(performance.now() - pressedAt)}ms ${audioLib.isAudioLibraryRunning() ? 'running' : 'asleep'} way ${engine.wayOf(0)} ${decodeState()} ${elementState()}`);
    // What took the element's source, when a sound is not heard: its own events, and what the
    // page logged meanwhile.
    const events: string[] = [];
    const onEvent = (e: Event) => events.push(`${Math.round(performance.now() - pressedAt)}ms ${e.type}${elements[0].error ? ` ${elements[0].error.code}` : ''}`);
    const EVENTS = ['loadstart', 'emptied', 'abort', 'error'];
    for (const type of EVENTS) elements[0].addEventListener(type, onEvent);
    const logged: string[] = [];
    const consoleWas = { error: console.error, warn: console.warn };
    for (const kind of ['error', 'warn'] as const) {
      console[kind] = (...args: unknown[]) => { logged.push(`${kind}: ${args.map(String).join(' ')}`); consoleWas[kind](...args); };
    }
    const watch = setInterval(note, 250);
    await engine.toggle(0);
    note();
    await until(() => flags()[0], 'the timed sound under way').catch(() => {});
    clearInterval(watch);
    result.timedSoundFlag = flags()[0];
    result.timedSoundState = `way ${engine.wayOf(0)}, audio library ${audioLib.isAudioLibraryRunning() ? 'running' : 'not running'}, `
      + `engines stopped on an error: ${stoppedEngines()}; after the press: ${states.slice(0, 24).join(', ')}`;
    await sleep(600);
    mark('timedSound');
    // Each context's clock and output level: a silent recording then tells a clock that stood
    // still, a graph that sent nothing, or sound lost on its way out of the page.
    const taps = JSON.stringify({ ...audioTaps(), pieces: pieceCounts(), clock: audioLib.audioClockNow() });
    await sleep(1500);
    mark('timedSoundEnd');
    Object.assign(console, consoleWas);
    for (const type of EVENTS) elements[0].removeEventListener(type, onEvent);
    result.timedSoundState += `; then ${taps}, 1.5 s later ${JSON.stringify({ ...audioTaps(), pieces: pieceCounts(), clock: audioLib.audioClockNow() })}`
      + `; its element's events: ${events.join(', ') || 'none'}; logged: ${logged.join(' | ') || 'nothing'}`;
    await engine.toggle(0);
    engine.dispose();
    elements.forEach((el) => el.remove());
  }


  // Start times: the press (load) to the first sound, for the long MP3, the same audio as WAV,
  // and a bare media element on the MP3's bytes.
  for (const [name, path] of [['longMp3', files.longMp3], ['longWav', files.longWav]] as const) {
    await sleep(500);
    mark(`${name}Press`);
    const t0 = performance.now();
    const seen: Record<string, number> = {};
    const d = decks[0];
    const note = (what: string) => () => { seen[what] ??= Math.round(performance.now() - t0); };
    for (const ev of ['loadstart', 'loadedmetadata', 'canplay', 'play', 'playing', 'waiting', 'error']) d.addEventListener(ev, note(ev), { once: true });
    transport.load(song(path));
    // A song that never starts is noted beside the figures; the runner then fails on what it heard.
    await until(() => state().isPlaying && state().currentTime > 0.3, `${name} playing`, 60000)
      .catch((e) => { result[`${name}Failed`] = `${(e as Error).message}; element ${JSON.stringify({ paused: d.paused, time: d.currentTime, ready: d.readyState, error: d.error?.code ?? null })}`; });
    result[`${name}Events`] = seen;
    await sleep(1000);
    mark(`${name}End`);
    transport.load(null);
  }
  {
    const bytes = await readFile(files.longMp3);
    const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: 'audio/mpeg' }));
    const bare = new Audio(url);
    await sleep(500);
    mark('bareMp3Press');
    // The window's engine now and then refuses a first play: the bare element gets a second
    // try too, and a figure is missing rather than the check failing.
    try {
      await bare.play().catch(() => bare.play());
      await until(() => bare.currentTime > 0.3, 'the bare element playing', 60000);
    } catch (e) {
      result.bareMp3Failed = String((e as Error)?.message ?? e);
    }
    await sleep(1000);
    mark('bareMp3End');
    bare.pause();
    URL.revokeObjectURL(url);
    // And a bare element on the song's address: what the engine itself takes to stream it.
    const streamed = new Audio(await openSong(files.longMp3));
    await sleep(500);
    mark('bareAddressPress');
    try {
      await streamed.play().catch(() => streamed.play());
      await until(() => streamed.currentTime > 0.3, 'the bare element on the address playing', 60000);
    } catch (e) {
      result.bareAddressFailed = String((e as Error)?.message ?? e);
    }
    await sleep(1000);
    mark('bareAddressEnd');
    streamed.pause();
    streamed.removeAttribute('src');
    streamed.load();
  }

  // A long FLAC from its start, then past its first minute.
  transport.load(song(files.flac));
  await playing('the FLAC playing').catch((e) => { result.flacFailed = (e as Error).message; });
  mark('flacStart');
  await sleep(5000);
  mark('flacStartEnd');
  result.flacTimeAtStart = state().currentTime;
  result.flacDuration = state().duration;
  // What the deck went through after the seek, for the message when it does not play on.
  const flacDeck = decks[state().activeDeck];
  const flacEvents: string[] = [];
  let flacTimeUpdates = 0;
  const noteFlac = (e: Event) => {
    if (e.type === 'timeupdate') flacTimeUpdates++;
    else flacEvents.push(`${e.type} at ${flacDeck.currentTime.toFixed(2)}`);
  };
  const flacEventNames = ['timeupdate', 'seeking', 'seeked', 'waiting', 'stalled', 'playing', 'pause', 'error'];
  for (const name of flacEventNames) flacDeck.addEventListener(name, noteFlac);
  transport.seek((58 / state().duration) * 100);
  await sleep(1000);
  mark('flacMinute');
  await sleep(5000);
  mark('flacMinuteEnd');
  for (const name of flacEventNames) flacDeck.removeEventListener(name, noteFlac);
  result.flacDeckEvents = `${flacEvents.join(', ')}; ${flacTimeUpdates} time updates`;
  result.flacTimeAfterMinute = state().currentTime;
  result.flacPlaying = state().isPlaying;
  transport.load(null);

  // Each other format from its start, then its last two and a half seconds to its end.
  const formats: Record<string, unknown> = {};
  for (const [name, path] of Object.entries(files.short)) {
    const seen: { duration?: number; ended?: boolean; failed?: string } = {};
    formats[name] = seen;
    transport.load(song(path));
    try {
      await playing(`the ${name} song playing`);
      mark(`${name}Start`);
      await sleep(1500);
      mark(`${name}StartEnd`);
      // A raw AAC stream's length is an estimate that may come a moment later.
      await until(() => state().duration > 0, `the ${name} song's length`);
      seen.duration = state().duration;
      // The window's engine may land a seek in a short song a second past the place asked for.
      transport.seek(((state().duration - 2.5) / state().duration) * 100);
      await until(() => state().currentTime > state().duration - 2.3, `the ${name} song near its end`);
      mark(`${name}Tail`);
      await until(() => !state().isPlaying, `the ${name} song's end`);
      mark(`${name}TailEnd`);
      seen.ended = state().currentTime > state().duration - 0.3;
    } catch (e) {
      const d = decks[state().activeDeck];
      seen.failed = `${(e as Error).message}; shown ${state().currentTime} s of ${state().duration} s, playing ${state().isPlaying}; `
        + `element ${JSON.stringify({ paused: d.paused, ended: d.ended, time: d.currentTime, duration: d.duration, ready: d.readyState, error: d.error?.code ?? null })}`;
    }
    transport.load(null);
  }
  result.formats = formats;
  await syncBeep(beeps, mark, 'sync2');
  await beeps.close();
  return result;
}
