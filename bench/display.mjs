// A virtual display with a window manager for the real-window figures: ready once the window
// manager announces itself on the root window.
import { spawn, spawnSync } from 'node:child_process';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise((ok, fail) => {
    xvfb.stdout.once('data', (d) => ok(`:${String(d).trim()}`));
    xvfb.once('exit', (c) => fail(new Error(`Xvfb exited ${c}`)));
  });
  const wm = spawn('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  const xprop = () => spawnSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).stdout ?? '';
  for (let i = 0; i < 600 && !/window id/.test(xprop()); i++) await sleep(100);
  return { display, stop: () => { wm.kill(); xvfb.kill(); } };
}
