// The real window under Xvfb with a window manager: it opens maximised without a
// frame, its page checks the bridge, audio and the channel from inside, local
// storage survives a restart, closing ends with 0 and no display ends with 101.
import assert from 'node:assert/strict';
import { execFile, execFileSync, spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';

import { loudestToneDb, rmsDb, toneDb } from '../../ui/e2e/audioAnalysis.mjs';
import { clickWav } from '../../ui/e2e/audioFiles.mjs';

const exe = resolve(process.env.LYROVA_WINDOW_CHECK || 'build/lyrova-window-check');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const execFileAsync = promisify(execFile);
let display, xvfb, wm, sound;
let recordings = 0;
const home = mkdtempSync(join(tmpdir(), 'lyrova-window-home-'));

before(async () => {
  xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  display = await new Promise((ok, fail) => {
    xvfb.stdout.once('data', (d) => ok(`:${String(d).trim()}`));
    xvfb.once('exit', (c) => fail(new Error(`Xvfb exited ${c}`)));
  });
  wm = spawn('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  // The songs are made side by side (each encoder is one process on one core); an MP3 waits
  // for the WAV it is made from.
  const make = (command, args) => execFileAsync(command, args);
  // Twelve seconds of beats as MP3 at a constant and at a variable bit rate (without the
  // length header, as many files in the wild come), for the page's transport check.
  const wav = join(home, 'song.wav');
  writeFileSync(wav, clickWav(12, 100));
  // Eight seconds of beats for the extra-sound check: long enough that a busy machine's stall
  // does not outlast it before the check has seen it play.
  writeFileSync(join(home, 'sound.wav'), clickWav(8, 120));
  // The sound check's songs: two tones to tell the decks apart, and four minutes as FLAC, MP3 and WAV.
  const tone = (file, seconds, hz) => make('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', join(home, file), 'synth', String(seconds), 'sine', String(hz), 'vol', '0.25']);
  const made = [
    make('lame', ['--quiet', '-b', '128', wav, join(home, 'song-cbr.mp3')]),
    make('lame', ['--quiet', '-V', '4', '-t', wav, join(home, 'song-vbr.mp3')]),
    tone('low.wav', 30, 440),
    tone('high.wav', 30, 1000),
    tone('long.flac', 240, 660),
    tone('long.wav', 240, 880).then(() => make('lame', ['--quiet', '-b', '192', join(home, 'long.wav'), join(home, 'long.mp3')])),
    // Six seconds of 740 Hz in each other listed format (AAC by the sound library's own encoder).
    tone('short.ogg', 6, 740),
    ...[['short.m4a', ['mp4mux']], ['short.aac', ['aacparse', '!', 'audio/mpeg,stream-format=adts']]].map(([file, mux]) =>
      make('gst-launch-1.0', ['-q', 'audiotestsrc', 'freq=740', 'volume=0.25', 'num-buffers=259', 'samplesperbuffer=1024', '!',
        'audio/x-raw,rate=44100,channels=2', '!', 'audioconvert', '!', 'avenc_aac', '!', ...mux, '!', 'filesink', `location=${join(home, file)}`])),
    ...PADS.map((hz, i) => tone(`pad${i}.wav`, 0.6, hz)),
    // The touch run's songs root: a minute of 440 Hz lying directly in it, and one of 1000 Hz in its folder "Set".
    (mkdirSync(join(home, 'Songs', 'Set'), { recursive: true }), tone('Songs/Tone.wav', 60, 440)),
    tone('Songs/Set/High.wav', 30, 1000),
  ];
  [sound] = await Promise.all([startSoundServer(join(home, 'pulse')), ...made]);
  // The window manager is ready once it announces itself on the root window.
  for (let i = 0; i < 600 && !/window id/.test(x('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'])); i++) await sleep(100);
});

after(() => {
  sound?.server.kill();
  wm?.kill();
  xvfb?.kill();
  // LYROVA_KEEP_WINDOW_HOME keeps the recording and the page's results for a look after a failure.
  if (process.env.LYROVA_KEEP_WINDOW_HOME) console.log(`the window test's home: ${home}`);
  else rmSync(home, { recursive: true, force: true });
});

function x(command, args) {
  try { return execFileSync(command, args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }); } catch { return ''; }
}

