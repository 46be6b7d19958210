// Checks the real window from inside its page and writes what it found into the
// home folder; the runner reads that file once the program has closed itself.
import { contractCases } from '/assets/contract.mjs';

const host = window.__LYROVA__;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const result = { early: window.__early, contract: [] };
const violations = [];
document.addEventListener('securitypolicyviolation', (e) => violations.push(`${e.violatedDirective} ${e.blockedURI}`));
const step = (name) => { document.getElementById('status').textContent = name; };

function wav(seconds) {
  const rate = 44100, count = Math.round(rate * seconds);
  const view = new DataView(new ArrayBuffer(44 + count * 2));
  const text = (at, s) => [...s].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
  text(0, 'RIFF'); view.setUint32(4, 36 + count * 2, true); text(8, 'WAVE'); text(12, 'fmt ');
  view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, 1, true);
  view.setUint32(24, rate, true); view.setUint32(28, rate * 2, true); view.setUint16(32, 2, true);
  view.setUint16(34, 16, true); text(36, 'data'); view.setUint32(40, count * 2, true);
  for (let i = 0; i < count; i++) view.setInt16(44 + i * 2, Math.sin((2 * Math.PI * 440 * i) / rate) * 12000, true);
  return view.buffer;
}

async function main() {
  // With the OS type forced to android the window runs the program's own touch page instead.
  if (window.__early.osType === 'android') {
    location.replace('/tests/window/touch.html');
    return;
  }
  step('home');
  const home = await host.invoke('plugin:path|resolve_directory', { directory: 21 });
  // The stall probe's runner asks for a song played for minutes instead of the checks.
  if (await host.invoke('plugin:fs|exists', { path: `${home}/stall-probe.json` })) {
    const { runStallProbe } = await import('/assets/stall-probe.js');
    return runStallProbe(home);
  }
  const runs = Number(localStorage.getItem('lyrova-window-test-runs') || '0') + 1;
  localStorage.setItem('lyrova-window-test-runs', String(runs));
  result.runs = runs;
  // The restart only has to find what the first run kept, and close cleanly.
  if (runs > 1) return finish(home);

  step('audio context');
  // No user gesture anywhere: both must start by themselves.
  const context = new AudioContext();
  if (context.state !== 'running') {
    await Promise.race([new Promise((r) => context.addEventListener('statechange', r)), sleep(5000)]);
  }
  result.audioContext = context.state;
  step('audio element');
  const audio = new Audio(URL.createObjectURL(new Blob([wav(0.6)], { type: 'audio/wav' })));
  result.audioPlayed = await new Promise((resolve) => {
    audio.addEventListener('ended', () => resolve(true));
    audio.addEventListener('error', () => resolve(`error ${audio.error && audio.error.code}`));
    audio.play().catch((e) => resolve(`play refused: ${e}`));
    setTimeout(() => resolve(`stuck at ${audio.currentTime}`), 10000);
  });

  step('audio graph');
  // The same route the decks take: a media element through three filters to the output.
  const graphAudio = new Audio(URL.createObjectURL(new Blob([wav(0.6)], { type: 'audio/wav' })));
  const source = context.createMediaElementSource(graphAudio);
  const filters = [['lowshelf', 250], ['peaking', 2500], ['highshelf', 4500]].map(([type, frequency]) => {
    const f = context.createBiquadFilter();
    f.type = type;
    f.frequency.value = frequency;
    return f;
  });
  source.connect(filters[0]); filters[0].connect(filters[1]); filters[1].connect(filters[2]); filters[2].connect(context.destination);
  result.graphPlayed = await new Promise((resolve) => {
    graphAudio.addEventListener('ended', () => resolve(true));
    graphAudio.addEventListener('error', () => resolve(`error ${graphAudio.error && graphAudio.error.code}`));
    graphAudio.play().catch((e) => resolve(`play refused: ${e}`));
    setTimeout(() => resolve(`stuck at ${graphAudio.currentTime}`), 10000);
  });

  step('transport');
  // The runner put the generated MP3 files into the home folder.
  try {
    const { checkTransport } = await import('/assets/transport-check.js');
    result.transport = await checkTransport({ cbr: `${home}/song-cbr.mp3`, vbr: `${home}/song-vbr.mp3`, seconds: 12 });
  } catch (e) {
    result.transport = { failed: String((e && e.message) || e) };
  }

  step('sound');
  // What a listener hears: the runner records the output and measures it between the marks
  // (on the first run; the restart only checks what was kept).
  if (runs === 1) try {
    const { checkSound } = await import('/assets/sound-check.js');
    result.sound = await checkSound({ low: `${home}/low.wav`, high: `${home}/high.wav`, flac: `${home}/long.flac`,
      longMp3: `${home}/long.mp3`, longWav: `${home}/long.wav`,
      short: { ogg: `${home}/short.ogg`, m4a: `${home}/short.m4a`, aac: `${home}/short.aac` }, pads: [0, 1, 2, 3, 4].map((i) => `${home}/pad${i}.wav`) });
  } catch (e) {
    result.sound = { failed: String((e && e.message) || e) };
  }

  step('extra sounds');
  try {
    const { checkExtraSound } = await import('/assets/extra-sound-check.js');
    result.extraSound = await checkExtraSound(`${home}/sound.wav`);
  } catch (e) {
    result.extraSound = { failed: String((e && e.message) || e) };
  }
  step('editor');
  try {
    const { checkEditor } = await import('/assets/transport-check.js');
    result.editor = checkEditor();
  } catch (e) {
    result.editor = { failed: String((e && e.message) || e) };
  }
  step('transposition');
  try {
    const { runTransposeCheck } = await import('/assets/transpose-check.js');
    result.transposition = await runTransposeCheck();
  } catch (e) {
    result.transposition = `error: ${(e && e.message) || e}`;
  }
  result.policyViolations = violations;

  for (const [name, run] of contractCases({ invoke: host.invoke, home, label: 'window' })) {
    step(name);
    try { await run(); result.contract.push([name, 'ok']); } catch (e) { result.contract.push([name, String((e && e.message) || e)]); }
  }

  step('window');
  result.maximizedAtStart = await host.invoke('plugin:window|is_maximized', { label: 'main' });
  await host.invoke('plugin:window|internal_toggle_maximize');
  await sleep(1500);
  result.maximizedAfterToggle = await host.invoke('plugin:window|is_maximized', { label: 'main' });
  result.restoredSize = [window.outerWidth, window.outerHeight];
  await finish(home);
}

async function finish(home) {
  const bytes = new TextEncoder().encode(JSON.stringify(result));
  await host.invoke('plugin:fs|write_text_file', bytes, {
    headers: { path: encodeURIComponent(`${home}/window-result.json`), options: '{}' },
  });
  document.getElementById('status').textContent = 'done';
  await sleep(1500);  // the runner looks at the restored window meanwhile
  await host.invoke('plugin:window|close', { label: 'main' });
}

main().catch(async (e) => {
  document.getElementById('status').textContent = `failed: ${e}`;
});
