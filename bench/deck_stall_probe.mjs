// How often the real window's engine stands a playing deck still: the window-check program plays
// one generated song for a while in the way asked (ui/tests/window/stallProbe.ts) and times each
// stand-still. Under Xvfb, into a sound server of its own with a null sink, as the window test.
//   node bench/deck_stall_probe.mjs [--seconds 180] [--source address|memory] [--graph 0|1]
//     [--transport 0|1] [--rate 1] [--preload auto] [--format wav|mp3|vbr|vbr-bare|flac|ogg] [--length 240]
//     [--recover 1500] [--play MS --pause MS [--seek] [--pause-rate 1.05] [--transpose 12]]
//     [--record [--sweep]] [--runs 1] [--keep] [--env NAME=VALUE]...
// --record keeps what the null sink heard: the level around each stand-still and hand-back; with
// --sweep, also how far the song jumped there and how far the deck's time ran ahead of it.
// --clicks BPM: the song is a click track (a 125 Hz kick of 60 ms on each beat, in silence), and
// the recording's clicks are measured: the level in the 10-60 ms before each one against the
// click itself (with --transpose, the smear of the transposed player's long blocks).
//   node bench/deck_stall_probe.mjs --touch --runs 6: the window test's touch check, its warnings.
//   node bench/deck_stall_probe.mjs --pads 10 [--pad-order 0,1,2,3,4,4] [--pad-gap 1000]: five pads of
//     0.6 s pressed over the song in that order for 10 rounds; each press's loudest tenth of a second.
//     With --timed each pad is 2 s at a target tempo (the audio library's engine); --pad-gap 7000
//     lets that library's context sleep between presses, as it has after any transposed song.
// LYROVA_WINDOW_CHECK names the program (build/lyrova-window-check).
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { loudestToneDb, toneDb } from '../ui/e2e/audioAnalysis.mjs';
import { clickWav } from '../ui/e2e/audioFiles.mjs';

const { values: o } = parseArgs({ options: {
  seconds: { type: 'string', default: '180' }, source: { type: 'string', default: 'address' }, graph: { type: 'string', default: '1' },
  transport: { type: 'string', default: '0' }, rate: { type: 'string', default: '1' }, preload: { type: 'string', default: 'auto' },
  format: { type: 'string', default: 'wav' }, length: { type: 'string', default: '240' }, recover: { type: 'string', default: '1500' },
  runs: { type: 'string', default: '1' }, record: { type: 'boolean', default: false }, sweep: { type: 'boolean', default: false }, transpose: { type: 'string' }, 'pause-rate': { type: 'string' }, touch: { type: 'boolean', default: false }, pads: { type: 'string' }, 'pad-order': { type: 'string', default: '0,1,2,3,4,4' }, 'pad-gap': { type: 'string', default: '1000' }, timed: { type: 'boolean', default: false }, memory: { type: 'boolean', default: false }, 'read-every': { type: 'string' }, 'reload-every': { type: 'string' }, 'reload-files': { type: 'string' }, 'reload-empty': { type: 'boolean', default: false }, 'no-whole-reads': { type: 'boolean', default: false }, 'decode-every': { type: 'string' }, 'decode-shared': { type: 'boolean', default: false }, 'decode-copies': { type: 'boolean', default: false }, 'measure-loaded': { type: 'boolean', default: false }, 'measure-via': { type: 'string', default: 'address' }, 'measure-part': { type: 'string', default: 'all' }, analyze: { type: 'boolean', default: false }, 'crossfade-every': { type: 'string' }, 'reload-gap': { type: 'string', default: '500' }, play: { type: 'string' }, pause: { type: 'string' }, seek: { type: 'boolean', default: false }, clicks: { type: 'string' }, keep: { type: 'boolean', default: false }, env: { type: 'string', multiple: true, default: [] },
} });
const exe = resolve(process.env.LYROVA_WINDOW_CHECK || 'build/lyrova-window-check');
const SWEEP_FROM = 300, SWEEP_SECONDS = 10;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const home = mkdtempSync(join(tmpdir(), 'lyrova-stall-probe-'));

