// Transposition inside the real window, through the program's own audio adapter and
// engine under the window's page policy: a tone rendered at once one semitone up (its peak
// frequency), then a generated song played transposed in real time (the song clock runs at
// one second per second from where it started, never behind it; a second transposition of
// the same song starts from its kept audio). Built into the window-check pages.
import { audioClockNow, createTransposedPlayer, startAudioLibrary, transport } from '../../playback/audioLib';
import { renderTransposed } from '../../playback/audioEngine';
// @ts-expect-error plain JavaScript shared with the end-to-end tests
import { cents, peakHz } from '../../e2e/audioAnalysis.mjs';
// @ts-expect-error plain JavaScript shared with the end-to-end tests
import { clickSamples } from '../../e2e/audioFiles.mjs';

const RATE = 44100;
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

function toneWav(seconds: number, hz: number): ArrayBuffer {
  const count = Math.round(RATE * seconds);
  const view = new DataView(new ArrayBuffer(44 + count * 2));
  const text = (at: number, s: string) => [...s].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
  text(0, 'RIFF'); view.setUint32(4, 36 + count * 2, true); text(8, 'WAVE'); text(12, 'fmt ');
  view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, 1, true);
  view.setUint32(24, RATE, true); view.setUint32(28, RATE * 2, true); view.setUint16(32, 2, true);
  view.setUint16(34, 16, true); text(36, 'data'); view.setUint32(40, count * 2, true);
  for (let i = 0; i < count; i++) view.setInt16(44 + i * 2, Math.sin((2 * Math.PI * hz * i) / RATE) * 8000, true);
  return view.buffer;
}

const describe = (e: unknown) => `error: ${(e as Error)?.message ?? e}`;

async function offlinePeak(): Promise<number | string> {
  try {
    const ctx = new OfflineAudioContext(1, 1, RATE);
    const buffer = ctx.createBuffer(1, RATE * 4, RATE);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < data.length; i++) data[i] = 0.25 * Math.sin((2 * Math.PI * 440 * i) / RATE);
    const out = (await renderTransposed(buffer, { semitones: 1, rate: 1, seconds: 3 })).samples[0];
    const target = 440 * 2 ** (1 / 12);
    return cents(peakHz(out.subarray(RATE, RATE * 2.5), RATE, target), target);
  } catch (e) {
    return describe(e);
  }
}

// A kick of 60 ms on each beat, in silence, three semitones up: the level of the 10-60 ms before
// each one against its first 30 ms (the engine's long blocks smear it into that stretch).
async function clickPreEchoDb(): Promise<number | string> {
  try {
    const ctx = new OfflineAudioContext(1, 1, RATE);
    const buffer = ctx.createBuffer(1, RATE * 4, RATE);
    buffer.copyToChannel(clickSamples(4, 120, RATE), 0);
    const out = (await renderTransposed(buffer, { semitones: 3, rate: 1, seconds: 4 })).samples[0];
    const power = (from: number, to: number) => {
      let sum = 0;
      for (let i = Math.round(from * RATE); i < Math.round(to * RATE); i++) sum += out[i] * out[i];
      return sum;
    };
    let before = 0, clicks = 0;
    for (let t = 1; t < 3.6; t += 0.5) { before += power(t - 0.06, t - 0.01) / 50; clicks += power(t, t + 0.03) / 30; }
    // Silence would be -Infinity, which the result's JSON cannot carry.
    return Math.max(-400, 10 * Math.log10(before / clicks));
  } catch (e) {
    return describe(e);
  }
}

function load(url: string, semitones: number) {
  return new Promise<{ player: ReturnType<typeof createTransposedPlayer>; ms: number }>((resolve, reject) => {
    const t0 = performance.now();
    const player = createTransposedPlayer(url, {
      playbackRate: 1, gains: { bass: 0, mid: 0, treble: 0 }, volumeDb: 0,
      onLoad: () => resolve({ player, ms: performance.now() - t0 }),
      onError: reject,
    });
    player.setDetune(semitones * 100);
    setTimeout(() => reject(new Error('the transposed player never loaded')), 20000);
  });
}

async function realTime() {
  try {
    await startAudioLibrary();
    const url = URL.createObjectURL(new Blob([toneWav(10, 440)], { type: 'audio/wav' }));
    const first = await load(url, 1);
    transport.start(2);
    const wall0 = performance.now();
    let lowest = Infinity;
    // The song's clock, the transport's, the audio clock and the wall clock read together: a
    // busy machine may hold the page between two reads, never inside one.
    const read = () => {
      const at = { song: first.player.songSeconds() ?? -1, transport: transport.seconds(), audio: audioClockNow(), wall: performance.now() };
      lowest = Math.min(lowest, at.song, at.transport);
      return at;
    };
    let last = read();
    // The pace is taken from the first read after the start lead, over five song seconds: a
    // busy machine's sound server moves the audio clock in large steps. That read may come late
    // when the page was held, so the five seconds count from it, and the song runs long enough.
    let moving: ReturnType<typeof read> | null = null;
    while (last.wall - wall0 < 20000 && last.transport < 9.5 && !(moving && last.transport - moving.transport >= 5)) {
      await sleep(50);
      last = read();
      if (!moving && last.transport > 2) moving = last;
    }
    moving ??= last;
    const wallSeconds = (last.wall - moving.wall) / 1000;
    const audioSeconds = last.audio - moving.audio;
    const advanced = last.transport - moving.transport;
    const song = last.song;
    transport.pause();
    first.player.dispose();
    const second = await load(url, -2);
    second.player.dispose();
    transport.stop();
    URL.revokeObjectURL(url);
    return { loadMs: first.ms, secondLoadMs: second.ms, lowest, advanced, wallSeconds, audioSeconds, songAtEnd: song, transportAtEnd: last.transport };
  } catch (e) {
    return describe(e);
  }
}

export async function runTransposeCheck() {
  return { offlineCents: await offlinePeak(), clickPreEchoDb: await clickPreEchoDb(), realTime: await realTime() };
}
