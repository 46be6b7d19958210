// Measuring songs, each figure beside its reference in the same run, on songs of real size:
// - the volume adjuster's ANALYSE over 50 MP3s of 3 min 45 s (188 min of audio), pressed in the
//   real window (the program with its driver page, under Xvfb) and in chromium against the
//   harness, beside `sox stats` on the same files, with the largest difference of the shown
//   levels from sox's;
// - tempo detection in the real window on 12 beat tracks of 3 minutes (as MP3 and as WAV) and 3
//   without beats, per minute of audio, beside soundstretch's detector on the WAVs, with how many
//   each got right (within 1 BPM; no tempo for a file without beats).
// LYROVA_BENCH_ONLY=window leaves chromium out.
import { execFile, spawn, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { promisify } from 'node:util';

import { clickWav } from '../ui/e2e/audioFiles.mjs';
import { openSongs } from './chromiumSongs.mjs';
import { startDisplay } from './display.mjs';

const run = promisify(execFile);
const print = (name, value, unit = 'ms') => console.log(`${name.padEnd(72)} ${String(value).padStart(10)} ${unit}`);
const load = () => loadavg()[0].toFixed(1);
const build = dirname(resolve(process.env.LYROVA_HARNESS || 'build/lyrova-harness'));
const SONGS = 50;
const SONG_SECONDS = 225;
const TEMPOS = [80, 86, 92, 98, 104, 110, 116, 122, 128, 134, 140, 146];
const TRACK_SECONDS = 180;

// Jobs on every core, for the material.
async function pool(jobs, width = 4) {
  const queue = [...jobs];
  await Promise.all(Array.from({ length: width }, async () => { while (queue.length) await queue.shift()(); }));
}

const sox = (...args) => run('sox', args);
const lame = (wav, mp3) => run('lame', ['--quiet', '-b', '192', wav, mp3]);

async function material(home) {
  const work = join(home, 'work');
  const folder = join(home, 'Songs', 'Fifty');
  const tempo = join(home, 'Songs', 'Tempo');
  for (const d of [work, folder, tempo]) mkdirSync(d, { recursive: true });
  // Five songs of their own level and sound; each stands ten times in the folder.
  const kinds = [0, 1, 2, 3, 4].map((k) => ({ wav: join(work, `song-${k}.wav`), mp3: join(work, `song-${k}.mp3`), k }));
  const tracks = TEMPOS.map((bpm) => ({ bpm, wav: join(tempo, `Beat ${bpm}.wav`), mp3: join(tempo, `Beat ${bpm}.mp3`) }));
  const plain = [0, 1, 2].map((k) => ({ bpm: null, wav: join(tempo, `Chord ${k}.wav`), mp3: join(tempo, `Chord ${k}.mp3`), k }));
  await pool([
    ...kinds.map((s) => async () => {
      await sox('-n', '-r', '44100', '-c', '2', '-b', '16', s.wav, 'synth', String(SONG_SECONDS), 'sine', String(196 + 30 * s.k), 'pinknoise',
        'tremolo', String(1 + s.k), '40', 'vol', String(0.08 + 0.12 * s.k));
      await lame(s.wav, s.mp3);
    }),
    ...[...tracks, ...plain].map((t) => async () => {
      const chord = `${t.wav}.chord.wav`;
      const k = t.k ?? t.bpm;
      await sox('-n', '-r', '44100', '-c', '1', '-b', '16', chord, 'synth', String(TRACK_SECONDS), 'sine', String(220 + (k % 5) * 11), 'sine', '277', 'sine', '330', 'vol', '0.2');
      if (t.bpm) {
        const beat = `${t.wav}.beat.wav`;
        writeFileSync(beat, clickWav(TRACK_SECONDS, t.bpm));
        await sox('-m', beat, chord, '-c', '2', t.wav);
        rmSync(beat);
      } else await sox(chord, '-c', '2', t.wav);
      rmSync(chord);
      await lame(t.wav, t.mp3);
    }),
  ]);
  const songs = [];
  for (let i = 0; i < SONGS; i++) {
    const path = join(folder, `Song ${String(i).padStart(2, '0')}.mp3`);
    copyFileSync(kinds[i % kinds.length].mp3, path);
    songs.push(path);
  }
  // A long WAV, as a whole-file read of a song of that kind takes it over the channel.
  const long = join(home, 'Songs', 'Long.wav');
  await sox('-n', '-r', '44100', '-c', '2', '-b', '16', long, 'synth', '300', 'sine', '220', 'pinknoise', 'vol', '0.1');
  rmSync(work, { recursive: true, force: true });
  return { root: join(home, 'Songs'), folder, songs, tempo: [...tracks, ...plain], large: [songs[0], long] };
}

// The program's shown level of each row beside sox's "RMS lev dB" of the left channel (the
// program measures the first channel), 100 added as the program shows it.
function levelAgreement(levels, soxLevels) {
  let worst = 0;
  let rows = 0;
  for (const [path, text] of Object.entries(levels)) {
    const shown = Number(/-?\d+(\.\d+)?/.exec(text)?.[0]);
    if (!Number.isFinite(shown) || !(path in soxLevels)) continue;
    worst = Math.max(worst, Math.abs(shown - (100 + soxLevels[path])));
    rows++;
  }
  return `${worst.toFixed(3)} dB over ${rows} rows`;
}

async function windowRun(display, home, request) {
  const exe = join(build, 'lyrova-window-bench');
  if (!existsSync(exe)) throw new Error(`${exe} is not built`);
  writeFileSync(join(home, 'window-bench-request.json'), JSON.stringify(request));
  const child = spawn(exe, [], {
    env: { ...process.env, DISPLAY: display, HOME: home, GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX' },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const timer = setTimeout(() => child.kill('SIGKILL'), 1800000);
  const code = await new Promise((ok) => child.on('exit', ok));
  clearTimeout(timer);
  const resultFile = join(home, 'window-bench-result.json');
  if (!existsSync(resultFile)) throw new Error(`the window ended with ${code} and no figures: ${stderr.slice(-2000)}`);
  const result = JSON.parse(readFileSync(resultFile, 'utf8'));
  rmSync(resultFile);
  if (result.error) throw new Error(result.error);
  return result;
}

async function chromiumAdjuster(m) {
  const { page, close } = await openSongs(() => ({ root: m.root, shown: m.folder }));
  try {
    await page.keyboard.press('v');
    await page.waitForSelector('.combined-adjuster-view');
    const started = Date.now();
    await page.click('.adjuster-analyse');
    await page.waitForSelector('.adjuster-analyse .bi-check-lg', { timeout: 1200000 });
    const ms = Date.now() - started;
    const levels = await page.$$eval('.combined-adjuster-view [data-item-path]', (rows) =>
      Object.fromEntries(rows.map((r) => [r.dataset.itemPath, r.querySelector('.volume-adjuster-db-info')?.textContent ?? ''])));
    return { ms, levels };
  } finally {
    await close();
  }
}

function soxRun(paths) {
  const levels = {};
  const started = performance.now();
  for (const path of paths) {
    const out = spawnSync('sox', [path, '-n', 'stats'], { encoding: 'utf8' }).stderr ?? '';
    const line = out.split('\n').find((l) => l.startsWith('RMS lev dB'));
    levels[path] = Number(line?.trim().split(/\s+/)[4] ?? line?.trim().split(/\s+/).at(-1));
  }
  return { ms: performance.now() - started, levels };
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const mbps = (bytes, ms) => `${(bytes / 1e6 / (ms / 1000)).toFixed(0)} MB/s`;

// The same files read natively, warm, as often as the window read them.
function nativeReads(paths) {
  return paths.map((path) => {
    const times = [];
    for (let i = 0; i < 4; i++) {
      const started = performance.now();
      readFileSync(path);
      times.push(performance.now() - started);
    }
    return median(times.slice(1));
  });
}

const rightTempo = (bpm, truth) => (truth === null ? bpm === null : bpm !== null && Math.abs(bpm - truth) <= 1);

const home = mkdtempSync(join(tmpdir(), 'lyrova-analysis-bench-'));
const screen = await startDisplay();
try {
  const m = await material(home);
  const minutes = TRACK_SECONDS / 60;

  const largeOnly = process.env.LYROVA_BENCH_ONLY === 'large';
  const before = load();
  const w = await windowRun(screen.display, home, { mode: 'analysis', songs: m.root, folder: m.folder,
    tempoFiles: m.tempo.flatMap((t) => [t.mp3, t.wav]), largeFiles: m.large,
    largeOnly });
  const windowLoad = `load ${before}-${load()}`;
  const native = nativeReads(m.large);
  w.large.forEach((r, i) => {
    const name = `${(r.bytes / 1e6).toFixed(1)} MB ${r.path.endsWith('.wav') ? 'WAV' : 'MP3'}`;
    const channel = median(r.channelMs), address = median(r.addressMs);
    print(`a ${name} read whole over the channel, real window`, channel.toFixed(0), `ms  ${mbps(r.bytes, channel)}`);
    print(`  the same from its address on the media server`, address.toFixed(0), `ms  ${mbps(r.bytes, address)}`);
    print(`  read natively, warm`, native[i].toFixed(1), `ms  ${mbps(r.bytes, native[i])}; channel / native ${(channel / native[i]).toFixed(0)}x`);
  });
  // LYROVA_BENCH_ONLY=large: the reads alone.
  if (!largeOnly) {
    const soxFirst = soxRun(m.songs);
    print(`volume adjuster, ${SONGS} MP3s (${SONGS * SONG_SECONDS / 60} min), real window (${windowLoad})`, w.adjusterMs.toFixed(0));
    print(`sox stats on the same files (load ${load()})`, soxFirst.ms.toFixed(0));
    print('ratio (window / sox)', (w.adjusterMs / soxFirst.ms).toFixed(2), 'x');
    print('largest difference of the shown levels from sox', levelAgreement(w.levels, soxFirst.levels), '');

    if (process.env.LYROVA_BENCH_ONLY !== 'window') {
      const c = await chromiumAdjuster(m);
      const soxAgain = soxRun(m.songs);
      print(`volume adjuster, the same in chromium against the harness (load ${load()})`, c.ms.toFixed(0));
      print('sox stats on the same files, again', soxAgain.ms.toFixed(0));
      print('ratio (chromium / sox)', (c.ms / soxAgain.ms).toFixed(2), 'x');
      print('largest difference of the shown levels from sox', levelAgreement(c.levels, soxAgain.levels), '');
    }

    if (process.env.LYROVA_BENCH_STEPS) console.log(JSON.stringify(w.steps, null, 1));
    const byPath = Object.fromEntries(w.tempo.map((t) => [t.path, t]));
    for (const kind of ['mp3', 'wav']) {
      const found = m.tempo.map((t) => ({ truth: t.bpm, ...byPath[t[kind]] }));
      const ms = found.reduce((n, f) => n + f.ms, 0);
      const right = found.filter((f) => rightTempo(f.bpm, f.truth)).length;
      print(`tempo detection in the real window, ${kind.toUpperCase()}, per minute of audio (${right} of ${found.length} right)`, (ms / (found.length * minutes)).toFixed(0));
    }
    let ms = 0;
    let right = 0;
    for (const t of m.tempo) {
      const started = performance.now();
      const out = spawnSync('soundstretch', [t.wav, '-bpm'], { encoding: 'utf8' });
      ms += performance.now() - started;
      const bpm = /Detected BPM rate\s*([\d.]+)/i.exec(`${out.stdout ?? ''}${out.stderr ?? ''}`);
      if (rightTempo(bpm ? Number(bpm[1]) : null, t.bpm)) right++;
    }
    print(`soundstretch on the WAVs, per minute of audio (${right} of ${m.tempo.length} right; load ${load()})`, (ms / (m.tempo.length * minutes)).toFixed(0));
  }
} finally {
  screen.stop();
  rmSync(home, { recursive: true, force: true });
}
