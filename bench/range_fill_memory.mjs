// Why a slider's fill is the size of a layer, not a CSS variable: a bare WebKitGTK window shows
// one range input styled as the program's, whose fill moves four times a second as the seek
// slider's does while a song plays, in each of the ways below; the web process's anonymous
// memory is read every 30 s and its growth printed per minute.
//   node bench/range_fill_memory.mjs [--minutes 4]   (after make bench has built lyrova-bare-window)
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { startDisplay } from './display.mjs';

const { values: o } = parseArgs({ options: { minutes: { type: 'string', default: '4' } } });
const build = dirname(resolve(process.env.LYROVA_HARNESS || 'build/lyrova-harness'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The program's range look, with the fill either way.
const sheet = (fill) => `:root { --highlight-color: #a3009e; --text-secondary: #a9aac7; }
body { background: #1e1e2e; }
input[type='range'] { -webkit-appearance: none; appearance: none; width: 600px; height: 4px; margin: 0; border: none;
  border-radius: 1px; background: ${fill}; }
input[type='range']::-webkit-slider-thumb { -webkit-appearance: none; width: 14px; height: 14px; margin-top: -5px;
  border: none; border-radius: 50%; background: var(--text-secondary); }`;
const VARIABLE = 'linear-gradient(to right, var(--highlight-color) var(--progress-percent, 0%), #2a2d40 var(--progress-percent, 0%))';
const LAYER = 'linear-gradient(var(--highlight-color), var(--highlight-color)) left / 0% 100% no-repeat #2a2d40';

const ways = [
  ['the value alone', LAYER, 'r.value = p;'],
  ['a custom property on the slider (as the variable was)', VARIABLE, "r.value = p; r.style.setProperty('--progress-percent', p + '%');"],
  ['a custom property on its parent, inherited', VARIABLE, "r.value = p; box.style.setProperty('--progress-percent', p + '%');"],
  ['the layer\'s size (as the program does)', LAYER, "r.value = p; r.style.backgroundSize = p + '% 100%';"],
];

const page = (css, step) => `<!doctype html><html><head><style>${css}</style></head><body>
<div id="box"><input type="range" id="r" min="0" max="100" step="0.1" value="0"></div>
<script>const r = document.getElementById('r'), box = document.getElementById('box'); let i = 0;
setInterval(() => { const p = (++i * 0.0123) % 100; ${step} }, 250);</script></body></html>`;

const anonKb = (pid) => Number(/^Pss_Anon:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]);
const webProcess = (parent) => {
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === parent && /WebKitWebProces/.test(stat)) return Number(pid);
    } catch { /* gone */ }
  }
  return null;
};

async function run(display, dir, [name, fill, step]) {
  const file = join(dir, `${ways.findIndex((w) => w[0] === name)}.html`);
  writeFileSync(file, page(sheet(fill), step));
  const child = spawn(join(build, 'lyrova-bare-window'), [`file://${file}`], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  try {
    let web = null;
    for (let i = 0; i < 200 && !(web = webProcess(child.pid)); i++) await sleep(100);
    if (!web) throw new Error('no web process');
    // Past the page's start.
    await sleep(10000);
    const samples = [anonKb(web)];
    for (let s = 0; s < Number(o.minutes) * 2; s++) {
      await sleep(30000);
      samples.push(anonKb(web));
    }
    return { name, samples };
  } finally {
    child.kill();
  }
}

const dir = mkdtempSync(join(tmpdir(), 'lyrova-range-fill-'));
const screen = await startDisplay();
try {
  console.log(`range fill moved four times a second, ${o.minutes} min each, side by side; web process anonymous MB`);
  const results = await Promise.all(ways.map((w) => run(screen.display, dir, w)));
  for (const { name, samples } of results) {
    const mb = samples.map((kb) => kb / 1024);
    const perMinute = (mb[mb.length - 1] - mb[0]) / Number(o.minutes);
    console.log(`${name.padEnd(56)} ${mb[0].toFixed(1)} -> ${mb[mb.length - 1].toFixed(1)}   ${perMinute >= 0 ? '+' : ''}${perMinute.toFixed(2)} MB a minute`);
  }
} finally {
  screen.stop();
  rmSync(dir, { recursive: true, force: true });
}
