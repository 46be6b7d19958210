// The whole program in the real window, driven from inside: the folder dialog answers
// the roots the runner asked for, and the time from the folder button's click to the
// painted list goes into a file in the home folder. Only the dialog is scripted; every
// other call goes through the window's own channel.
import '../../shell/styles/base.css';
import '../../i18n/translations';

import { createRoot } from 'react-dom/client';

import { AppRoot } from '../../shell/AppRoot';
import { setHostBridge, type HostBridge } from '../../shell/host';
import { timeChoosingFolder, waitFor } from './chooseTiming';

interface Request {
  roots: { label: string; path: string }[];
  runs: number;
}

const real = window.__LYROVA__ as HostBridge;
const answers: string[] = [];
setHostBridge({
  windowLabel: real.windowLabel,
  registerCallback: (fn, once) => real.registerCallback(fn, once),
  unregisterCallback: (id) => real.unregisterCallback(id),
  invoke: (command, args, options) =>
    command === 'plugin:dialog|open' && answers.length ? Promise.resolve(answers.shift()) : real.invoke(command, args, options),
});

async function writeResult(path: string, value: unknown): Promise<void> {
  await real.invoke('plugin:fs|write_text_file', new TextEncoder().encode(JSON.stringify(value)), {
    headers: { path: encodeURIComponent(path), options: '{}' },
  });
}

async function main(): Promise<void> {
  const home = (await real.invoke('plugin:path|resolve_directory', { directory: 21 })) as string;
  const request = JSON.parse(new TextDecoder().decode(
    (await real.invoke('plugin:fs|read_file', { path: `${home}/window-bench-request.json` })) as ArrayBuffer)) as Request;
  createRoot(document.getElementById('root')!).render(<AppRoot />);
  await waitFor(() => document.querySelector('[data-layout="desktop"] .folder-select-btn'));
  const result: Record<string, number[]> = {};
  try {
    for (const root of request.roots) {
      result[root.label] = [];
      for (let i = 0; i < request.runs; i++) {
        answers.push(root.path);
        result[root.label].push(await timeChoosingFolder(document));
      }
    }
    await writeResult(`${home}/window-bench-result.json`, result);
  } catch (e) {
    await writeResult(`${home}/window-bench-result.json`, { error: String(e) });
  }
  await real.invoke('plugin:window|close', { label: 'main' });
}

void main();
