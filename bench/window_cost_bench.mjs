// What the real window costs while it idles, plays, plays transposed, rests paused after a
// transposed song and auto-plays: the processor time of all the program's processes together
// (the program, WebKit's web and network processes) and their proportional set size, each
// beside a reference measured in the same round: a bare WebKitGTK window with a static page,
// gst-launch playing the same MP3, and rubberband's R3 engine transposing the same material.
// Under Xvfb with a sound server of the bench's own whose only output is a null sink.
// Rounds interleave program and references; the figures are medians with the load average.
// LYROVA_BENCH_SOAK_MINUTES=60 instead runs one soak: list auto-play over a folder of generated
// songs for that long, the memory and processor time sampled every minute, and the growth.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { createWriteStream, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

import { clickWav } from '../ui/e2e/audioFiles.mjs';
import { startDisplay } from './display.mjs';

const build = dirname(resolve(process.env.LYROVA_HARNESS || 'build/lyrova-harness'));
const rounds = Number(process.env.LYROVA_BENCH_RUNS || 3);
const holdMs = Number(process.env.LYROVA_BENCH_HOLD_MS || 10000);
const soakMinutes = Number(process.env.LYROVA_BENCH_SOAK_MINUTES || 0);
// Shorter songs show what each new song costs in fewer minutes.
const soakSongSeconds = Number(process.env.LYROVA_BENCH_SOAK_SONG_SECONDS || 180);
const TICK = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const print = (name, value, note = '') => console.log(`${name.padEnd(48)} ${String(value).padStart(12)}  ${note}`);

// --- processes ---------------------------------------------------------------------------

function statOf(pid) {
  try {
    const raw = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const f = raw.slice(raw.lastIndexOf(')') + 2).split(' ');
    return { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) };
  } catch { return null; }
}

// The process and all its descendants.
function tree(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const s = statOf(name);
    if (s) parents.set(Number(name), s.ppid);
  }
  const found = [root];
  for (let i = 0; i < found.length; i++) for (const [pid, ppid] of parents) if (ppid === found[i]) found.push(pid);
  return found;
}

const ticksOf = (pids) => new Map(pids.map((p) => [p, statOf(p)?.ticks ?? 0]));

function pssKb(pids) {
  let total = 0;
  for (const pid of pids) {
    try { total += Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0); } catch { /* gone */ }
  }
  return total;
}

// For the soak: the whole set size, its anonymous part (the processes' own heaps and buffers;
// the file-backed part's share moves whenever other processes map the same libraries) and
// the web process's share.
function soakMemory(pids) {
  const out = { pssMb: 0, anonMb: 0, webMb: 0 };
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const pss = Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) / 1024;
      out.pssMb += pss;
      out.anonMb += Number(/^Pss_Anon:\s+(\d+)/m.exec(rollup)?.[1] ?? 0) / 1024;
      if (readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces')) {
        out.webMb += pss;
        // Where the web process's growth sits, for a look afterwards.
        if (process.env.LYROVA_BENCH_SOAK_SMAPS) {
          mkdirSync(process.env.LYROVA_BENCH_SOAK_SMAPS, { recursive: true });
          writeFileSync(join(process.env.LYROVA_BENCH_SOAK_SMAPS, `web-${pid}-${Date.now()}.smaps`), readFileSync(`/proc/${pid}/smaps`));
        }
      }
    } catch { /* gone */ }
  }
  return out;
}

const load = () => Number(readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);

// Each thread's ticks by process and thread name, for a look at where the time goes.
function threadTicks(pids) {
  const out = new Map();
  for (const pid of pids) {
    let proc = '?';
    try { proc = readFileSync(`/proc/${pid}/comm`, 'utf8').trim(); } catch { continue; }
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tasks) {
      try {
        const raw = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = raw.slice(raw.indexOf('(') + 1, raw.lastIndexOf(')'));
        const f = raw.slice(raw.lastIndexOf(')') + 2).split(' ');
        out.set(`${pid}/${tid} ${proc}: ${name}`, Number(f[11]) + Number(f[12]));
      } catch { /* gone */ }
    }
  }
  return out;
}