const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
const display = await new Promise((ok) => xvfb.stdout.once('data', (d) => ok(`:${String(d).trim()}`)));

const pulse = join(home, 'pulse');
mkdirSync(pulse, { recursive: true, mode: 0o700 });
const socket = join(pulse, 'native');
writeFileSync(join(pulse, 'server.pa'), ['load-module module-null-sink sink_name=listener rate=48000 channels=2',
  'set-default-sink listener', `load-module module-native-protocol-unix auth-anonymous=1 socket=${socket}`].join('\n'));
const pulseEnv = { ...process.env, HOME: pulse, XDG_RUNTIME_DIR: pulse, XDG_CONFIG_HOME: pulse, PULSE_SERVER: `unix:${socket}` };
const server = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--high-priority=yes', '--realtime=yes', '-F', join(pulse, 'server.pa')],
  { env: pulseEnv, stdio: 'ignore' });
for (let i = 0; i < 300 && !spawnSync('pactl', ['list', 'short', 'sinks'], { env: pulseEnv, encoding: 'utf8' }).stdout?.includes('listener'); i++) await sleep(100);
// The sink runs all the time, as in the window test.
const silence = spawn('pacat', ['--raw', '--format=s16le', '--rate=48000', '--channels=2', '--latency-msec=30', '/dev/zero'], { env: pulseEnv, stdio: 'ignore' });

const wav = join(home, 'song.wav');
// --sweep: the tone rises from 300 to 600 Hz over each 10 s, so what is heard tells where in the
// song it is.
if (o.sweep) {
  const piece = join(home, 'sweep.wav');
  execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', piece, 'synth', String(SWEEP_SECONDS), 'sine', `${SWEEP_FROM}-${2 * SWEEP_FROM}`, 'vol', '0.25']);
  execFileSync('sox', [...Array(Math.ceil(Number(o.length) / 10)).fill(piece), wav]);
} else if (o.clicks) {
  writeFileSync(wav, clickWav(Number(o.length), Number(o.clicks)));
  o.record = true;
} else execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', wav, 'synth', o.length, 'sine', '440', 'vol', '0.25']);
let song = wav;
if (o.format === 'mp3') execFileSync('lame', ['--quiet', '-b', '192', wav, (song = join(home, 'song.mp3'))]);
else if (o.format === 'vbr') execFileSync('lame', ['--quiet', '-V', '4', wav, (song = join(home, 'song.mp3'))]);
// A VBR MP3 without its Xing header (as the window test's), whose length only its frames tell.
else if (o.format === 'vbr-bare') execFileSync('lame', ['--quiet', '-V', '4', '-t', wav, (song = join(home, 'song.mp3'))]);
else if (o.format !== 'wav') execFileSync('sox', [wav, (song = join(home, `song.${o.format}`))]);

