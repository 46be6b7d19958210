// The playback transport in the real window (WebKitGTK), bundled into the window-check page:
// MP3 lengths at constant and variable bit rate from the duration changes, and the transposed
// path (hand-over without a jump back, the time running, back to 0 on the deck), and a
// deck-to-deck crossfade in real time, and the loudness measurement of an MP3.
import { mimeTypeFor } from '../../core/helpers';
import type { LibraryNode } from '../../core/libraryTypes';
import * as audioLib from '../../playback/audioLib';
import { readAddressStart } from '../../playback/decoding';
import { createPageAudioGraph } from '../../playback/pageAudioGraph';
import { createTransport } from '../../playback/transport';
import { measureRmsDb } from '../../playback/loudness';
import { openSong, readFile } from '../../platform/host';
import { until } from './checkTools';

export interface TransportCheckFiles {
  cbr: string;
  vbr: string;
  // Length of both files in seconds.
  seconds: number;
}

const song = (path: string): LibraryNode => ({ name: path.split('/').pop() ?? path, type: 'file', path });

// Two decks in the page, routed through the page audio graph into a transport with the real
// adapter and host reads, as the layout makes them; the window's checks share it.
export function windowTransport() {
  const decks = [new Audio(), new Audio()];
  decks.forEach((d) => { d.preload = 'auto'; document.body.append(d); });
  const graph = createPageAudioGraph();
  const transport = createTransport({
    audio: audioLib, readFile, openSong, readSongStart: readAddressStart,
    objectUrl: { create: (bytes, type) => URL.createObjectURL(new Blob([bytes as BlobPart], { type })), revoke: (u) => URL.revokeObjectURL(u) },
    mimeTypeFor, fileInfo: () => undefined, setPageFilterGains: (g) => graph.setGains(g),
  });
  const levels = decks.map((d, i) => {
    const routed = graph.routeDeck(d);
    transport.attachDeck(i as 0 | 1, routed);
    return routed;
  });
  return { decks, levels, transport };
}

