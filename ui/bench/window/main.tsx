// The whole program in the real window, driven from inside: the folder dialog answers
// the roots the runner asked for, and the time from the folder button's click to the
// painted list goes into a file in the home folder. Only the dialog is scripted; every
// other call goes through the window's own channel.
import '../../app/base.css';
import '../../i18n/translations';

import { createRoot } from 'react-dom/client';

import { AppRoot } from '../../app/AppRoot';
import { SHOW_HELP_ON_STARTUP_KEY } from '../../help/helpRules';
import { setHostBridge, type HostBridge } from '../../platform/host';
import { timeChoosingFolder, waitFor } from './chooseTiming';
import { runAnalysis, type AnalysisRequest } from './analysisDriver';
import { runCost, type CostRequest } from './costDriver';
import { runKeys, type KeysRequest } from './keysDriver';
import { runRewrite, type RewriteRequest } from './rewriteDriver';

interface Request {
  roots: { label: string; path: string }[];
  runs: number;
}

const real = window.__LYROVA__ as HostBridge;
const answers: string[] = [];
// Each call of a choice, for the breakdown: [command, start, end] from the click.
let calls: [string, number, number][] = [];
let inFlight = 0;
let lastAnswer = 0;
let counted: Record<string, number> | null = null;
let shown: ((text: string) => void) | null = null;
setHostBridge({
  windowLabel: real.windowLabel,
  registerCallback: (fn, once) => real.registerCallback(fn, once),
  unregisterCallback: (id) => real.unregisterCallback(id),
  invoke: async (command, args, options) => {
    if (command === 'plugin:dialog|open' && answers.length) return answers.shift();
    if (counted) counted[command] = (counted[command] ?? 0) + 1;
    // A rewrite run: its question is answered yes; its result message ends the run (it is never closed).
    if (shown && (command === 'plugin:dialog|confirm' || command === 'plugin:dialog|ask')) return true;
    if (shown && command === 'plugin:dialog|message') {
      shown(String((args as { message?: unknown } | undefined)?.message ?? ''));
      return new Promise(() => undefined);
    }
    const started = performance.now();
    inFlight++;
    try {
      return await real.invoke(command, args, options);
    } finally {
      inFlight--;
      lastAnswer = performance.now();
      calls.push([command, started, lastAnswer]);
    }
  },
});

async function writeResult(path: string, value: unknown): Promise<void> {
  await real.invoke('plugin:fs|write_text_file', new TextEncoder().encode(JSON.stringify(value)), {
    headers: { path: encodeURIComponent(path), options: '{}' },
  });
}

async function main(): Promise<void> {
  const home = (await real.invoke('plugin:path|resolve_directory', { directory: 21 })) as string;
  const request = JSON.parse(new TextDecoder().decode(
    (await real.invoke('plugin:fs|read_file', { path: `${home}/window-bench-request.json` })) as ArrayBuffer)) as Request | CostRequest | RewriteRequest | KeysRequest | AnalysisRequest;
  if ('mode' in request && request.mode === 'rewrite') localStorage.setItem('lyricsPath', request.root);
  const extraCss = (request as { css?: string }).css;
  if (extraCss) document.head.appendChild(Object.assign(document.createElement('style'), { textContent: extraCss }));
  if ('mode' in request && request.mode === 'keys') localStorage.setItem('lyricsPath', request.big.slice(0, request.big.lastIndexOf('/')));
  // A first start opens the help book, whose blurred backdrop makes every frame behind it
  // slow to paint; a musician choosing folders has closed it.
  localStorage.setItem(SHOW_HELP_ON_STARTUP_KEY, 'false');
  createRoot(document.getElementById('root')!).render(<AppRoot />);
  await waitFor(() => document.querySelector('[data-layout="desktop"] .folder-select-btn'));
  // The start-up load's calls are over before the first choice.
  await waitFor(() => inFlight === 0 && lastAnswer > 0 && performance.now() - lastAnswer > 500);
  if ('mode' in request && request.mode === 'rewrite') {
    try {
      const result = await runRewrite({
        countCalls: () => (counted = {}),
        nextMessage: () => new Promise<string>((r) => { shown = r; }),
      });
      await writeResult(`${home}/window-bench-result.json`, result);
    } catch (e) {
      await writeResult(`${home}/window-bench-result.json`, { error: String(e) });
    }
    await real.invoke('plugin:window|close', { label: 'main' });
    return;
  }
  if ('mode' in request && request.mode === 'keys') {
    const rest = () => waitFor(() => inFlight === 0 && performance.now() - lastAnswer > 300).then(() => undefined);
    const finished = async () => {
      try {
        const raw = (await real.invoke('plugin:fs|read_file', { path: `${home}/window-keys-done.json` })) as ArrayBuffer;
        return (JSON.parse(new TextDecoder().decode(raw)) as { scene: string }).scene;
      } catch { return null; }
    };
    try {
      await runKeys(request, home, answers, rest, writeResult, finished);
    } catch (e) {
      await writeResult(`${home}/window-bench-result.json`, { error: String(e) });
    }
    await real.invoke('plugin:window|close', { label: 'main' });
    return;
  }
  if ('mode' in request && request.mode === 'analysis') {
    try {
      await writeResult(`${home}/window-bench-result.json`, await runAnalysis(request, answers));
    } catch (e) {
      await writeResult(`${home}/window-bench-result.json`, { error: String(e) });
    }
    await real.invoke('plugin:window|close', { label: 'main' });
    return;
  }
  if ('mode' in request) {
    try {
      await runCost(request, home, answers, writeResult);
      await writeResult(`${home}/window-bench-result.json`, { done: true });
    } catch (e) {
      await writeResult(`${home}/window-bench-result.json`, { error: String(e) });
    }
    await real.invoke('plugin:window|close', { label: 'main' });
    return;
  }
  const result: Record<string, unknown> = {};
  try {
    if (document.querySelector('.help-book-backdrop')) throw new Error('the help book stands over the page');
    for (const root of request.roots) {
      result[root.label] = [];
      result[`${root.label} breakdown`] = [];
    }
    // Round by round, each root once, so a machine that speeds up or slows down meanwhile
    // weighs on every root alike and the figures of one round compare with each other.
    for (let i = 0; i < request.runs; i++) {
      for (const root of request.roots) {
        // Each choice starts at rest: the texts the last one reads after its list are in.
        await waitFor(() => inFlight === 0 && performance.now() - lastAnswer > 300);
        answers.push(root.path);
        calls = [];
        const clicked = performance.now();
        (result[root.label] as number[]).push(await timeChoosingFolder(document));
        const reads = calls.filter(([c]) => c === 'read_library_folder');
        (result[`${root.label} breakdown`] as Record<string, number>[]).push({
          calls: reads.length,
          firstCall: Math.min(...reads.map((c) => c[1])) - clicked,
          lastAnswer: Math.max(...reads.map((c) => c[2])) - clicked,
        });
      }
    }
    await writeResult(`${home}/window-bench-result.json`, result);
  } catch (e) {
    await writeResult(`${home}/window-bench-result.json`, { error: String(e) });
  }
  await real.invoke('plugin:window|close', { label: 'main' });
}

void main();