const extraEnvDefaults = {};
const probe = {
  song, seconds: Number(o.seconds), source: o.source, graph: o.graph !== '0', transport: o.transport === '1',
  rate: Number(o.rate), preload: o.preload, recoverMs: Number(o.recover),
  ...(o['no-whole-reads'] ? { noWholeReads: true } : {}),
  ...(o['decode-every'] ? { decodeEveryMs: Number(o['decode-every']), decodeShared: o['decode-shared'], decodeCopies: o['decode-copies'], decodeAnalyze: o.analyze } : {}),
  ...(o['read-every'] ? { readEveryMs: Number(o['read-every']) } : {}),
  ...(o['reload-every'] ? { reloadEveryMs: Number(o['reload-every']), reloadEmpty: o['reload-empty'], reloadGapMs: Number(o['reload-gap']) } : {}),
  ...(o['crossfade-every'] ? { crossfadeEveryMs: Number(o['crossfade-every']) } : {}),
  ...(o['measure-loaded'] ? { measureLoaded: true, measureVia: o['measure-via'], measurePart: o['measure-part'] } : {}),
  // Copies of the song under other names: each reload a song the web view has not had yet.
  ...(o['reload-files'] ? { reloadSongs: Array.from({ length: Number(o['reload-files']) }, (_, i) => {
    const copy = join(home, `copy-${i}${song.slice(song.lastIndexOf('.'))}`);
    execFileSync('cp', [song, copy]);
    return copy;
  }) } : {}),
  ...(o.play ? { playMs: Number(o.play), pauseMs: Number(o.pause ?? 1000), seek: o.seek, pauseRate: Number(o['pause-rate'] ?? 0), transpose: Number(o.transpose ?? 0) } : {}),
};
const PAD_HZ = [523, 587, 659, 698, 784];
if (o.pads) {
  probe.pads = PAD_HZ.map((hz, i) => {
    const file = join(home, `pad${i}.wav`);
    execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', file, 'synth', o.timed ? '2' : '0.6', 'sine', String(hz), 'vol', '0.25']);
    return file;
  });
  Object.assign(probe, { padRounds: Number(o.pads), padOrder: o['pad-order'].split(',').map(Number), padGapMs: Number(o['pad-gap']), padsTimed: o.timed });
  o.record = true;
}
// --touch runs the window test's touch check instead (the program's own page, its songs root).
if (o.touch) {
  mkdirSync(join(home, 'Songs', 'Set'), { recursive: true });
  const tone = (file, seconds, hz) => execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', join(home, file), 'synth', String(seconds), 'sine', String(hz), 'vol', '0.25']);
  tone('Songs/Tone.wav', 60, 440);
  tone('Songs/Set/High.wav', 30, 1000);
  extraEnvDefaults.LYROVA_OS_TYPE = 'android';
} else writeFileSync(join(home, 'stall-probe.json'), JSON.stringify(probe));
const extraEnv = Object.assign(extraEnvDefaults, Object.fromEntries(o.env.map((kv) => [kv.slice(0, kv.indexOf('=')), kv.slice(kv.indexOf('=') + 1)])));