function run(env) {
  const child = spawn(exe, [], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const done = new Promise((ok) => child.on('exit', (code) => ok({ code, stderr })));
  return { child, done };
}

// A sound server of the test's own whose only output is a null sink: the window plays into it
// and its monitor is what a listener would hear.
async function startSoundServer(dir) {
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  const socket = join(dir, 'native');
  const config = join(dir, 'server.pa');
  writeFileSync(config, ['load-module module-null-sink sink_name=listener rate=48000 channels=2',
    'set-default-sink listener', `load-module module-native-protocol-unix auth-anonymous=1 socket=${socket}`].join('\n'));
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir };
  // At a higher priority where the system grants it: a busy machine's load then drops less of
  // what the window plays.
  const server = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--high-priority=yes', '--realtime=yes', '--log-target=stderr', '-F', config],
    { env, stdio: 'ignore' });
  const address = `unix:${socket}`;
  for (let i = 0; i < 300; i++) {
    if (spawnSync('pactl', ['list', 'short', 'sinks'], { env: { ...env, PULSE_SERVER: address }, encoding: 'utf8' }).stdout?.includes('listener')) {
      return { server, address, env: { ...env, PULSE_SERVER: address } };
    }
    await sleep(100);
  }
  server.kill();
  throw new Error('the test sound server did not start');
}

// Records the null sink from now on: 48 kHz, 16 bits, two channels.
function record(file) {
  const silence = spawn('pacat', ['--raw', '--format=s16le', '--rate=48000', '--channels=2', '/dev/zero'], { env: sound.env, stdio: 'ignore' });
  const rec = spawn('parec', ['-d', 'listener.monitor', '--format=s16le', '--rate=48000', '--channels=2', '--latency-msec=20', file],
    { env: sound.env, stdio: 'ignore' });
  return { stop: () => new Promise((ok) => { silence.kill(); rec.once('exit', ok); rec.kill('SIGINT'); }) };
}

function windowEnv() {
  return { ...process.env, DISPLAY: display, HOME: home, PULSE_SERVER: sound.address, LANG: 'tr_TR.UTF-8' };
}

// env: more of the window's environment; resultName: the file the page writes what it found
// into; shot: where a screenshot goes once the page asks for one (it writes touch-shot-wanted).
async function runChecks({ env = {}, resultName = 'window-result.json', shot = null } = {}) {
  // One recording a run: the restart must not overwrite what the first run's checks measure.
  const recording = join(home, `output-${++recordings}.raw`);
  const resultFile = join(home, resultName);
  // The restart must write its own findings: a run that writes none is told apart.
  rmSync(resultFile, { force: true });
  const recorder = record(recording);
  const { child, done } = run({ ...windowEnv(), ...env });
  let id = '';
  for (let i = 0; i < 600 && !id; i++) { await sleep(100); id = x('xdotool', ['search', '--name', '^lyrovane$']).split('\n')[0]; }
  assert.ok(id, 'the window appears');
  // The window manager may take a moment to apply the state it was mapped with.
  let state = '';
  for (let i = 0; i < 30 && !/MAXIMIZED_HORZ/.test(state); i++) { state = x('xprop', ['-id', id, '_NET_WM_STATE']); if (!/MAXIMIZED_HORZ/.test(state)) await sleep(100); }
  const atStart = { state, motif: x('xprop', ['-id', id, '_MOTIF_WM_HINTS']) };
  // A bound for a hung window only; a busy machine may need minutes.
  const bound = 480000;
  let killed = false;
  const timer = setTimeout(() => { killed = true; child.kill('SIGKILL'); }, bound);
  const wanted = join(home, 'touch-shot-wanted');
  const shooter = shot && setInterval(() => {
    if (!existsSync(wanted)) return;
    rmSync(wanted);
    // Whole before the page sees it.
    x('import', ['-window', id, `${shot}.part.png`]);
    if (existsSync(`${shot}.part.png`)) renameSync(`${shot}.part.png`, shot);
    writeFileSync(join(home, 'touch-shot.png'), '');
  }, 100);
  const { code, stderr } = await done;
  clearTimeout(timer);
  if (shooter) clearInterval(shooter);
  await recorder.stop();
  if (!existsSync(resultFile)) {
    assert.fail(killed ? `the window was still checking itself after ${bound / 1000} s and was closed by force (load ${loadavg()[0].toFixed(1)}): ${stderr}`
      : `the window closed with exit code ${code} before it wrote what it found: ${stderr}`);
  }
  // Kept beside its recording for a look after a failure (the restart writes the file anew).
  if (process.env.LYROVA_KEEP_WINDOW_HOME) writeFileSync(join(home, `result-${recordings}.json`), readFileSync(resultFile));
  return { code, stderr, atStart, result: JSON.parse(readFileSync(resultFile, 'utf8')),
    output: { file: recording } };
}

test('no display ends the program with exit code 101', async () => {
  const env = { ...process.env, HOME: home };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const { code, stderr } = await run(env).done;
  assert.equal(code, 101);
  assert.match(stderr, /cannot open a display/);
});