// Processor time of the process tree over `ms` as a share of one core, and its set size at the end.
async function measure(root, ms) {
  const t0 = performance.now();
  const before = ticksOf(tree(root));
  const threadsBefore = process.env.LYROVA_BENCH_THREADS ? threadTicks(tree(root)) : null;
  await sleep(ms);
  const pids = tree(root);
  const after = ticksOf(pids);
  if (threadsBefore) {
    const now = threadTicks(pids);
    const busy = [...now].map(([k, t]) => [k, t - (threadsBefore.get(k) ?? 0)]).filter(([, t]) => t > 0).sort((a, b) => b[1] - a[1]);
    console.log(busy.slice(0, 15).map(([k, t]) => `  ${String(t).padStart(5)} ${k}`).join('\n'));
  }
  const seconds = (performance.now() - t0) / 1000;
  let ticks = 0;
  for (const [pid, t] of after) ticks += t - (before.get(pid) ?? 0);
  return { cpu: (ticks / TICK / seconds) * 100, pssMb: pssKb(pids) / 1024, load: load() };
}

// --- the display and the sound server ---------------------------------------------------------


async function startSoundServer(dir) {
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  const socket = join(dir, 'native');
  const config = join(dir, 'server.pa');
  writeFileSync(config, ['load-module module-null-sink sink_name=listener rate=48000 channels=2',
    'set-default-sink listener', `load-module module-native-protocol-unix auth-anonymous=1 socket=${socket}`].join('\n'));
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir };
  const server = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--log-target=stderr', '-F', config], { env, stdio: 'ignore' });
  const address = `unix:${socket}`;
  for (let i = 0; i < 300; i++) {
    if (spawnSync('pactl', ['list', 'short', 'sinks'], { env: { ...env, PULSE_SERVER: address }, encoding: 'utf8' }).stdout?.includes('listener')) {
      return { address, stop: () => server.kill() };
    }
    await sleep(100);
  }
  server.kill();
  throw new Error('the bench sound server did not start');
}

// --- the material -------------------------------------------------------------------------------

// Three minutes of a chord over a beat, as a 192 kb/s MP3, and its first minute as WAV for rubberband.
function material(dir) {
  const set = join(dir, 'Songs', 'Set');
  mkdirSync(set, { recursive: true });
  const beat = join(dir, 'beat.wav');
  writeFileSync(beat, clickWav(180, 120));
  const chord = join(dir, 'chord.wav');
  execFileSync('sox', ['-n', '-r', '44100', '-c', '1', '-b', '16', chord, 'synth', '180', 'sine', '220', 'sine', '277', 'sine', '330', 'vol', '0.2']);
  const mix = join(dir, 'mix.wav');
  execFileSync('sox', ['-m', beat, chord, '-c', '2', mix]);
  const song = join(set, 'Song.mp3');
  execFileSync('lame', ['--quiet', '-b', '192', mix, song]);
  const minute = join(dir, 'minute.wav');
  execFileSync('sox', [mix, minute, 'trim', '0', '60']);
  return { songs: join(dir, 'Songs'), song, minute };
}

// A set long enough for the soak: auto-play stops at the folder's end, so the folder holds
// enough 3-minute songs for the whole time (each plays about 172 s before the next fades in),
// each a little different (the chord's root, the tempo) as a real set's songs are.
function soakMaterial(dir, minutes, seconds = soakSongSeconds) {
  const set = join(dir, 'Songs', 'Set');
  mkdirSync(set, { recursive: true });
  const count = Math.ceil((minutes * 60 + 120) / (seconds - 12)) + 1;
  const beat = join(dir, 'beat.wav'), chord = join(dir, 'chord.wav'), mix = join(dir, 'mix.wav');
  const songs = [];
  for (let i = 0; i < count; i++) {
    writeFileSync(beat, clickWav(seconds, 108 + (i % 7) * 4));
    const root = 220 * 2 ** ((i % 12) / 12);
    execFileSync('sox', ['-n', '-r', '44100', '-c', '1', '-b', '16', chord, 'synth', String(seconds),
      'sine', root.toFixed(2), 'sine', (root * 1.26).toFixed(2), 'sine', (root * 1.5).toFixed(2), 'vol', '0.2']);
    execFileSync('sox', ['-m', beat, chord, '-c', '2', mix]);
    const song = join(set, `Song ${String(i + 1).padStart(2, '0')}.mp3`);
    execFileSync('lame', ['--quiet', '-b', '192', mix, song]);
    songs.push(song);
  }
  return { songs: join(dir, 'Songs'), first: songs[0], count };
}

// --- the runs -----------------------------------------------------------------------------------

