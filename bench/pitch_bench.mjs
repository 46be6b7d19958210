// Transposition figures: the page's engine (the emitted Signalsmith Stretch worklet, rendered
// offline in chromium under the program's own page policy) beside `rubberband` (Debian's
// rubberband-cli, default engine) on the same generated files, in the same run. Prints the
// pitch error, the energy outside the harmonic peaks, the level, speed with a shift, the
// CPU cost and the time from a transposition press to transposed sound. Nothing here fails on a figure.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchChromium } from '../ui/e2e/chromium.mjs';
import { startHarness } from '../tests/contract/harness_client.mjs';
import { clickSamples, clickWav, harmonicWav, wavFile } from '../ui/e2e/audioFiles.mjs';
import { cents, outsideDb, peakHz, readWav, rmsDb, soundEnd } from '../ui/e2e/audioAnalysis.mjs';
import { engineConfigText, renderTransposed } from '../ui/e2e/engineRender.mjs';

const RATE = 44100;
const hasRubberband = spawnSync('rubberband', ['--version'], { encoding: 'utf8' }).status === 0;
const tmp = mkdtempSync(join(tmpdir(), 'lyrova-pitch-'));
const fmt = (x, d = 2) => (Number.isFinite(x) ? x.toFixed(d) : String(x));
const col = (s, w) => String(s).padStart(w);

const h = await startHarness();
const profile = mkdtempSync(join(tmpdir(), 'lyrova-bench-'));
const context = await launchChromium(profile);
const page = context.pages()[0] ?? await context.newPage();
const violations = [];
page.on('console', (m) => { if (m.type() === 'error') violations.push(m.text()); });

const renderPage = (wav, semitones, rate, seconds, options) => renderTransposed(page, wav, semitones, rate, seconds, RATE, options);
const unguarded = { preEchoGuard: false };

let runs = 0;
function renderRubberband(wav, semitones, rate) {
  if (!hasRubberband) return null;
  const input = join(tmp, `in-${runs}.wav`), output = join(tmp, `out-${runs++}.wav`);
  writeFileSync(input, wav);
  const args = ['-q', '-p', String(semitones)];
  if (rate !== 1) args.push('-T', String(rate));
  const t0 = performance.now();
  const run = spawnSync('rubberband', [...args, input, output], { encoding: 'utf8' });
  const ms = performance.now() - t0;
  if (run.status !== 0) throw new Error(`rubberband failed: ${run.stderr}`);
  const { samples } = readWav(readFileSync(output));
  rmSync(input); rmSync(output);
  return { ms, samples };
}

const seg = (samples, from, to) => samples.subarray(Math.round(from * RATE), Math.round(to * RATE));