const PADS = [523, 587, 659, 698, 784];
let firstRun;
test('the window and its page, then a restart with the same home', async () => {
  const first = firstRun = await runChecks();
  assert.equal(first.code, 0, `closing ends the process cleanly: ${first.stderr}`);
  assert.match(first.atStart.state, /_NET_WM_STATE_MAXIMIZED_VERT.*_NET_WM_STATE_MAXIMIZED_HORZ|_NET_WM_STATE_MAXIMIZED_HORZ.*_NET_WM_STATE_MAXIMIZED_VERT/);
  // Motif hints: flags, functions, decorations (0: no frame).
  assert.match(first.atStart.motif, /= 0x2, 0x[0-9a-f]+, 0x0/);

  const r = first.result;
  assert.deepEqual(r.early, { hasOs: true, osType: 'linux', hasBridge: true, label: 'main' });
  for (const [name, outcome] of r.contract) assert.equal(outcome, 'ok', name);
  assert.ok(r.contract.length >= 8);
  assert.equal(r.audioContext, 'running');
  assert.equal(r.audioPlayed, true);
  assert.equal(r.graphPlayed, true, 'a media element plays through the filter graph');
  // The transport in the real window: MP3 lengths, and the transposed path.
  const t = r.transport;
  assert.equal(t.failed, undefined, `the transport check ran: ${t.failed}`);
  for (const kind of ['cbr', 'vbr']) assert.ok(Math.abs(t[`${kind}Duration`] - 12) < 0.5, `${kind} length ${t[`${kind}Duration`]}`);
  assert.ok(t.handOverAt >= t.handOverFrom, `the hand-over went back from ${t.handOverFrom} s to ${t.handOverAt} s`);
  // The transposed song starts where the deck will be once the lead has passed (the deck sounds until then).
  assert.ok(Math.abs(t.transposedFrom - (t.deckAtTransposedStart + t.startLead)) < 0.25,
    `the deck was at ${t.deckAtTransposedStart} s, the transposed song went on at ${t.transposedFrom} s after a lead of ${t.startLead} s`);
  assert.equal(t.transposedPlaying, true);
  assert.equal(t.neverBack, true, 'the transposed time never runs back');
  assert.ok(t.largestStep < 1, `the transposed time jumped ${t.largestStep} s`);
  assert.ok(t.transposedAdvance <= t.transposedRealSeconds + 0.5, 'the transposed time does not run ahead of real time');
  assert.ok(Math.abs(t.backOnDeckAt - t.backFrom) < 0.5, `back at 0 the deck went on at ${t.backOnDeckAt} s while the song was at ${t.backFrom} s`);
  assert.equal(t.transposeAfter, 0);
  // The crossfade in the real window: both decks audible half-way, the outgoing one emptied at the end.
  assert.equal(t.fadeMiddle.outgoingPaused, false);
  assert.equal(t.fadeMiddle.flag, true);
  assert.ok(t.fadeMiddle.outgoing > 0.05 && t.fadeMiddle.incoming > 0.05, `mid-fade volumes ${JSON.stringify(t.fadeMiddle)}`);
  assert.deepEqual(t.fadeEnd, { activeDeck: 1, outgoingSrc: '', incomingPaused: false, incomingVolume: 0.5, playing: true },
    `playing-state changes during the fade: ${t.playingLog.join(' | ')}`);
  assert.ok(t.fadeSeconds >= 11.9, `the fade took ${t.fadeSeconds} s`);
  // An extra sound fires once on its element and once at a target tempo on the granular player.
  const s = r.extraSound;
  assert.equal(s.failed, undefined, `the extra-sound check ran: ${s.failed}`);
  assert.equal(s.elementFlag, true);
  assert.equal(s.elementRate, 1);
  assert.equal(s.elementStopped, true);
  assert.equal(s.granularStillPlaying, true, 'the granular slot plays, its element silent');
  assert.equal(s.granularStopped, true);
  console.log(`key press to first frame in the real window: element ${s.elementFirstFrameMs} ms, granular ${s.granularStartMs} ms`);
  // The lyrics editor's serializer on WebKitGTK's own editing.
  assert.deepEqual(r.editor, {
    roundTrip: true, afterEnter: 'Am C\nsöz\n\nson\nyeni', afterShiftEnter: 'Am C\nsöz\n\nson\nyeni\nx',
    afterBackspace: 'Am C\nsöz\n\nson\nyeni', innerText: r.editor.innerText,
  });
  // Transposition through the program's adapter and engine: AudioWorklet and WebAssembly under the page policy.
  assert.deepEqual(r.policyViolations, []);
  const tr = r.transposition;
  assert.equal(typeof tr, 'object', `transposition check: ${tr}`);
  assert.equal(typeof tr.offlineCents, 'number', `offline rendering: ${tr.offlineCents}`);
  assert.ok(Math.abs(tr.offlineCents) < 1, `one semitone up is ${tr.offlineCents} cents off`);
  // A drum transposed is not heard before its hit (the engine alone: 30 dB down).
  assert.ok(tr.clickPreEchoDb < -60, `before each transposed click: ${tr.clickPreEchoDb} dB against the click`);
  assert.equal(typeof tr.realTime, 'object', `real-time transposition: ${tr.realTime}`);
  assert.ok(tr.realTime.lowest >= 2 - 1e-6, `the song went back to ${tr.realTime.lowest} s after starting at 2 s`);
  assert.ok(tr.realTime.advanced >= 4.5, `the song clock ran: ${JSON.stringify(tr.realTime)}`);
  // About one song second per second of the audio clock (which advances in the sink's chunks).
  // A busy machine's sound server lets the audio clock fall behind the wall clock and then
  // catch up in a burst: the wall clock's figure only goes into the message.
  const pace = tr.realTime.advanced / tr.realTime.audioSeconds;
  const wallPace = tr.realTime.advanced / tr.realTime.wallSeconds;
  assert.ok(pace > 0.8 && pace < 1.25,
    `the song clock ran ${pace} song seconds per second of the audio clock (${wallPace} of the wall clock): ${JSON.stringify(tr.realTime)}`);
  assert.ok(Math.abs(tr.realTime.songAtEnd - tr.realTime.transportAtEnd) < 0.2,
    `the player follows the transport: the song was heard at ${tr.realTime.songAtEnd} s with the transport at ${tr.realTime.transportAtEnd} s`);
  // The MP3's level as the adjuster measures it, beside sox on the WAV it was made from.
  const sox = spawnSync('sox', [join(home, 'song.wav'), '-n', 'stats'], { encoding: 'utf8' }).stderr;
  const wavDb = Number(sox.split('\n').find((l) => l.startsWith('RMS lev dB')).trim().split(/\s+/).at(-1));
  assert.ok(Math.abs(t.cbrRmsDb - wavDb) < 1, `measured ${t.cbrRmsDb} dB, sox ${wavDb} dB`);
  assert.equal(r.maximizedAtStart, true);
  assert.equal(r.maximizedAfterToggle, false);
  assert.deepEqual(r.restoredSize, [1200, 700]);
  assert.equal(r.runs, 1);

  const second = await runChecks();
  assert.equal(second.code, 0);
  assert.equal(second.result.runs, 2, 'local storage survived the restart');
});

