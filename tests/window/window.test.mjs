// The real window under Xvfb with a window manager: it opens maximised without a
// frame, its page checks the bridge, audio and the channel from inside, local
// storage survives a restart, closing ends with 0 and no display ends with 101.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';

import { clickWav } from '../../ui/e2e/audioFiles.mjs';

const exe = resolve(process.env.LYROVA_WINDOW_CHECK || 'build/lyrova-window-check');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let display, xvfb, wm;
const home = mkdtempSync(join(tmpdir(), 'lyrova-window-home-'));

before(async () => {
  xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'pipe', 'ignore'] });
  display = await new Promise((ok, fail) => {
    xvfb.stdout.once('data', (d) => ok(`:${String(d).trim()}`));
    xvfb.once('exit', (c) => fail(new Error(`Xvfb exited ${c}`)));
  });
  wm = spawn('openbox', [], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  // Twelve seconds of beats as MP3 at a constant and at a variable bit rate (without the
  // length header, as many files in the wild come), for the page's transport check.
  const wav = join(home, 'song.wav');
  writeFileSync(wav, clickWav(12, 100));
  // Three seconds of beats for the extra-sound check.
  writeFileSync(join(home, 'sound.wav'), clickWav(3, 120));
  execFileSync('lame', ['--quiet', '-b', '128', wav, join(home, 'song-cbr.mp3')]);
  execFileSync('lame', ['--quiet', '-V', '4', '-t', wav, join(home, 'song-vbr.mp3')]);
  // The window manager is ready once it announces itself on the root window.
  for (let i = 0; i < 600 && !/window id/.test(x('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'])); i++) await sleep(100);
});

after(() => {
  wm?.kill();
  xvfb?.kill();
  rmSync(home, { recursive: true, force: true });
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

function windowEnv() {
  return { ...process.env, DISPLAY: display, HOME: home, GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX', LANG: 'tr_TR.UTF-8' };
}

async function runChecks() {
  const { child, done } = run(windowEnv());
  let id = '';
  for (let i = 0; i < 600 && !id; i++) { await sleep(100); id = x('xdotool', ['search', '--name', '^lyrovane$']).split('\n')[0]; }
  assert.ok(id, 'the window appears');
  // The window manager may take a moment to apply the state it was mapped with.
  let state = '';
  for (let i = 0; i < 30 && !/MAXIMIZED_HORZ/.test(state); i++) { state = x('xprop', ['-id', id, '_NET_WM_STATE']); if (!/MAXIMIZED_HORZ/.test(state)) await sleep(100); }
  const atStart = { state, motif: x('xprop', ['-id', id, '_MOTIF_WM_HINTS']) };
  // A bound for a hung window only; a busy machine may need minutes.
  const timer = setTimeout(() => child.kill('SIGKILL'), 300000);
  const { code, stderr } = await done;
  clearTimeout(timer);
  return { code, stderr, atStart, result: JSON.parse(readFileSync(join(home, 'window-result.json'), 'utf8')) };
}

test('no display ends the program with exit code 101', async () => {
  const env = { ...process.env, HOME: home };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const { code, stderr } = await run(env).done;
  assert.equal(code, 101);
  assert.match(stderr, /cannot open a display/);
});

test('the window and its page, then a restart with the same home', async () => {
  const first = await runChecks();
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
  assert.ok(Math.abs(t.backOnDeckAt - t.backFrom) < 0.5, `back at 0 the deck went on at ${t.backOnDeckAt} s, not ${t.backFrom} s`);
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
  assert.equal(typeof tr.realTime, 'object', `real-time transposition: ${tr.realTime}`);
  assert.ok(tr.realTime.lowest >= 2 - 1e-6, `the song went back to ${tr.realTime.lowest} s after starting at 2 s`);
  assert.ok(tr.realTime.advanced >= 3, 'the song clock ran');
  // About one song second per second (the audio clock advances in the sink's chunks).
  const pace = tr.realTime.advanced / tr.realTime.wallSeconds;
  assert.ok(pace > 0.8 && pace < 1.25, `the song clock ran ${pace} song seconds per second: ${JSON.stringify(tr.realTime)}`);
  assert.ok(Math.abs(tr.realTime.songAtEnd - 2 - tr.realTime.advanced) < 0.2,
    `the player follows the transport: the song was heard at ${tr.realTime.songAtEnd} s with the transport at ${2 + tr.realTime.advanced} s`);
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