try {
  // The help book opens at a first start; the figures are taken without it.
  await page.addInitScript(() => localStorage.setItem('lyrova-show-help-on-startup', 'false'));
  await page.goto(`${h.base}/`);
  await page.waitForSelector('[data-layout="desktop"]');

  // 1. Pitch, artefacts and level on sines, every shift from -12 to +12.
  console.log(`\nTransposed sines, 4 s at 44.1 kHz; measured over 1.0-3.0 s. page = Signalsmith Stretch 1.3.2 ${engineConfigText}, rb = rubberband -p N`);
  console.log(`${'tone'.padEnd(7)}${col('shift', 6)}${col('page ¢', 10)}${col('rb ¢', 10)}${col('page out dB', 13)}${col('rb out dB', 11)}${col('page level', 12)}${col('rb level', 10)}`);
  const worst = { pageCents6: 0, pageCents12: 0, rbCents12: 0, outGap: -Infinity, pageLevel: 0, rbLevel: 0 };
  for (const hz of [110, 440, 1760]) {
    const wav = harmonicWav(4, hz);
    const inLevel = rmsDb(seg(readWav(wav).samples, 1, 3));
    for (let shift = -12; shift <= 12; shift++) {
      const target = hz * 2 ** (shift / 12);
      const p = seg((await renderPage(wav, shift, 1, 4)).samples, 1, 3);
      const rbOut = renderRubberband(wav, shift, 1);
      const r = rbOut ? seg(rbOut.samples, 1, 3) : null;
      const pc = cents(peakHz(p, RATE, target), target), po = outsideDb(p, RATE, target), pl = rmsDb(p) - inLevel;
      const rc = r ? cents(peakHz(r, RATE, target), target) : NaN, ro = r ? outsideDb(r, RATE, target) : NaN, rl = r ? rmsDb(r) - inLevel : NaN;
      if (Math.abs(shift) <= 6) worst.pageCents6 = Math.max(worst.pageCents6, Math.abs(pc));
      worst.pageCents12 = Math.max(worst.pageCents12, Math.abs(pc));
      if (r) worst.rbCents12 = Math.max(worst.rbCents12, Math.abs(rc));
      if (r && shift !== 0) worst.outGap = Math.max(worst.outGap, po - ro);
      worst.pageLevel = Math.max(worst.pageLevel, Math.abs(pl));
      if (r) worst.rbLevel = Math.max(worst.rbLevel, Math.abs(rl));
      console.log(`${`${hz} Hz`.padEnd(7)}${col(shift > 0 ? `+${shift}` : shift, 6)}${col(fmt(pc, 4), 10)}${col(fmt(rc, 4), 10)}${col(fmt(po, 1), 13)}${col(fmt(ro, 1), 11)}${col(fmt(pl, 2), 12)}${col(fmt(rl, 2), 10)}`);
    }
  }
  console.log(`worst pitch error: page ${fmt(worst.pageCents6, 4)} cents at -6..+6, ${fmt(worst.pageCents12, 4)} at -12..+12; rubberband ${fmt(worst.rbCents12, 4)}`);
  console.log(`energy outside the peaks, page minus rubberband: at most ${fmt(worst.outGap, 1)} dB (shifted sines; negative: the page is cleaner)`);
  console.log(`level change of a transposed sine: page at most ${fmt(worst.pageLevel, 2)} dB, rubberband ${fmt(worst.rbLevel, 2)} dB`);

  // 2. A tone with harmonics: energy outside the harmonic peaks.
  console.log('\nTone of 220 Hz with four harmonics, 4 s: energy outside the harmonic peaks (dB)');
  console.log(`${col('shift', 6)}${col('page', 9)}${col('rb', 9)}`);
  const rich = harmonicWav(4, 220, [0.2, 0.1, 0.06, 0.04, 0.03]);
  for (const shift of [-12, -6, -3, -1, 1, 3, 6, 12]) {
    const target = 220 * 2 ** (shift / 12);
    const p = seg((await renderPage(rich, shift, 1, 4)).samples, 1, 3);
    const r = renderRubberband(rich, shift, 1);
    console.log(`${col(shift > 0 ? `+${shift}` : shift, 6)}${col(fmt(outsideDb(p, RATE, target), 1), 9)}${col(r ? fmt(outsideDb(seg(r.samples, 1, 3), RATE, target), 1) : '-', 9)}`);
  }

  // 3. Speed with a shift: the tempo by where the sound ends, the pitch by the peak.
  console.log('\nSpeed with a shift, 440 Hz for 3 s: end of the sound (s) and pitch error (cents)');
  console.log(`${col('speed', 6)}${col('shift', 6)}${col('expected end', 14)}${col('page end', 10)}${col('rb end', 9)}${col('page ¢', 10)}${col('rb ¢', 10)}`);
  const three = harmonicWav(3, 440);
  for (const rate of [0.5, 0.75, 1.25, 1.5, 2]) {
    for (const shift of [3, -5]) {
      const target = 440 * 2 ** (shift / 12), end = 3 / rate;
      const p = (await renderPage(three, shift, rate, end + 1)).samples;
      const r = renderRubberband(three, shift, rate);
      const mid = (s) => seg(s, end * 0.25, end * 0.75);
      console.log(`${col(rate.toFixed(2), 6)}${col(shift > 0 ? `+${shift}` : shift, 6)}${col(fmt(end, 3), 14)}${col(fmt(soundEnd(p, RATE), 3), 10)}${col(r ? fmt(soundEnd(r.samples, RATE), 3) : '-', 9)}`
        + `${col(fmt(cents(peakHz(mid(p), RATE, target), target), 4), 10)}${col(r ? fmt(cents(peakHz(mid(r.samples), RATE, target), target), 4) : '-', 10)}`);
    }
  }

  // 4. Transients: the long analysis blocks smear a click; the energy before each click shows
  // how far. The output is held to the song's own level where it was quiet; unguarded shows
  // what the engine alone does.
  console.log('\nClicks at 120 BPM, +3: level before each click against the click itself (dB; lower is cleaner)');
  const clicks = clickWav(8, 120);
  const preEcho = (s, from, to) => {
    const vals = [];
    for (let t = 1; t < 7; t += 0.5) vals.push(rmsDb(seg(s, t - from, t - to)) - rmsDb(seg(s, t, t + 0.03)));
    return vals.reduce((a, b) => a + b, 0) / vals.length;
  };
  const pc = (await renderPage(clicks, 3, 1, 8)).samples;
  const pu = (await renderPage(clicks, 3, 1, 8, unguarded)).samples;
  const rc = renderRubberband(clicks, 3, 1);
  for (const [from, to] of [[0.06, 0.01], [0.2, 0.1], [0.01, 0]]) {
    console.log(`  ${from * 1000}-${to * 1000} ms before: page ${fmt(preEcho(pc, from, to), 1)} (unguarded ${fmt(preEcho(pu, from, to), 1)})    rubberband ${rc ? fmt(preEcho(rc.samples, from, to), 1) : '-'}`);
  }
  // The same clicks under a quiet chord (two tones 26 dB below the click's peak): there the
  // chord's own level bounds how much of the smear can be cut.
  const mixed = clickSamples(8, 120, RATE).map((x, i) => x + 0.03 * (Math.sin((2 * Math.PI * 196 * i) / RATE) + Math.sin((2 * Math.PI * 247 * i) / RATE)));
  const mixedWav = wavFile(mixed, RATE);
  const mc = (await renderPage(mixedWav, 3, 1, 8)).samples;
  const mu = (await renderPage(mixedWav, 3, 1, 8, unguarded)).samples;
  const mr = renderRubberband(mixedWav, 3, 1);
  console.log(`  under a chord, 10-60 ms before: page ${fmt(preEcho(mc, 0.06, 0.01), 1)} (unguarded ${fmt(preEcho(mu, 0.06, 0.01), 1)})    rubberband ${mr ? fmt(preEcho(mr.samples, 0.06, 0.01), 1) : '-'}`);

  // The page's engine fades in after a start or a seek; rubberband's file starts at full level.
  const startTone = (await renderPage(harmonicWav(3, 440), 3, 1, 2)).samples;
  const steady = rmsDb(seg(startTone, 1, 1.5));
  let rise = 0;
  while (rise < 1 && rmsDb(seg(startTone, rise, rise + 0.01)) < steady - 1) rise += 0.01;
  console.log(`\nStart of the transposed sound, scheduled at once: within 1 dB of its level after ${fmt(rise * 1000, 0)} ms (page)`);

  // 5. CPU cost per second of audio: 20 s of the harmonic tone up 3 semitones.
  const long = harmonicWav(20, 220, [0.2, 0.1, 0.06, 0.04, 0.03]);
  const pageRuns = [];
  const unguardedRuns = [];
  for (let i = 0; i < 3; i++) {
    pageRuns.push((await renderPage(long, 3, 1, 20)).ms);
    unguardedRuns.push((await renderPage(long, 3, 1, 20, unguarded)).ms);
  }
  const rbRuns = hasRubberband ? [0, 1, 2].map(() => renderRubberband(long, 3, 1).ms) : [];
  const best = (a) => (a.length ? Math.min(...a) / 20 : NaN);
  console.log('\nCPU cost per second of audio (20 s mono tone, +3; best of 3; page: offline rendering on the audio thread, rb: whole process)');
  console.log(`  page ${fmt(best(pageRuns), 1)} ms (unguarded ${fmt(best(unguardedRuns), 1)} ms)    rubberband ${fmt(best(rbRuns), 1)} ms`);

  // 6. From the press to transposed sound, in the program, for a 5-minute song.
  const dir = join(h.home, 'Songs', 'Set');
  mkdirSync(dir, { recursive: true });
  const songFile = join(dir, 'Long.wav');
  const songBytes = harmonicWav(300, 220, [0.2, 0.1, 0.06]);
  writeFileSync(songFile, songBytes);
  await page.waitForSelector('[data-layout="desktop"]');
  await page.locator('.main-panel').focus();
  await page.keyboard.press('2');
  // The songs root is chosen in its dialog, as a user does (the mirror written at the first
  // start would win over a root put into local storage by hand).
  await h.harness('/__harness__/dialog-answers', { method: 'POST', body: JSON.stringify([join(h.home, 'Songs')]) });
  await page.click('.folder-select-btn');
  await page.waitForSelector(`[data-path="${dir}"]`);
  await page.locator('.main-panel').focus();
  await page.keyboard.press('ArrowRight');
  await page.waitForSelector(`[data-path="${songFile}"]`);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.querySelectorAll('audio')[0]?.currentTime > 0.2);
  // The deck sounds on after the transposed player is ready until the player sounds (a start lead later), and pauses then.
  const press = () => page.evaluate(() => new Promise((resolve) => {
    const deck = document.querySelectorAll('audio')[0];
    const t0 = performance.now();
    deck.addEventListener('pause', () => resolve(performance.now() - t0), { once: true });
    document.querySelectorAll('.transpose-btn')[1].click();
  }));
  const first = await press();
  await page.click('.transpose-btn >> nth=0');
  await page.waitForFunction(() => !document.querySelectorAll('audio')[0].paused);
  const second = await press();
  let rbWhole = NaN;
  if (hasRubberband) rbWhole = renderRubberband(songBytes, 1, 1).ms;
  console.log('\nFrom the transposition press to transposed sound (the deck plays until then), 5-minute song (26 MB WAV), including the 0.35 s start lead');
  console.log(`  page, first transposition (decoding):   ${fmt(first, 0).padStart(6)} ms`);
  console.log(`  page, next transposition (kept audio):  ${fmt(second, 0).padStart(6)} ms`);
  console.log(`  rubberband, the whole file:             ${fmt(rbWhole, 0).padStart(6)} ms`);
  // The harness has no mirror folder: its sync complaints are expected.
  const unexpected = violations.filter((v) => !/status of 400|sync failed/.test(v));
  if (unexpected.length) console.log(`page errors: ${unexpected.join(' | ')}`);
} finally {
  await context.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(tmp, { recursive: true, force: true });
  h.stop();
}
