// The program's own page in the real window with the OS type forced to android (the touch
// layout), driven from inside by taps on its own buttons: a songs root holding one generated
// tone plays, goes up 12 semitones, and its speed changes through the floating control. The
// page marks when each phase starts and ends (wall-clock ms) and what it saw; the runner
// records the window's sound and measures it between the marks.
import { audioTaps } from './audioTaps';
import { SHOW_HELP_ON_STARTUP_KEY } from '../../help/helpRules';
import { audioClockNow, isAudioLibraryRunning, transport as audioTransport } from '../../playback/audioLib';
import { closeWindow, exists, homeDir, writeTextFile } from '../../platform/host';
import { sleep, syncBeep, until } from './checkTools';

const $ = <T extends HTMLElement = HTMLElement>(selector: string) => document.querySelector<T>(selector);
const texts = (selector: string) => [...document.querySelectorAll(selector)].map((e) => e.textContent ?? '');
const decks = () => [...document.querySelectorAll<HTMLAudioElement>('audio:not([data-extra-sound-slot])')];

// What the page shows, for a message when a wait gives up.
const shown = () => JSON.stringify({
  transpose: $('.transpose-display')?.textContent, times: texts('.main-panel-player .time-display'),
  playIcon: $('.main-panel-player .control-button i')?.className, rate: $('.ftc-rate')?.textContent ?? null,
  decks: decks().map((d) => ({ paused: d.paused, src: d.src ? 'set' : '', time: Number(d.currentTime.toFixed(2)),
    ready: d.readyState, network: d.networkState, error: d.error?.code ?? null })),
});

const untilShown = (check: () => boolean, what: string, bound = 30000) => until(check, () => `${what}: ${shown()}`, bound);

function tap(selector: string, index = 0) {
  const el = document.querySelectorAll<HTMLElement>(selector)[index];
  if (!el) throw new Error(`nothing to tap at ${selector} #${index}: ${shown()}`);
  el.click();
}

// The audio library as the transposed song runs on it, for a message when it is not heard.
const audioLibrary = (since: number) => ({
  running: isAudioLibraryRunning(), clock: Number(audioClockNow().toFixed(2)), started: audioTransport.isStarted(),
  seconds: Number(audioTransport.seconds().toFixed(2)), msSincePlay: Math.round(performance.now() - since), ...audioTaps(),
});

// Each deck and each audio context as a song comes back to its deck and fades out: a silent
// recording then tells a deck that stood still from one whose context sent nothing.
const heardState = () => ({
  at: Date.now(),
  decks: decks().map((d) => ({ paused: d.paused, time: Number(d.currentTime.toFixed(2)), ready: d.readyState, seeking: d.seeking, src: d.src ? 'set' : '' })),
  ...audioTaps(),
});

const box = (selector: string) => {
  const r = $(selector)?.getBoundingClientRect();
  return r ? [Math.round(r.width), Math.round(r.height)] : null;
};