for (let run = 1; run <= Number(o.runs); run++) {
  rmSync(join(home, 'stall-probe-result.json'), { force: true });
  const loads = [];
  const sampler = setInterval(() => loads.push(loadavg()[0]), 5000);
  // What a listener hears, to tell a still clock from a silent song.
  const rawFile = join(home, `output-${run}.raw`);
  const rec = o.record && spawn('parec', ['-d', 'listener.monitor', '--format=s16le', '--rate=48000', '--channels=2', '--latency-msec=20', rawFile], { env: pulseEnv, stdio: 'ignore' });
  const recStart = Date.now();
  const child = spawn(exe, [], { env: { ...process.env, DISPLAY: display, HOME: home, PULSE_SERVER: `unix:${socket}`, ...extraEnv }, stdio: ['ignore', 'ignore', 'pipe'] });
  // The touch check waits for its screenshot; an empty file does.
  const shooter = setInterval(() => {
    if (!existsSync(join(home, 'touch-shot-wanted'))) return;
    rmSync(join(home, 'touch-shot-wanted'));
    writeFileSync(join(home, 'touch-shot.png'), '');
  }, 100);
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; if (stderr.length > 4e6) stderr = stderr.slice(-2e6); });
  const killer = setTimeout(() => child.kill('SIGKILL'), (Number(o.seconds) + 120) * 1000);
  // --memory: the web process's set size every 30 s (all of it, and its anonymous part).
  const memory = [];
  const webPid = () => {
    for (const name of readdirSync('/proc')) {
      try {
        if (!/^\d+$/.test(name) || !readFileSync(`/proc/${name}/comm`, 'utf8').startsWith('WebKitWebProces')) continue;
        const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
        if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === child.pid) return name;
      } catch { /* gone */ }
    }
    return null;
  };
  const memorySampler = o.memory && setInterval(() => {
    const pid = webPid();
    if (!pid) return;
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const kb = (key) => Number(new RegExp(`^${key}:\\s+(\\d+)`, 'm').exec(rollup)?.[1] ?? 0);
      memory.push(`${Math.round((Date.now() - recStart) / 1000)}s ${(kb('Pss') / 1024).toFixed(1)}/${(kb('Pss_Anon') / 1024).toFixed(1)}`);
    } catch { /* gone */ }
  }, 30000);
  const code = await new Promise((ok) => child.on("exit", ok));
  console.log(`the window closed ${((Date.now() - recStart) / 1000).toFixed(0)} s after its start, exit code ${code}`);
  clearTimeout(killer);
  clearInterval(sampler);
  clearInterval(shooter);
  if (memorySampler) {
    clearInterval(memorySampler);
    console.log(`web process, PSS/anonymous MB: ${memory.join(', ')}`);
  }
  if (rec) await new Promise((ok) => { rec.once('exit', ok); rec.kill('SIGINT'); });
  rmSync(join(home, 'touch-shot.png'), { force: true });
  if (o.touch) {
    const tf = join(home, 'touch-result.json');
    const t = existsSync(tf) ? JSON.parse(readFileSync(tf, 'utf8')) : { failed: `no result, exit ${code}` };
    if (existsSync(tf)) writeFileSync(join(home, `touch-result-${run}.json`), readFileSync(tf));
    rmSync(tf, { force: true });
    const load = loads.length ? `${Math.min(...loads).toFixed(1)}-${Math.max(...loads).toFixed(1)}` : loadavg()[0].toFixed(1);
    console.log(JSON.stringify({ run, touch: true, load, failed: t.failed, console: t.console }));
    continue;
  }
  if (o.keep) writeFileSync(join(home, `stderr-${run}.txt`), stderr);
  const file = join(home, 'stall-probe-result.json');
  const r = existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')) : { failed: `no result, exit ${code}: ${stderr.slice(-2000)}` };
  writeFileSync(join(home, `result-${run}.json`), JSON.stringify(r, null, 1));
  if (rec && existsSync(rawFile)) {
    const pcm = new Int16Array(readFileSync(rawFile).buffer.slice(0));
    // The level (dB) of each 100 ms from the page's wall-clock time on.
    const level = (fromMs, toMs) => {
      const out = [];
      for (let t = fromMs; t + 100 <= toMs; t += 100) {
        const a = Math.round(((t - recStart) / 1000) * 48000) * 2, b = a + 9600;
        if (a < 0 || b > pcm.length) { out.push(null); continue; }
        let sum = 0;
        for (let i = a; i < b; i++) sum += pcm[i] * pcm[i];
        out.push(Math.round(10 * Math.log10(sum / 9600 / 32768 / 32768 + 1e-12)));
      }
      return out;
    };
    // The tone's frequency in each 100 ms, from its zero crossings (left channel).
    const frequency = (a) => {
      let first = null, last = null, n = 0;
      for (let i = a + 2; i < a + 9600; i += 2) {
        const x0 = pcm[i - 2], x1 = pcm[i];
        if (x0 < 0 && x1 >= 0) {
          const at = (i - 2) / 2 + x0 / (x0 - x1);
          if (first === null) first = at; else n += 1;
          last = at;
        }
      }
      return n >= 5 ? (n * 48000) / (last - first) : null;
    };
    // Where in the song each 100 ms was, minus the wall time, modulo the sweep: flat while the
    // song runs on, a step where it jumps.
    const offsets = (fromMs, toMs) => {
      const out = [];
      for (let t = fromMs; t + 100 <= toMs; t += 100) {
        const a = Math.round(((t - recStart) / 1000) * 48000) * 2;
        const f = a >= 0 && a + 9600 <= pcm.length ? frequency(a) : null;
        if (f === null || f < SWEEP_FROM * 0.95 || f > SWEEP_FROM * 4.2) { out.push(null); continue; }
        out.push(((((heardAt(f) - (t - recStart) / 1000) % SWEEP_SECONDS) + SWEEP_SECONDS) % SWEEP_SECONDS));
      }
      return out;
    };
    // sox sweeps a range with a dash exponentially: one octave over each sweep, so a song
    // transposed by an octave reads the same place (modulo the sweep).
    const heardAt = (f) => SWEEP_SECONDS * Math.log2(f / SWEEP_FROM);
    // What the deck's time runs ahead of what is heard, at each sample of a trace.
    // (With `shown`: what the shown song time runs ahead of it.)
    const lags = (tr, shown = false) => (tr.samples ?? []).map((sample) => {
      const [deckTime, , shownTime, ms] = sample.split('/');
      const time = shown ? shownTime : deckTime;
      const a = Math.round(((tr.wall + Number(ms) - recStart) / 1000) * 48000) * 2;
      const f = a >= 0 && a + 9600 <= pcm.length ? frequency(a) : null;
      if (f === null || f < SWEEP_FROM * 0.95) return '-';
      return `${Number(ms)}:${wrap(parseFloat(time) - heardAt(f)).toFixed(2)}`;
    });
    // Each pad press: the loudest tenth of a second at its tone before the next press.
    if (r.presses) {
      // The recording's start is not the runner's: the sync beep's onset stands for its wall time.
      const mono = new Float32Array(pcm.length / 2);
      for (let i = 0; i < mono.length; i++) mono[i] = pcm[2 * i] / 32768;
      let beepAt = -1;
      for (let i = 0; i + 480 <= mono.length && beepAt < 0; i += 480) if (toneDb(mono.subarray(i, i + 480), 48000, 3000) > -30) beepAt = i;
      if (beepAt < 0) console.log('the sync beep was not heard: the presses are placed by the runner\'s clock');
      const sampleAt = (wall) => (beepAt < 0 ? Math.round(((wall - recStart) / 1000) * 48000) : beepAt + Math.round(((wall - r.syncWall) / 1000) * 48000));
      const left = (fromMs, toMs) => {
        const a = Math.max(0, sampleAt(fromMs)), b = Math.min(mono.length, sampleAt(toMs));
        const out = new Float32Array(Math.max(0, b - a));
        out.set(mono.subarray(a, a + out.length));
        return out;
      };
      const levels = r.presses.map((p, k) => loudestToneDb(left(p.wall, r.presses[k + 1]?.wall ?? p.wall + Number(o['pad-gap'])), 48000, PAD_HZ[p.slot]));
      const order = o['pad-order'].split(',');
      for (let k = 0; k < levels.length; k += order.length) {
        console.log(`round ${k / order.length + 1}: ${levels.slice(k, k + order.length).map((db, j) => `${r.presses[k + j].slot}:${db.toFixed(1)}`).join(' ')}`);
      }
      console.log(`the first presses: ${r.presses.slice(0, 3).map((p) => `slot ${p.slot} (${p.state})`).join('; ')}`);
      const weak = levels.map((db, k) => [db, k]).filter(([db]) => db < Math.max(...levels) - 3);
      console.log(`presses 3 dB or more below the loudest: ${weak.length} of ${levels.length}${weak.length ? `: ${weak.map(([db, k]) => `#${k} slot ${r.presses[k].slot} ${db.toFixed(1)} dB (${r.presses[k].state})`).join('; ')}` : ''}`);
    }
    // Each click heard: where it starts (the first sample at a tenth of its peak) and the level
    // of the 10-60 ms before that against its first 30 ms.
    if (o.clicks) {
      const mono = new Float32Array(pcm.length / 2);
      for (let i = 0; i < mono.length; i++) mono[i] = pcm[2 * i] / 32768;
      const db = (a, b) => { let sum = 0; for (let i = a; i < b; i++) sum += mono[i] * mono[i]; return 10 * Math.log10(sum / (b - a) + 1e-20); };
      const beat = Math.round((60 / Number(o.clicks)) * 48000);
      const found = [];
      for (let from = 0; from + beat <= mono.length; from += beat) {
        let peak = from;
        for (let i = from; i < from + beat; i++) if (Math.abs(mono[i]) > Math.abs(mono[peak])) peak = i;
        if (Math.abs(mono[peak]) < 0.05 || (found.length && peak - found[found.length - 1].peak < beat / 2)) continue;
        let onset = Math.max(0, peak - 4800);
        while (onset < peak && Math.abs(mono[onset]) < 0.1 * Math.abs(mono[peak])) onset++;
        if (onset < 2880) continue;
        found.push({ peak, at: onset / 48000, before: db(onset - 2880, onset - 480) - db(onset, onset + 1440) });
      }
      const sorted = found.map((f) => f.before).sort((a, b) => a - b);
      const q = (x) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(x * sorted.length))].toFixed(1) : '-');
      console.log(`clicks heard: ${found.length}; 10-60 ms before each against the click: median ${q(0.5)} dB, loudest ${q(0.999)} dB`);
      console.log(`  by time (s:dB): ${found.map((f) => `${f.at.toFixed(1)}:${Number.isFinite(f.before) ? f.before.toFixed(0) : '-inf'}`).join(' ')}`);
    }
    const median = (xs) => { const v = xs.filter((x) => x !== null).sort((a, b) => a - b); return v.length ? v[v.length >> 1] : null; };
    const wrap = (d) => ((d + SWEEP_SECONDS * 1.5) % SWEEP_SECONDS) - SWEEP_SECONDS / 2;
    const backs = [];
    for (const tr of r.traces ?? []) {
      const heard = level(tr.wall - 500, tr.wall + 4500);
      let gap = 0, run = 0;
      for (const db of heard) { run = db !== null && db < -40 ? run + 1 : 0; gap = Math.max(gap, run); }
      const back = { song: tr.song, gapMs: gap * 100 };
      if (o.sweep) {
        const before = median(offsets(tr.wall - 1500, tr.wall - 200)), after = median(offsets(tr.wall + 3000, tr.wall + 4500));
        back.jump = before === null || after === null ? null : Number(wrap(after - before).toFixed(2));
      }
      if (o.sweep && backs.length < 3) back.lags = lags(tr).join(' ');
      backs.push(back);
    }
    if (o.sweep) {
      const overs = (r.overs ?? []).map((ov) => {
        const before = median(offsets(ov.wall - 1500, ov.wall - 200)), after = median(offsets(ov.wall + 2000, ov.wall + 3500));
        return `${ov.song}s jump ${before === null || after === null ? null : wrap(after - before).toFixed(2)}`;
      });
      if (overs.length) console.log(`hand-overs: ${overs.join(', ')}`);
      for (const ov of (r.overs ?? []).slice(1, 4)) {
        console.log(`at the hand-over at ${ov.song} s, the deck ahead of the heard song (ms:s): ${lags(ov).join(' ')}`);
        console.log(`  and the shown time ahead of it: ${lags(ov, true).join(' ')}`);
      }
    }
    if (backs.length) console.log(`hand-backs: ${backs.map((b) => `${b.song}s gap ${b.gapMs}${b.jump !== undefined ? ` jump ${b.jump}` : ''}`).join(', ')}`);
    for (const b of backs) if (b.lags) console.log(`deck ahead of the heard song after the play at ${b.song} s (ms:s): ${b.lags}`);
    for (const s of r.stalls ?? []) if (s.wallFrom) s.heard = level(s.wallFrom - 500, (s.wallTo ?? s.wallFrom + 3000) + 500).join(' ');
    console.log((r.stalls ?? []).map((s) => `stall at ${s.at} s (song ${s.song}, ${s.ms} ms): heard ${s.heard}`).join('\n'));
  }
  const long = (r.stalls ?? []).filter((s) => s.ms < 0 || s.ms >= 1000);
  const load = loads.length ? `${Math.min(...loads).toFixed(1)}-${Math.max(...loads).toFixed(1)}` : loadavg()[0].toFixed(1);
  console.log(JSON.stringify({ run, ...Object.fromEntries(Object.entries(probe).filter(([k]) => k !== 'song')), format: o.format, load,
    reads: r.reads, reloads: r.reloads, decodes: r.decodes, played: r.played, wall: r.wallSeconds, stalls: r.stalls?.length, longStalls: long.length, warnings: r.warnings?.length,
    failed: r.failed, warningList: r.warnings, plays: r.plays?.length, slowPlays: r.plays?.filter((p) => p.ms >= 1000).length,
    startMs: r.plays?.map((p) => p.ms).join(' '), stallList: (r.stalls ?? []).map((s) => `${s.at}s@${s.song}:${s.ms}ms rs${s.ready}`).join(' ') }));
}

silence.kill();
server.kill();
xvfb.kill();
if (o.keep) console.log(`home: ${home}`);
else rmSync(home, { recursive: true, force: true });
