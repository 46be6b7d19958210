// Renders a WAV through the transposition engine the page ships (its worker and engine assets,
// with the settings the program gives it), in the page, so its policy applies too.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ui = join(dirname(fileURLToPath(import.meta.url)), '..');
export const engineAsset = readdirSync(join(ui, '../dist/assets')).find((f) => /^SignalsmithStretch-.*\.mjs$/.test(f));
const workerAsset = readdirSync(join(ui, '../dist/assets')).find((f) => /^stretchWorker-.*\.js$/.test(f));
export const engineConfigText = /ENGINE_CONFIG(?:: \w+)? = (\{[^}]*\})/.exec(readFileSync(join(ui, 'playback/audioEngine.ts'), 'utf8'))[1];
const engineConfig = JSON.parse(engineConfigText.replace(/(\w+):/g, '"$1":'));

/** The engine's output for `wav` shifted by `semitones` at speed `rate`, through the page's
 *  own pitch engine worker: samples and rendering time. */
export async function renderTransposed(page, wav, semitones, rate, seconds, sampleRate = 44100, { preEchoGuard = true } = {}) {
  if (!engineAsset || !workerAsset) throw new Error('dist/assets holds no transposition engine: build the page first');
  const r = await page.evaluate(async ({ b64, semitones, rate, seconds, url, workerUrl, sr, config, preEchoGuard }) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const ctx = new OfflineAudioContext(1, 1, sr);
    const buf = await ctx.decodeAudioData(bytes.buffer);
    const worker = new Worker(workerUrl, { type: 'module' });
    const answer = new Promise((resolve, reject) => {
      worker.onmessage = (e) => (e.data.type === 'rendered' ? resolve(e.data) : reject(new Error(e.data.message)));
      worker.onerror = (e) => reject(new Error(e.message));
    });
    worker.postMessage({ type: 'render', id: 1, moduleUrl: new URL(url, location.href).href, sampleRate: sr, config,
      song: [buf.getChannelData(0).slice()], rate, semitones, seconds, preEchoGuard });
    const { samples, ms } = await answer;
    worker.terminate();
    const f = samples[0];
    const u8 = new Uint8Array(f.buffer, f.byteOffset, f.byteLength);
    let s = '';
    for (let i = 0; i < u8.length; i += 0x8000) s += String.fromCharCode(...u8.subarray(i, i + 0x8000));
    return { ms, b64: btoa(s) };
  }, { b64: wav.toString('base64'), semitones, rate, seconds, url: `/assets/${engineAsset}`, workerUrl: `/assets/${workerAsset}`, sr: sampleRate, config: engineConfig, preEchoGuard });
  const raw = Buffer.from(r.b64, 'base64');
  return { ms: r.ms, samples: new Float32Array(raw.buffer, raw.byteOffset, raw.byteLength / 4) };
}