// The output as a listener hears it, cut at the page's marks (wall-clock ms).
function listen(output, marks) {
  const raw = readFileSync(output.file);
  const frames = Math.floor(raw.length / 4);
  const samples = new Float32Array(frames);
  for (let i = 0; i < frames; i++) samples[i] = raw.readInt16LE(i * 4) / 32768;
  const at = new Map(marks);
  // The two beeps' onsets in the recording map the page's clock onto its samples.
  // A beep is a window whose sound is nearly all 3 kHz (the other checks' clicks are broadband).
  const beepAt = (from) => {
    // The 3 kHz window that came closest, for the message.
    let best = { beep: -Infinity, rms: -Infinity, at: 0 };
    for (let i = from; i + 480 <= frames; i += 48) {
      const w = samples.subarray(i, i + 480);
      const beep = toneDb(w, 48000, 3000);
      const rms = rmsDb(w);
      if (beep > -30 && rms - beep < 1) return i;
      if (beep > best.beep) best = { beep, rms, at: i };
    }
    throw new Error(`no sync beep in the recording after ${(from / 48000).toFixed(2)} s of its ${(frames / 48000).toFixed(1)} s: `
      + `the most 3 kHz was ${best.beep.toFixed(1)} dB at ${(best.at / 48000).toFixed(2)} s, in ${best.rms.toFixed(1)} dB of sound`);
  };
  const first = beepAt(0);
  const second = beepAt(Math.round(first + 0.5 * 48000 + ((at.get('sync2') - at.get('sync1')) / 1000) * 48000 * 0.9));
  const perMs = (second - first) / (at.get('sync2') - at.get('sync1'));
  const index = (ms) => Math.max(0, Math.min(frames, Math.round(first + (ms - at.get('sync1')) * perMs)));
  // A machine under load makes the sound server drop its output now and then: 10 ms pieces of
  // exact silence amid sound. They are left out of what is measured and counted; a stretch
  // that is silent throughout stays silent.
  let dropped = 0;
  const audible = (seg) => {
    const pieces = [];
    for (let i = 0; i + 480 <= seg.length; i += 480) {
      const piece = seg.subarray(i, i + 480);
      if (piece.some((x) => x !== 0)) pieces.push(piece);
    }
    if (!pieces.length) return seg;
    dropped += Math.floor(seg.length / 480) - pieces.length;
    const out = new Float32Array(pieces.length * 480);
    pieces.forEach((p, k) => out.set(p, k * 480));
    return out;
  };
  const between = (from, to, fromOffsetMs = 0) => audible(samples.subarray(index(at.get(from) + fromOffsetMs), index(at.get(to))));
  // Each window of `ms` from a mark, measured by `measure`.
  const windows = (from, to, ms, measure) => {
    const out = [];
    for (let t = at.get(from); t + ms <= at.get(to); t += ms) out.push(measure(audible(samples.subarray(index(t), index(t + ms)))));
    return out;
  };
  // The first moment after a mark at which the output rises above -40 dB (10 ms windows).
  const onsetMs = (from) => {
    const start = index(at.get(from));
    for (let i = start; i + 480 <= frames; i += 480) if (rmsDb(samples.subarray(i, i + 480)) > -40) return ((i - start) / 48000) * 1000;
    return Infinity;
  };
  return { between, windows, onsetMs, samplesPerMs: perMs, droppedMs: () => dropped * 10 };
}