async function main() {
  const home = await homeDir();
  const root = `${home}/Songs`;
  const result: Record<string, unknown> = {};
  const marks: [string, number][] = [];
  const problems: string[] = [];
  result.marks = marks;
  result.console = problems;
  let step = 'the start';
  const mark = (name: string) => { marks.push([name, Date.now()]); step = name; };
  for (const kind of ['error', 'warn'] as const) {
    const original = console[kind].bind(console);
    console[kind] = (...args: unknown[]) => { problems.push(`${kind}: ${args.map(String).join(' ')}`); original(...args); };
  }
  try {
    // The one-time update has run, no help book at start; the songs root and its song as the
    // last item of songs mode.
    localStorage.setItem('lyrova-v2-migration-final-v2', 'true');
    localStorage.setItem(SHOW_HELP_ON_STARTUP_KEY, 'false');
    localStorage.setItem('infraPath', root);
    // A play request while a song plays crossfades into the new song.
    localStorage.setItem('lyrova-settings', JSON.stringify({ manualCrossfade: true }));
    localStorage.setItem('lyrova-last-infra-item', JSON.stringify({ name: 'Tone', type: 'file', path: `${root}/Tone.wav` }));
    await import('../../app/main');
    step = 'the touch layout';
    await untilShown(() => !!$('[data-layout="tablet"]'), 'the touch layout');
    result.layout = 'tablet';
    const beeps = new AudioContext();
    await beeps.resume();
    await syncBeep(beeps, mark, 'sync1');

    // Songs mode selects the root's song once its tree is read; the play button plays it.
    step = 'songs mode';
    tap('.t-mode-btn', 1);
    await untilShown(() => $('[data-button="edit"]') !== null && getComputedStyle($('[data-button="edit"]')!).opacity === '1', 'the song selected');
    step = 'play';
    tap('.main-panel-player .control-button');
    const played = performance.now();
    await untilShown(() => !!$('.main-panel-player .bi-pause-circle') && decks().some((d) => !d.paused && d.currentTime > 0.3), 'the song playing');
    await untilShown(() => !!$('.floating-touch-controller .ftc-speed:not(.ftc-collapsed)'), 'the floating speed control', 5000);
    result.floatingAtPlay = box('.ftc-speed');
    mark('plain');
    await sleep(2000);
    mark('plainEnd');

    // Twelve steps up: the song goes over to the transposed player (the deck stops once it sounds).
    step = 'transpose';
    for (let i = 0; i < 12; i++) tap('.transpose-btn', 1);
    const transposed = performance.now();
    await untilShown(() => $('.transpose-display')?.textContent === '+12', '+12 shown');
    // A deck loaded anew after a stall is paused meanwhile too: the player's clock must run.
    await untilShown(() => decks().every((d) => d.paused) && audioTransport.isStarted() && !!$('.main-panel-player .bi-pause-circle'),
      'the transposed player taking over');
    result.handOverMs = Math.round(performance.now() - transposed);
    // A 13th step changes nothing, and the button stays enabled.
    tap('.transpose-btn', 1);
    await sleep(300);
    result.afterThirteenth = { shown: $('.transpose-display')?.textContent, enabled: !document.querySelectorAll<HTMLButtonElement>('.transpose-btn')[1].disabled };
    // The recording lags the page by a few tenths of a second.
    await sleep(1200);
    mark('octave');
    result.atOctave = audioLibrary(played);
    await sleep(3000);
    mark('octaveEnd');
    result.atOctaveEnd = audioLibrary(played);

    // The speed part shrank to its icon 5 s after the song started; a touch brings it back.
    step = 'the floating control';
    await untilShown(() => !!$('.ftc-speed.ftc-collapsed'), 'the speed part collapsed', 15000);
    result.collapsed = box('.ftc-speed.ftc-collapsed');
    tap('.ftc-speed.ftc-collapsed');
    await untilShown(() => !!$('.ftc-speed:not(.ftc-collapsed)'), 'the speed part woken');
    // The runner takes its screenshot of the window now.
    await writeTextFile(`${home}/touch-shot-wanted`, '');
    const shotBy = performance.now() + 20000;
    while (!(await exists(`${home}/touch-shot.png`)) && performance.now() < shotBy) await sleep(100);
    tap('.ftc-speed .ftc-btn', 1);
    const tapped = performance.now();
    await untilShown(() => $('.ftc-rate')?.textContent === '1.05x', 'the speed 1.05x');
    result.faster = { rate: $('.ftc-rate')?.textContent, indicator: $('.playback-speed-indicator .speed-value')?.textContent ?? null };
    await sleep(500);
    mark('faster');
    await sleep(3000);
    mark('fasterEnd');
    // Untouched since the "+", it shrinks again.
    await untilShown(() => !!$('.ftc-speed.ftc-collapsed'), 'the speed part collapsed again', 15000);
    result.collapsedAfterMs = Math.round(performance.now() - tapped);

    tap('.ftc-speed.ftc-collapsed');
    await untilShown(() => !!$('.ftc-reset'), 'the speed part woken again');
    tap('.ftc-reset');
    await untilShown(() => $('.ftc-rate')?.textContent === '1.00x', 'the speed back at 1.00x');

    // Back at 0 the deck has the song again; a song of the folder "Set", tapped twice, fades
    // in on the other deck, which was started and stopped inside the tap before its read.
    step = 'back to 0';
    for (let i = 0; i < 12; i++) tap('.transpose-btn', 0);
    mark('back');
    await untilShown(() => $('.transpose-display')?.textContent === '0' && decks().some((d) => !d.paused), 'the deck playing at 0');
    // Heard there before the fade, for the fade's message: a song silent through the fade may
    // have been silent since it came back to its deck.
    await sleep(700);
    mark('atZero');
    result.atZero = heardState();
    await sleep(1000);
    mark('atZeroEnd');
    result.atZeroEnd = heardState();
    step = 'the folder';
    const folder = [...document.querySelectorAll<HTMLElement>('.tablet-folder-row')].find((e) => e.textContent?.includes('Set'));
    if (!folder) throw new Error(`no folder row "Set": ${shown()}`);
    folder.click();
    const row = `[data-path="${root}/Set/High.wav"] .file-button`;
    await untilShown(() => !!$(row), 'the folder\'s song');
    tap(row);
    await untilShown(() => !!$(`${row}.selected`), 'the folder\'s song selected');
    step = 'the crossfade';
    tap(row);
    // Two seconds of the fade's ticks, which a busy machine stretches.
    await untilShown(() => decks().filter((d) => !d.paused).length === 2, 'both decks playing', 20000);
    mark('fade');
    result.atFade = heardState();
    await untilShown(() => decks().filter((d) => !d.paused && d.src).length === 1 && !!$('.main-panel-player .bi-pause-circle'), 'the fade\'s end', 40000);
    mark('fadeEnd');
    result.afterFade = { decks: decks().map((d) => ({ paused: d.paused, src: d.src ? 'set' : '' })), console: problems.length };
    await sleep(500);
    mark('afterFade');
    await sleep(2000);
    mark('afterFadeEnd');

    // Paused, the speed part goes.
    step = 'pause';
    tap('.main-panel-player .control-button');
    await untilShown(() => !!$('.main-panel-player .bi-play-circle'), 'the song paused');
    await untilShown(() => !$('.ftc-speed'), 'the speed part gone', 5000);
    await syncBeep(beeps, mark, 'sync2');
    result.done = true;
  } catch (e) {
    result.failed = `after ${step}: ${(e as Error)?.message ?? e}`;
  }
  await writeTextFile(`${home}/touch-result.json`, JSON.stringify(result));
  await closeWindow();
}

void main();
