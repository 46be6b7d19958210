// The real window's cost figures: the program is driven through the states a musician
// leaves it in (idle, one song playing, the same song transposed +1, paused after it,
// auto-play), and each state is announced in a file the runner watches; the runner
// measures the processes from outside while the page holds the state and does nothing else.
import { waitFor } from './chooseTiming';

export interface CostRequest {
  mode: 'cost';
  songs: string;
  song: string;
  holdMs: number;
  // The last state to hold (all of them without it).
  until?: string;
  // A soak instead of the states: list auto-play over the Set folder for this long.
  soakMs?: number;
}

type Write = (path: string, value: unknown) => Promise<void>;

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export function press(key: string, code = key.length === 1 ? `Key${key.toUpperCase()}` : key): void {
  const target = document.activeElement ?? document.body;
  for (const type of ['keydown', 'keyup']) target.dispatchEvent(new KeyboardEvent(type, { key, code, bubbles: true }));
}

export function focusPanel(): void {
  document.querySelector<HTMLElement>('.main-panel')?.focus();
}

// Songs mode, the root chosen in its dialog (the driver answers it), until `shown` is listed;
// the focus back on the main panel.
export async function chooseSongsRoot(answers: string[], root: string, shown: string): Promise<void> {
  answers.push(root);
  focusPanel();
  press('2', 'Digit2');
  document.querySelector<HTMLButtonElement>('.folder-select-btn')?.click();
  await waitFor(() => document.querySelector(`[data-path="${CSS.escape(shown)}"]`));
  focusPanel();
}

const shownTime = () => document.querySelectorAll('.main-panel-player .time-display')[1]?.textContent ?? '';

// The shown time moved on twice: the song sounds.
async function running(): Promise<void> {
  const first = await waitFor(() => { const t = shownTime(); return t && t !== '00:00' ? t : null; });
  await waitFor(() => shownTime() !== first);
}

export async function runCost(request: CostRequest, home: string, answers: string[], write: Write): Promise<void> {
  if (request.soakMs) return runSoak(request, home, answers, write);
  const phase = async (name: string) => {
    await write(`${home}/window-cost-phase.json`, { phase: name, holdMs: request.holdMs });
    await sleep(request.holdMs);
    return name === request.until;
  };
  // Contexts sleep five seconds after silence; idle is taken after that.
  await sleep(6000);
  if (await phase('idle')) return;

  await chooseSongsRoot(answers, request.songs, `${request.songs}/Set`);
  press('ArrowRight');
  await waitFor(() => document.querySelector(`[data-path="${CSS.escape(request.song)}"]`));
  press(' ', 'Space');
  await waitFor(() => document.querySelector('.main-panel-player .bi-pause-circle'));
  await running();
  await sleep(1000);
  if (await phase('playing')) return;

  document.querySelectorAll<HTMLButtonElement>('.main-panel-player .transpose-btn')[1]?.click();
  await waitFor(() => document.querySelector('.main-panel-player .transpose-display')?.textContent === '+1');
  await running();
  // The transposed player's start (its first blocks) is over.
  await sleep(3000);
  if (await phase('transposed')) return;

  document.querySelector<HTMLButtonElement>('.main-panel-player .control-button')?.click();
  await waitFor(() => document.querySelector('.main-panel-player .bi-play-circle'));
  await sleep(6000);
  if (await phase('paused after transposed')) return;

  // P on the paused loaded song starts list auto-play with it.
  focusPanel();
  press('p');
  await waitFor(() => document.querySelector('.autoplay-view .autoplay-queue-item.selected'));
  await waitFor(() => [...document.querySelectorAll('audio')].some((a) => !a.paused && a.currentTime > 0.5) || null);
  await sleep(2000);
  await phase('auto-play');
}

// --- the soak ---------------------------------------------------------------------------------

const nowPlaying = () => document.querySelector('.autoplay-view .autoplay-queue-item.selected .queue-item-name')?.textContent ?? null;
const headerTime = () => document.querySelector('.autoplay-header .time-value-current')?.textContent ?? null;
const playingPlace = () => Math.max(-1, ...[...document.querySelectorAll('audio')].filter((a) => !a.paused).map((a) => a.currentTime));

// Warnings and errors of the hour, so a soak that went wrong says so: counted, the first few kept.
function keepConsole() {
  const seen = { errors: 0, warnings: 0, first: [] as string[] };
  const keep = (kind: string, args: unknown[]) => {
    if (seen.first.length < 10) seen.first.push(`${kind}: ${args.map(String).join(' ').slice(0, 300)}`);
  };
  for (const kind of ['error', 'warn'] as const) {
    const original = console[kind].bind(console);
    console[kind] = (...args: unknown[]) => {
      if (kind === 'error') seen.errors++; else seen.warnings++;
      keep(kind, args);
      original(...args);
    };
  }
  window.addEventListener('error', (e) => { seen.errors++; keep('uncaught', [e.message]); });
  window.addEventListener('unhandledrejection', (e) => { seen.errors++; keep('rejection', [e.reason]); });
  return seen;
}

// A long set: the Set folder chosen, P on it, and the songs left to run one into the next for
// `soakMs`. The page only looks every ten seconds (with timers, not frames, so the check
// itself paints nothing) and writes what plays for the runner's per-minute lines; at the end
// it checks the song still moves on, so a stalled auto-play does not pass for a flat line.
async function runSoak(request: CostRequest, home: string, answers: string[], write: Write): Promise<void> {
  const consoleSeen = keepConsole();
  const statusFile = `${home}/window-soak-status.json`;
  await chooseSongsRoot(answers, request.songs, `${request.songs}/Set`);
  press('ArrowRight');
  await waitFor(() => document.querySelector(`[data-path="${CSS.escape(request.song)}"]`));
  press('p');
  await waitFor(() => document.querySelector('.autoplay-view .autoplay-queue-item.selected'));
  await waitFor(() => playingPlace() > 0.5 || null);
  const started = performance.now();
  const played: string[] = [];
  const status = (extra: Record<string, unknown> = {}) => {
    const song = nowPlaying();
    if (song && song !== played[played.length - 1]) played.push(song);
    return write(statusFile, {
      seconds: Math.round((performance.now() - started) / 1000), song, shown: headerTime(), place: playingPlace(),
      played: played.length, audioElements: document.querySelectorAll('audio').length, errors: consoleSeen.errors, warnings: consoleSeen.warnings, ...extra,
    });
  };
  await status();
  await write(`${home}/window-cost-phase.json`, { phase: 'soak', holdMs: request.soakMs });
  while (performance.now() - started < request.soakMs!) {
    await sleep(10000);
    await status();
  }
  // Still playing: an element runs and its place moves on over five seconds.
  const before = playingPlace();
  await sleep(5000);
  const after = playingPlace();
  await status({ final: true, moving: after >= 0 && after !== before, before, after, playedSongs: played, messages: consoleSeen.first });
}
