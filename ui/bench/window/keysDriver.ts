// Key to pixels in the real window: the page sets each scene up (a 5,000-file folder open, then
// a 10,000-file library with the search box holding its query) and announces it in a file; the
// runner presses the timed keys through X and watches the window's damage, so the page only
// waits for those keys and moves on.
import { timeChoosingFolder, waitFor } from './chooseTiming';

export interface KeysRequest {
  mode: 'keys';
  // A folder of 5,000 files, listed in the root the program starts with.
  big: string;
  // The root of 10,000 files the search runs over.
  library: string;
  query: string;
  steps: number;
  commits: number;
}

type Write = (path: string, value: unknown) => Promise<void>;
// The scene the runner last said it has finished timing, or null.
type Finished = () => Promise<string | null>;

function press(key: string, code = key.length === 1 ? `Digit${key}` : key): void {
  const target = document.activeElement ?? document.body;
  for (const type of ['keydown', 'keyup']) target.dispatchEvent(new KeyboardEvent(type, { key, code, bubbles: true }));
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

// Where each timed key's time goes inside the page, from the event's own time stamp: the
// key's handling (to the task after it), the next animation frame, and the end of that frame's
// rendering (a task posted from the frame runs after it).
const inPage: { handled: number; frame: number; rendered: number }[] = [];

// Resolves once `count` real presses of the key have come.
function keysCome(key: string, count: number): Promise<void> {
  return new Promise((resolve) => {
    let seen = 0;
    const heard = (e: KeyboardEvent) => {
      if (e.key !== key || !e.isTrusted) return;
      const t0 = e.timeStamp;
      const row = { handled: 0, frame: 0, rendered: 0 };
      setTimeout(() => { row.handled = performance.now() - t0; }, 0);
      requestAnimationFrame(() => {
        row.frame = performance.now() - t0;
        setTimeout(() => { row.rendered = performance.now() - t0; inPage.push(row); }, 0);
      });
      if (++seen < count) return;
      window.removeEventListener('keydown', heard, true);
      resolve();
    };
    window.addEventListener('keydown', heard, true);
  });
}

export async function runKeys(request: KeysRequest, home: string, answers: string[], rest: () => Promise<void>, write: Write, finished: Finished): Promise<void> {
  const ready = (scene: string) => write(`${home}/window-keys-ready.json`, { scene });
  // Nothing of the next scene may paint while the runner still watches the last key's frames.
  const timed = async (scene: string, keys: Promise<void>) => {
    await ready(scene);
    await keys;
    while ((await finished()) !== scene) await sleep(100);
  };
  const selectedPath = () => document.querySelector('.search-results-list .selected')?.closest('[data-path]')?.getAttribute('data-path');

  // ArrowRight shows the folder's files.
  await waitFor(() => document.querySelector(`[data-path="${CSS.escape(request.big)}"]`));
  press('ArrowRight');
  await waitFor(() => document.querySelector(`[data-path="${CSS.escape(`${request.big}/Song 0.txt`)}"]`));
  press('ArrowDown');
  await waitFor(() => selectedPath());
  await rest();
  await timed('arrows', keysCome('ArrowDown', request.steps));
  const moved = selectedPath();

  answers.push(request.library);
  await timeChoosingFolder(document);
  await rest();
  for (let i = 0; i < request.commits; i++) {
    document.querySelector<HTMLElement>('.main-panel')?.focus();
    press('3');
    const input = await waitFor(() => document.querySelector<HTMLInputElement>('.header-search-container.visible input'));
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    setValue.call(input, request.query);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.focus();
    await rest();
    await timed(`search ${i}`, keysCome('Enter', 1));
    await waitFor(() => document.querySelector('.search-results-header'));
    await rest();
    press('Escape');
    await waitFor(() => !document.querySelector('.search-results-header') && !document.querySelector('.header-search-container.visible'));
    await rest();
  }
  await write(`${home}/window-bench-result.json`, { done: true, moved, inPage });
}