test('what a listener hears: the volume, both songs through a crossfade, the pitch after a fade, every format', () => {
  assert.ok(firstRun, 'the window ran');
  const s = firstRun.result.sound;
  assert.equal(s.failed, undefined, `the sound check ran: ${s.failed}`);
  const ear = listen(firstRun.output, s.marks);
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  assert.ok(Math.abs(ear.samplesPerMs - 48) < 0.5, `the recording keeps time: ${ear.samplesPerMs * 1000} samples a second`);
  const level = (from, to) => median(ear.windows(from, to, 100, rmsDb));
  const at100 = level('volume100', 'volume100End');
  const at50 = level('volume50', 'volume50End');
  const at0 = level('volume0', 'volume0End');
  assert.ok(Math.abs(at100 + 15.05) < 1.5, `at 100 % the tone of -15 dB is heard at ${at100.toFixed(1)} dB`);
  assert.ok(Math.abs(at50 - at100 + 6.02) < 1, `at 50 % it is heard at ${at50.toFixed(1)} dB, ${(at50 - at100).toFixed(1)} dB below 100 %`);
  assert.ok(at0 < -70, `at 0 % it is heard at ${at0.toFixed(1)} dB`);

  // Through the fade the outgoing tone falls, the incoming one rises, and the sum never jumps:
  // each judged on the median of a second's four windows, so that one stutter of a busy
  // machine's sound server is not taken for the fade's shape.
  const step = 250;
  const all = ear.windows('fade', 'fadeEnd', step, rmsDb);
  // A window of sheer silence inside a fade is a dropout (a fade's sum is never silent).
  const kept = all.map((db, i) => i).filter((i) => Number.isFinite(all[i]));
  const pick = (xs) => kept.map((i) => xs[i]);
  const lowAll = ear.windows('fade', 'fadeEnd', step, (w) => toneDb(w, 48000, 440));
  const highAll = ear.windows('fade', 'fadeEnd', step, (w) => toneDb(w, 48000, 1000));
  const seconds = (xs) => Array.from({ length: Math.floor(xs.length / 4) }, (_, k) => median(xs.slice(k * 4, k * 4 + 4)));
  const [low, high, total] = [pick(lowAll), pick(highAll), pick(all)].map(seconds);
  const text = () => low.map((l, i) => `${i}s ${l.toFixed(1)}/${high[i].toFixed(1)}`).join(' ');
  assert.ok(all.length >= 44, `the fade lasted ${all.length * step} ms`);
  assert.ok(all.length - kept.length <= 8, `the sound server dropped ${(all.length - kept.length) * step} ms of the fade: the machine is too busy`);
  assert.ok(Math.abs(low[0] + 15.05) < 2, `the outgoing tone starts at full level: ${text()}`);
  for (let i = 1; i < low.length; i++) assert.ok(low[i] <= low[i - 1] + 2, `the outgoing tone never grows: ${text()}`);
  const mid = Math.floor(low.length / 2);
  assert.ok(low[mid] < low[0] - 4 && low[mid] > -40, `half-way the outgoing tone is lower but heard: ${text()}`);
  assert.ok(low.at(-1) < -30, `at the end the outgoing tone is all but gone: ${text()}`);
  assert.ok(high[0] < -50, `the incoming tone is silent in the first second: ${text()}`);
  // Its element may stutter in its first moments, far below the outgoing song; once it is heard it only rises.
  const heard = high.findIndex((db) => db > -30);
  for (let i = heard + 1; i < high.length; i++) assert.ok(high[i] >= high[i - 1] - 2, `the incoming tone never falls once heard: ${text()}`);
  assert.ok(high.at(-1) > -18, `the incoming tone ends near full level: ${text()}`);
  for (let i = 1; i < total.length; i++) assert.ok(Math.abs(total[i] - total[i - 1]) < 3, `the sum never jumps: ${text()}`);
  const after = median(ear.windows('fadeEnd', 'afterFade', 100, rmsDb));
  assert.ok(Math.abs(after + 15.05) < 1.5, `after the fade the incoming tone plays at ${after.toFixed(1)} dB`);

  // A song transposed for a while and set back to 0 is heard on its deck again: its tone in
  // most quarter seconds, and no quarter second without sound. The deck takes the song over
  // from the transposed player in this stretch and the tone's phase jumps there, which cancels
  // its measure in the quarter second that holds the jump, though the level stays.
  const backHeard = ear.windows('backOnDeck', 'backOnDeckEnd', 250, (w) => toneDb(w, 48000, 440));
  const backLevel = ear.windows('backOnDeck', 'backOnDeckEnd', 250, rmsDb);
  const backText = () => `${backHeard.map((db) => db.toFixed(0)).join(' ')} dB at 440 Hz and ${backLevel.map((db) => db.toFixed(0)).join(' ')} dB in all, each 250 ms (${s.backOnDeckState})`;
  assert.ok(backHeard.length >= 5 && backHeard.filter((db) => db <= -25).length <= 1 && backLevel.every((db) => db > -25),
    `back at 0 after a long transposition the song is heard at ${backText()}`);

  // After a fade from a song that was transposed and set back, the new song is what is transposed.
  const pitch = ear.between('pitchAfterFade', 'pitchAfterFadeEnd');
  const newShifted = toneDb(pitch, 48000, 1000 * 2 ** (1 / 12));
  const oldShifted = toneDb(pitch, 48000, 440 * 2 ** (1 / 12));
  assert.ok(newShifted > -25 && oldShifted < newShifted - 30,
    `one semitone up, the new song's tone is at ${newShifted.toFixed(1)} dB and the old song's at ${oldShifted.toFixed(1)} dB `
    + `(${s.pitchAfterFadeState})`);

  // Every press of a loaded pad sounds: each of the five, and the last one pressed again once it ended.
  const presses = s.marks.filter(([name]) => /^press\d$/.test(name));
  // A press's loudest tenth of a second: a press that sounds late on a busy machine is still heard at its level.
  const padLevels = presses.map(([name], k) => loudestToneDb(ear.between(name, presses[k + 1]?.[0] ?? 'padsEnd', 0), 48000, PADS[[0, 1, 2, 3, 4, 4][k]]));
  assert.equal(presses.length, 6);
  assert.ok(padLevels.every((db) => db > -30), `each pad press is heard: ${padLevels.map((d) => d.toFixed(1)).join(' ')} dB (${s.padPresses.join('; ')})`);
  const spread = Math.max(...padLevels) - Math.min(...padLevels);
  assert.ok(spread < 3, `the pads sound at one level: ${padLevels.map((d) => d.toFixed(1)).join(' ')} dB (${s.padPresses.join('; ')})`);
  // A sound at a target tempo, started once the audio library's context had slept, keeps its pitch.
  const timed = toneDb(ear.between('timedSound', 'timedSoundEnd'), 48000, 440);
  assert.ok(timed > -30, `the sound at a target tempo is heard: ${timed.toFixed(1)} dB at 440 Hz (playing: ${s.timedSoundFlag}; ${s.timedSoundState})`);

  // Dropouts of the sound server are the machine's, not the program's; a few are let pass.
  console.log(`the sound server dropped ${ear.droppedMs()} ms of what was measured`);
  assert.ok(ear.droppedMs() < 3000, `the sound server dropped ${ear.droppedMs()} ms: the machine is too busy to measure`);

  // A long FLAC plays on from its start and past its first minute, its time shown as heard.
  const flac = ['flacStart', 'flacMinute'].map((from) => ear.windows(from, `${from}End`, 500, (w) => toneDb(w, 48000, 660)));
  const flacText = () => `${flac.map((xs) => xs.map((d) => Math.round(d)).join(' ')).join(' | ')} dB, shown ${s.flacTimeAtStart?.toFixed(1)} s `
    + `after 5 s and ${s.flacTimeAfterMinute?.toFixed(1)} s after a seek to 58 s and 6 s more, length ${s.flacDuration}${s.flacFailed ? `, ${s.flacFailed}` : ''}`
    + ` (the deck after the seek: ${s.flacDeckEvents})`;
  assert.ok(flac.every((xs) => median(xs) > -25), `the FLAC is heard from its start and past its first minute: ${flacText()}`);
  assert.ok(Math.abs(s.flacDuration - 240) < 0.5, `the FLAC's length: ${flacText()}`);
  assert.ok(s.flacTimeAtStart > 4.5 && s.flacTimeAtStart < 7.5, `the FLAC's time at its start: ${flacText()}`);
  assert.ok(s.flacTimeAfterMinute > 62 && s.flacTimeAfterMinute < 66, `the FLAC's time past its first minute: ${flacText()}`);

  // Every other listed format sounds from its start and plays to its end.
  for (const [name, seen] of Object.entries(s.formats)) {
    assert.equal(seen.failed, undefined, `the ${name} song: ${seen.failed}`);
    const start = median(ear.windows(`${name}Start`, `${name}StartEnd`, 100, (w) => toneDb(w, 48000, 740)));
    // Its last moments as one piece: a seek may land closer to the end than asked.
    const tail = toneDb(ear.between(`${name}Tail`, `${name}TailEnd`), 48000, 740);
    assert.ok(start > -25 && tail > -25, `the ${name} song is heard at its start (${start.toFixed(1)} dB) and before its end (${tail.toFixed(1)} dB)`);
    assert.ok(Math.abs(seen.duration - 6) < 0.2 && seen.ended, `the ${name} song is 6 s long (${seen.duration}) and played to its end (${seen.ended})`);
  }

  // The press to the first sound, beside the same audio as WAV and bare elements on the MP3's
  // bytes in memory and on its address.
  const starts = Object.fromEntries(['longMp3', 'longWav', 'bareMp3', 'bareAddress'].map((n) => [n, Math.round(ear.onsetMs(`${n}Press`))]));
  console.log(`in the real window: press to first sound ${JSON.stringify(starts)} ms (the MP3's element: ${JSON.stringify(s.longMp3Events)}`
    + `${s.longMp3Failed ? `, ${s.longMp3Failed}` : ''}${s.longWavFailed ? `, the WAV: ${s.longWavFailed}` : ''}`
    + `${s.bareMp3Failed ? `, the bare element: ${s.bareMp3Failed}` : ''}${s.bareAddressFailed ? `, on the address: ${s.bareAddressFailed}` : ''})`);
  assert.ok(Number.isFinite(starts.longMp3) && Number.isFinite(starts.longWav), `the long MP3 and WAV start: ${JSON.stringify(starts)}`);
});

