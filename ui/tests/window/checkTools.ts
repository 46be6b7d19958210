// What the window's checks share: waiting for a condition of the page, and the sync beeps the
// runner maps the page's clock onto the recording with.
export const sleep = (ms: number) => new Promise<void>((r) => setTimeout(r, ms));

// Waits for a condition of the page; the bound only has to hold on a busy machine. `what` may
// be a function, so a message can say what the page showed when the wait gave up.
export async function until(check: () => boolean, what: string | (() => string), bound = 30000): Promise<void> {
  const end = performance.now() + bound;
  while (!check()) {
    if (performance.now() > end) throw new Error(`gave up waiting for ${typeof what === 'string' ? what : what()}`);
    await sleep(20);
  }
}

// A 3 kHz beep at a mark: the runner finds two of them in the recording and maps the
// page's clock onto the recording's samples between them.
export async function syncBeep(context: AudioContext, mark: (name: string) => void, name: string): Promise<void> {
  const osc = context.createOscillator();
  const gain = context.createGain();
  osc.frequency.value = 3000;
  gain.gain.value = 0.25;
  osc.connect(gain).connect(context.destination);
  await sleep(700);
  const at = context.currentTime + 0.05;
  osc.start(at);
  // The window's audio clock may move in large steps, which can cut a short beep down to 20 ms.
  osc.stop(at + 0.3);
  // The mark stands for the beep's start as the context schedules it.
  await sleep(Math.max(0, (at - context.currentTime) * 1000));
  mark(name);
  await sleep(700);
}