export async function checkTransport(files: TransportCheckFiles): Promise<Record<string, unknown>> {
  const result: Record<string, unknown> = {};
  const { decks, levels, transport } = windowTransport();
  await audioLib.startAudioLibrary();
  const state = () => transport.get();

  for (const kind of ['cbr', 'vbr'] as const) {
    transport.load(song(files[kind]));
    await until(() => state().isPlaying && state().duration > 0, () => `${kind} length (deck: duration ${decks[0].duration}, `
      + `time ${decks[0].currentTime}, paused ${decks[0].paused}, error ${decks[0].error?.code}; shown ${JSON.stringify(state())})`);
    await until(() => state().currentTime > 0.3, `${kind} time`);
    result[`${kind}Duration`] = state().duration;
  }

  // The variable-bit-rate song plays on: transpose it up once it is under way.
  const deck = decks[0];
  await until(() => deck.currentTime > 1, 'the deck under way');
  const before = deck.currentTime;
  // The hand-over as it is heard, read inside the calls that make it: where the transposed song
  // starts against where the deck then is, and where the deck goes on again. A busy machine
  // delays the check's polls and lets the deck's clock and the audio clock drift apart;
  // neither is the hand-over's doing.
  const heard = { transposedFrom: -1, deckAtTransposedStart: -1, deckPlaysFrom: -1, clockAtDeckPlay: -1 };
  const startTransport = audioLib.transport.start;
  audioLib.transport.start = (from) => {
    if (heard.transposedFrom < 0) Object.assign(heard, { transposedFrom: from, deckAtTransposedStart: deck.currentTime });
    startTransport(from);
  };
  // Where the transport last sent the deck: a freshly loaded element reads 0 until its seek is done.
  const time = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, 'currentTime')!;
  let sentTo = -1;
  Object.defineProperty(deck, 'currentTime', {
    configurable: true,
    get() { return time.get!.call(deck); },
    set(v: number) { sentTo = v; time.set!.call(deck, v); },
  });
  deck.play = () => {
    if (heard.deckPlaysFrom < 0) Object.assign(heard, { deckPlaysFrom: sentTo, clockAtDeckPlay: audioLib.transport.seconds() });
    return HTMLMediaElement.prototype.play.call(deck);
  };
  transport.transpose(1);
  await until(() => deck.paused, 'the hand-over');
  const handedOver = state().currentTime;
  result.handOverFrom = before;
  result.handOverAt = handedOver;
  // The deck sounded until the transposed player took over at its place.
  result.deckPausedAt = deck.currentTime;
  result.transposedFrom = heard.transposedFrom;
  result.deckAtTransposedStart = heard.deckAtTransposedStart;
  result.startLead = audioLib.START_LEAD_SECONDS;
  // The shown time runs on from the transport, without freezing or jumping ahead.
  const samples: number[] = [handedOver];
  const started = performance.now();
  await until(() => {
    samples.push(state().currentTime);
    return state().currentTime > handedOver + 1;
  }, 'the transposed time running');
  const realSeconds = (performance.now() - started) / 1000;
  const steps = samples.slice(1).map((t, i) => t - samples[i]);
  result.transposedPlaying = state().isPlaying;
  result.transposedAdvance = state().currentTime - handedOver;
  result.transposedRealSeconds = realSeconds;
  result.largestStep = Math.max(...steps);
  result.neverBack = steps.every((s) => s >= 0);

  heard.deckPlaysFrom = -1;
  // What the transport says meanwhile, for the message if the deck never has the song again.
  const logged: string[] = [];
  const originals = { warn: console.warn, error: console.error };
  for (const kind of ['warn', 'error'] as const) {
    console[kind] = (...args: unknown[]) => { logged.push(`${kind}: ${args.map(String).join(' ')}`); originals[kind](...args); };
  }
  // What the deck did on its way back, for the message if it never has the song again.
  const deckEvents: string[] = [];
  const back = performance.now();
  const noteEvent = (e: Event) => {
    if (e.type === 'timeupdate' && deckEvents.at(-1)?.startsWith('timeupdate')) return;
    deckEvents.push(`${e.type}@${Math.round(performance.now() - back)}:${deck.currentTime.toFixed(2)}/${deck.readyState}`);
  };
  const deckEventTypes = ['loadstart', 'loadedmetadata', 'loadeddata', 'canplay', 'seeking', 'seeked', 'play', 'playing', 'pause', 'waiting', 'stalled', 'timeupdate', 'error', 'emptied', 'abort'];
  for (const type of deckEventTypes) deck.addEventListener(type, noteEvent);
  transport.transpose(-1);
  // The transposed player sounds on until the deck, started where the song then is, runs.
  try {
    await until(() => !deck.paused && !audioLib.transport.isStarted(), () => `back on the deck (the deck ${deck.paused ? 'paused' : 'playing'} `
      + `at ${deck.currentTime.toFixed(2)} s, ready ${deck.readyState}, error ${deck.error?.code ?? 'none'}, sent to ${sentTo.toFixed(2)} s; the transposed `
      + `player ${audioLib.transport.isStarted() ? 'sounding' : 'stopped'}; shown ${state().currentTime.toFixed(2)} s of ${state().duration.toFixed(2)}, `
      + `playing ${state().isPlaying}; logged: ${logged.join(' | ') || 'nothing'}; the deck's events: ${deckEvents.slice(0, 60).join(' ')})`);
  } finally {
    Object.assign(console, originals);
    for (const type of deckEventTypes) deck.removeEventListener(type, noteEvent);
  }
  result.backOnDeckAt = heard.deckPlaysFrom;
  result.backFrom = heard.clockAtDeckPlay;
  audioLib.transport.start = startTransport;
  delete (deck as Partial<HTMLAudioElement>).play;
  delete (deck as Partial<HTMLAudioElement>).currentTime;
  result.transposeAfter = state().currentTranspose;

  // A deck-to-deck crossfade in real time: both decks sound in the middle, then they swap.
  transport.load(song(files.cbr));
  await until(() => state().isPlaying && decks[0].currentTime > 0.3, 'the outgoing song under way');
  const fadeStart = performance.now();
  // Each change of the playing state, for the test's message when the end is wrong.
  const playingLog: string[] = [];
  let wasPlaying = state().isPlaying;
  const stopLog = transport.subscribe(() => {
    if (state().isPlaying === wasPlaying) return;
    wasPlaying = state().isPlaying;
    playingLog.push(`${((performance.now() - fadeStart) / 1000).toFixed(2)} ${wasPlaying} deck ${state().activeDeck} fade ${state().isCrossfading} `
      + `deck 1 paused/ended ${decks[0].paused}/${decks[0].ended}, deck 2 ${decks[1].paused}/${decks[1].ended}`);
  });
  await transport.crossfade(song(files.vbr), 'manual');
  await until(() => !decks[1].paused && decks[1].currentTime > 3, 'the incoming song under way');
  result.fadeMiddle = { outgoing: levels[0].volume, incoming: levels[1].volume, outgoingPaused: decks[0].paused, flag: state().isCrossfading };
  await until(() => !state().isCrossfading, 'the end of the fade', 40000);
  result.fadeSeconds = (performance.now() - fadeStart) / 1000;
  result.fadeEnd = { activeDeck: state().activeDeck, outgoingSrc: decks[0].getAttribute('src') ?? '', incomingPaused: decks[1].paused,
    incomingVolume: levels[1].volume, playing: state().isPlaying };
  stopLog();
  result.playingLog = playingLog;
  // The volume adjuster's loudness measurement decodes in the real window too.
  result.cbrRmsDb = await measureRmsDb(files.cbr);
  transport.load(null);
  return result;
}

// Bundled with the transport check: the window-check page loads one module.
export { checkEditor } from './editorCheck';