// The program's own touch page (the OS type forced to android), driven from inside by taps:
// the song plays, 12 semitones up it is heard an octave higher, the floating control's speed
// step keeps it there, and the control shrinks to its icon and wakes by a touch.
test('the touch layout in the real window: play, transpose +12, the floating control', async () => {
  const shots = resolve(process.env.LYROVA_SHOTS || 'build/e2e');
  mkdirSync(shots, { recursive: true });
  const shot = join(shots, 'window-touch.png');
  rmSync(shot, { force: true });
  const touch = await runChecks({ env: { LYROVA_OS_TYPE: 'android' }, resultName: 'touch-result.json', shot });
  assert.equal(touch.code, 0, `closing ends the process cleanly: ${touch.stderr}`);
  const r = touch.result;
  assert.equal(r.failed, undefined, `the touch run: ${r.failed} (console: ${r.console.join(' | ')})`);
  assert.equal(r.layout, 'tablet');
  // The window's engine now and then stands a playing song still, or reports it far ahead of
  // where it can be; the transport loads it anew where it was heard (once more if that load's
  // song is not known in time, or a deck coming back from the transposed player that does not
  // run) and says so. Nothing else is logged.
  const nudges = r.console.filter((line) => /^warn: The song (stood still at \d+\.\d\d s; it is loaded again|went to its end at once; it is loaded again|was not loaded again within 3 s; it is loaded once more) at \d+\.\d\d s\.$/.test(line)
    || /^warn: The song's deck did not run again within (1\.5|3\.0) s; it is loaded anew\.$/.test(line));
  assert.deepEqual(r.console.filter((line) => !nudges.includes(line)), [], 'nothing else is logged');
  if (nudges.length) console.log(`the touch run's song stood still ${nudges.length} times`);
  assert.deepEqual(r.afterThirteenth, { shown: '+12', enabled: true }, 'a step past +12 changes nothing and its button stays enabled');
  assert.ok(r.floatingAtPlay?.[0] > 44, `the speed part shows expanded once the song plays: ${r.floatingAtPlay}`);
  assert.deepEqual(r.collapsed, [44, 44], 'untouched, the speed part is a 44 px icon');
  assert.deepEqual(r.faster, { rate: '1.05x', indicator: '1.05x' });
  assert.ok(r.collapsedAfterMs >= 4500 && r.collapsedAfterMs < 10000, `it shrank again ${r.collapsedAfterMs} ms after its "+"`);
  assert.ok(existsSync(shot), 'the window was photographed with the touch layout');

  const ear = listen(touch.output, r.marks);
  // Each tone's median over the 100 ms windows that are not dropped whole by a busy sound
  // server (a dropout also breaks a longer window's phase, which a tone's measure would take
  // for a weaker tone). A stretch with under a third of its windows heard counts as silent.
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const tones = (from, to, hzs, skip = 0) => {
    const all = ear.windows(from, to, 100, (w) => w).slice(skip);
    const kept = all.filter((w) => w.some((x) => x !== 0));
    const silent = kept.length < all.length / 3;
    return Object.fromEntries([...hzs.map((hz) => [`at${hz}`, silent ? -Infinity : Number(median(kept.map((w) => toneDb(w, 48000, hz))).toFixed(1))]),
      ['heard', `${kept.length}/${all.length}`]]);
  };
  const heard = (from, to) => tones(from, to, [440, 880]);
  const plain = heard('plain', 'plainEnd');
  const octave = heard('octave', 'octaveEnd');
  const faster = heard('faster', 'fasterEnd');
  const text = () => `untransposed ${JSON.stringify(plain)}, +12 ${JSON.stringify(octave)}, +12 at 1.05x ${JSON.stringify(faster)} dB `
    + `(the hand-over took ${r.handOverMs} ms; the audio library at +12 ${JSON.stringify(r.atOctave)}, 3 s later ${JSON.stringify(r.atOctaveEnd)})`;
  console.log(`the touch layout in the real window: ${text()}`);
  assert.ok(plain.at440 > -30 && plain.at880 < plain.at440 - 25, `the song is heard at 440 Hz: ${text()}`);
  for (const [name, h] of [['+12', octave], ['+12 at 1.05x', faster]]) {
    assert.ok(h.at880 > -30 && h.at440 < h.at880 - 25, `at ${name} the song is heard an octave up: ${text()}`);
  }
  // How much of the way back to the deck is silent, in 50 ms windows: the song is at 880 Hz until
  // the tap, at 440 Hz after it (a stalled deck sends exact silence).
  const back = ear.windows('back', 'atZeroEnd', 50, (w) => Math.max(toneDb(w, 48000, 440), toneDb(w, 48000, 880)));
  const silentBackMs = back.filter((db) => !(db > -45)).length * 50;
  touchFade = { r, tones, silentBackMs };
});

// The crossfade into the folder's song, its deck started and stopped inside the tap: both
// heard half-way, the new one alone afterwards. The song back at 0 on its deck now and then
// stands still there; loaded anew where it stood, it is heard through the fade.
let touchFade;
test('the touch crossfade in the real window: both songs half-way, the new one alone after', () => {
  assert.ok(touchFade, 'the touch run ran');
  const { r, tones, silentBackMs } = touchFade;
  const halfWay = tones('fade', 'fadeEnd', [440, 1000], 30);
  const alone = tones('afterFade', 'afterFadeEnd', [440, 1000]);
  const atZero = tones('atZero', 'atZeroEnd', [440]);
  const fadeText = `silent ${silentBackMs} ms on the way back to the deck; back at 0 before it ${JSON.stringify(atZero)}, half-way ${JSON.stringify(halfWay)}, after ${JSON.stringify(alone)} dB `
    + `(the decks then ${JSON.stringify(r.afterFade)}; at 0 ${JSON.stringify(r.atZero)}, a second later ${JSON.stringify(r.atZeroEnd)}, `
    + `at the fade ${JSON.stringify(r.atFade)}; console: ${JSON.stringify(r.console)})`;
  console.log(`the touch crossfade in the real window: ${fadeText}`);
  assert.deepEqual(r.afterFade.decks.map((d) => d.paused), [true, false], fadeText);
  assert.ok(halfWay.at440 > -45 && halfWay.at1000 > -45, `both songs are heard half-way through the fade: ${fadeText}`);
  assert.ok(alone.at1000 > -30 && alone.at440 < alone.at1000 - 30, `after the fade the new song plays alone: ${fadeText}`);
});

// GTK draws the native message boxes and tooltips with system fonts: every script of the
// interface needs one installed, or Chinese and Hindi show boxes.
test('a system font covers each script of the interface', () => {
  for (const lang of ['zh', 'hi', 'ar', 'ru']) {
    assert.notEqual(execFileSync('fc-list', [`:lang=${lang}`, 'family'], { encoding: 'utf8' }).trim(), '', `no font for ${lang}`);
  }
});