async function programRound(display, sound, songs, song) {
  const home = mkdtempSync(join(tmpdir(), 'lyrova-window-cost-'));
  const phaseFile = join(home, 'window-cost-phase.json');
  const resultFile = join(home, 'window-bench-result.json');
  writeFileSync(join(home, 'window-bench-request.json'), JSON.stringify({ mode: 'cost', songs, song, holdMs, until: process.env.LYROVA_BENCH_UNTIL, css: process.env.LYROVA_BENCH_CSS }));
  const child = spawn(join(build, 'lyrova-window-bench'), [], {
    env: { ...process.env, DISPLAY: display, HOME: home, PULSE_SERVER: sound.address }, stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  let exited = false;
  child.on('exit', () => { exited = true; });
  const out = {};
  try {
    let seen = 0;
    const deadline = Date.now() + 300000;
    while (!exited && Date.now() < deadline) {
      const changed = existsSync(phaseFile) ? statSync(phaseFile).mtimeMs : 0;
      if (changed > seen) {
        seen = changed;
        const { phase } = JSON.parse(readFileSync(phaseFile, 'utf8'));
        // Inside the page's hold, clear of its start and its end.
        await sleep(500);
        out[phase] = await measure(child.pid, holdMs - 1500);
        continue;
      }
      await sleep(100);
    }
    for (let i = 0; i < 100 && !exited; i++) await sleep(100);
    const result = existsSync(resultFile) ? JSON.parse(readFileSync(resultFile, 'utf8')) : { error: `no result: ${stderr.slice(-2000)}` };
    if (result.error) throw new Error(result.error);
    return out;
  } finally {
    if (!exited) child.kill('SIGKILL');
    rmSync(home, { recursive: true, force: true });
  }
}

// The auto-play header counts down unless the setting is off.
const shownTime = (t) => (String(t).startsWith('-') ? `${t.slice(1)} left` : `at ${t}`);
const readJson = (path) => { try { return JSON.parse(readFileSync(path, 'utf8')); } catch { return null; } };

// One run of the program for the whole soak, sampled minute by minute from outside.
async function soakRound(display, sound, songs, song, minutes) {
  const home = mkdtempSync(join(tmpdir(), 'lyrova-window-soak-'));
  const phaseFile = join(home, 'window-cost-phase.json');
  const statusFile = join(home, 'window-soak-status.json');
  const resultFile = join(home, 'window-bench-result.json');
  // The page holds a little past the last sample, then checks the song still moves on.
  const soakMs = minutes * 60000 + 30000;
  writeFileSync(join(home, 'window-bench-request.json'), JSON.stringify({ mode: 'cost', songs, song, holdMs, soakMs, css: process.env.LYROVA_BENCH_CSS }));
  const child = spawn(join(build, 'lyrova-window-bench'), [], {
    env: { ...process.env, DISPLAY: display, HOME: home, PULSE_SERVER: sound.address }, stdio: ['ignore', 'ignore', 'pipe'],
  });
  // An hour of output: only its end is kept, and how many lines there were.
  let stderr = '', stderrLines = 0;
  child.stderr.on('data', (d) => { stderr = (stderr + d).slice(-20000); stderrLines += String(d).split('\n').length - 1; });
  // All of it, where asked (with JSC_logGC=1, the script heap's size at each collection).
  if (process.env.LYROVA_BENCH_SOAK_STDERR) child.stderr.pipe(createWriteStream(process.env.LYROVA_BENCH_SOAK_STDERR));
  let exited = false;
  child.on('exit', () => { exited = true; });
  const samples = [];
  try {
    // The start: the window, the folder chosen and the first song sounding.
    for (let deadline = Date.now() + 180000; !exited && !existsSync(phaseFile) && Date.now() < deadline;) await sleep(100);
    if (!existsSync(phaseFile)) throw new Error(`auto-play did not start: ${readJson(resultFile)?.error ?? stderr.slice(-2000)}`);
    samples.push({ minute: 0, ...soakMemory(tree(child.pid)), load: load(), status: readJson(statusFile) });
    console.log('minute   PSS MB  anon MB   web MB   CPU %   load   playing');
    const mb = (v) => v.toFixed(1).padStart(8);
    const line = (s) => console.log(`${String(s.minute).padStart(6)} ${mb(s.pssMb)} ${mb(s.anonMb)} ${mb(s.webMb)} ${s.cpu === undefined ? '       ' : s.cpu.toFixed(1).padStart(7)} ${s.load.toFixed(2).padStart(6)}   ${s.status ? `${s.status.song}, ${shownTime(s.status.shown)}; ${s.status.audioElements} audio elements` : '?'}`);
    line(samples[0]);
    for (let minute = 1; minute <= minutes && !exited; minute++) {
      const { cpu, load: loadNow } = await measure(child.pid, 60000);
      samples.push({ minute, cpu, load: loadNow, ...soakMemory(tree(child.pid)), status: readJson(statusFile) });
      line(samples[samples.length - 1]);
    }
    for (let deadline = Date.now() + 120000; !exited && Date.now() < deadline;) await sleep(100);
    const result = readJson(resultFile) ?? { error: `no result: ${stderr.slice(-2000)}` };
    return { samples, result, final: readJson(statusFile), exited, stderr, stderrLines };
  } finally {
    if (!exited) child.kill('SIGKILL');
    rmSync(home, { recursive: true, force: true });
  }
}

async function soak(work, minutes) {
  const { songs, first, count } = soakMaterial(work, minutes);
  console.log(`soak: list auto-play over ${count} generated ${soakSongSeconds}-second songs for ${minutes} min, sampled every minute`);
  const screen = await startDisplay();
  const sound = await startSoundServer(join(work, 'pulse'));
  let run;
  try {
    run = await soakRound(screen.display, sound, songs, first, minutes);
  } finally {
    sound.stop();
    screen.stop();
  }
  const { samples, result, final } = run;
  const at = (from, to, key) => samples.filter((s) => s.minute >= from && s.minute <= to).map((s) => s[key]);
  const last = samples[samples.length - 1].minute;
  const timed = samples.filter((s) => s.cpu !== undefined);
  if (timed.length) {
    print('processor time, median of the minutes', `${median(timed.map((s) => s.cpu)).toFixed(1)} %`,
      `${Math.min(...timed.map((s) => s.cpu)).toFixed(1)}-${Math.max(...timed.map((s) => s.cpu)).toFixed(1)}; load ${Math.min(...timed.map((s) => s.load)).toFixed(1)}-${Math.max(...timed.map((s) => s.load)).toFixed(1)}`);
  }
  for (const [key, name] of [['pssMb', 'PSS'], ['anonMb', 'anonymous PSS'], ['webMb', "web process's PSS"]]) {
    if (last >= 25) {
      // Minutes 5 to 15 are past the start's own growth (the first songs read, caches filled).
      const early = median(at(5, 15, key)), late = median(at(last - 9, last, key));
      const hours = (last - 4.5 - 10) / 60;
      print(`${name}, median of minutes 5-15, ${last - 9}-${last}`, `${early.toFixed(1)}, ${late.toFixed(1)} MB`,
        `growth ${(late - early).toFixed(1)} MB, ${((late - early) / hours).toFixed(1)} MB per hour`);
    } else if (last >= 1) {
      print(`${name}, minute ${last} minus minute 1`, `${(at(last, last, key)[0] - at(1, 1, key)[0]).toFixed(1)} MB`, '(too short for the medians)');
    }
  }
  if (final) {
    print('songs played', final.played, `last ${final.song}, ${shownTime(final.shown)}${final.final ? `; ${final.moving ? 'still playing' : 'NOT playing'} at the end (place ${Number(final.before).toFixed(1)} -> ${Number(final.after).toFixed(1)} s)` : '; no final check'}`);
    print('page console errors, warnings', `${final.errors}, ${final.warnings}`);
    for (const m of final.messages ?? []) console.log(`  ${m}`);
  }
  if (result.error) console.log(`the run failed: ${result.error}`);
  if (!run.exited) console.log('the window did not close by itself');
  // WebKit's web processes warn of the missing session bus at every start; the rest is news.
  const other = run.stderr.split('\n').filter((l) => l.trim() && !/dbus-launch/.test(l));
  console.log(`the program's error output: ${run.stderrLines} lines${other.length ? '; its end, without the D-Bus warnings:' : ', none but the D-Bus warnings'}`);
  if (other.length) console.log(other.slice(-15).join('\n'));
}

async function bareRound(display) {
  const home = mkdtempSync(join(tmpdir(), 'lyrova-bare-'));
  const child = spawn(join(build, 'lyrova-bare-window'), [], { env: { ...process.env, DISPLAY: display, HOME: home }, stdio: 'ignore' });
  try {
    const shown = () => spawnSync('xdotool', ['search', '--name', '^bare webkit$'], { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).stdout?.trim();
    for (let i = 0; i < 600 && !shown(); i++) await sleep(100);
    // Its web process has started and painted.
    await sleep(3000);
    return await measure(child.pid, holdMs - 1500);
  } finally {
    child.kill();
    rmSync(home, { recursive: true, force: true });
  }
}

async function gstRound(sound, song) {
  const child = spawn('gst-launch-1.0', ['-q', 'playbin', `uri=file://${song}`], { env: { ...process.env, PULSE_SERVER: sound.address }, stdio: 'ignore' });
  try {
    await sleep(1500);
    return await measure(child.pid, holdMs - 1500);
  } finally { child.kill(); }
}

// R3 at its real-time rate: its processor time per second of audio, as a share of one core.
function rubberbandRound(minute, dir) {
  const run = spawnSync('/usr/bin/time', ['-f', '%U %S', 'rubberband', '-3', '-q', '-p', '1', minute, join(dir, 'up.wav')], { encoding: 'utf8' });
  const [user, system] = run.stderr.trim().split('\n').pop().split(' ').map(Number);
  return { cpu: ((user + system) / 60) * 100, load: load() };
}

// --- the report ---------------------------------------------------------------------------------

const ROWS = [
  ['idle, empty profile', 'idle', 'bare', 'under 0.5 %'],
  ['one song playing', 'playing', 'gst', 'under 5 %'],
  ['the same song transposed +1', 'transposed', 'rubberband', 'within 2x of R3'],
  ['paused after a transposed song', 'paused after transposed', 'bare', 'under 0.5 %'],
  ['auto-play', 'auto-play', 'gst', 'under 5 %'],
];

async function main(work) {
  const { songs, song, minute } = material(work);
  const screen = await startDisplay();
  const sound = await startSoundServer(join(work, 'pulse'));
  const program = [], bare = [], gst = [], rubberband = [];
  try {
    for (let i = 0; i < rounds; i++) {
      program.push(await programRound(screen.display, sound, songs, song));
      if (process.env.LYROVA_BENCH_ONLY === 'program') continue;
      bare.push(await bareRound(screen.display));
      gst.push(await gstRound(sound, song));
      rubberband.push(rubberbandRound(minute, work));
    }
  } finally {
    sound.stop();
    screen.stop();
  }
  const refs = { bare, gst, rubberband };
  const refName = { bare: 'bare WebKitGTK window', gst: 'gst-launch-1.0 playbin', rubberband: 'rubberband R3, real-time rate' };
  const pct = (v) => `${v.toFixed(1)} %`;
  const loads = (list) => `${Math.min(...list.map((m) => m.load)).toFixed(1)}-${Math.max(...list.map((m) => m.load)).toFixed(1)}`;
  console.log(`the real window's cost, one core = 100 % (median of ${rounds} rounds, ${(holdMs - 1500) / 1000} s each):`);
  for (const [label, phase, ref, goal] of ROWS) {
    const runs = program.map((p) => p[phase]).filter(Boolean);
    if (!runs.length) continue;
    const p = median(runs.map((m) => m.cpu));
    if (!refs[ref].length) { print(`${label}: program`, pct(p), `load ${loads(runs)}`); continue; }
    const r = median(refs[ref].map((m) => m.cpu));
    print(`${label}: program`, pct(p), `load ${loads(runs)}; goal ${goal}${ref === 'rubberband' ? ` (${(p / r).toFixed(1)}x)` : ''}`);
    print(`${label}: ${refName[ref]}`, pct(r), `load ${loads(refs[ref])}`);
  }
  console.log('proportional set size of all processes:');
  for (const [label, phase] of ROWS) {
    const runs = program.map((p) => p[phase]).filter(Boolean);
    if (runs.length) print(`${label}: program`, `${median(runs.map((m) => m.pssMb)).toFixed(0)} MB`);
  }
  if (bare.length) print('bare WebKitGTK window', `${median(bare.map((m) => m.pssMb)).toFixed(0)} MB`);
}

const work = mkdtempSync(join(tmpdir(), 'lyrova-cost-bench-'));
try {
  if (soakMinutes > 0) await soak(work, soakMinutes);
  else await main(work);
} finally {
  rmSync(work, { recursive: true, force: true });
}
