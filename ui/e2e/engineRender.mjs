// Renders a WAV through the transposition engine the page ships (its emitted asset, with the
// settings the program gives it), offline in the page, so its policy applies too.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const ui = join(dirname(fileURLToPath(import.meta.url)), '..');
export const engineAsset = readdirSync(join(ui, '../dist/assets')).find((f) => /^SignalsmithStretch-.*\.mjs$/.test(f));
export const engineConfigText = /ENGINE_CONFIG = (\{[^}]*\})/.exec(readFileSync(join(ui, 'playback/audioEngine.ts'), 'utf8'))[1];
const engineConfig = JSON.parse(engineConfigText.replace(/(\w+):/g, '"$1":'));

/** The engine's output for `wav` shifted by `semitones` at speed `rate`: samples and rendering time. */
export async function renderTransposed(page, wav, semitones, rate, seconds, sampleRate = 44100) {
  if (!engineAsset) throw new Error('dist/assets holds no transposition engine: build the page first');
  const r = await page.evaluate(async ({ b64, semitones, rate, seconds, url, sr, config }) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const ctx = new OfflineAudioContext(1, Math.ceil(sr * seconds), sr);
    const buf = await ctx.decodeAudioData(bytes.buffer);
    const create = (await import(url)).default;
    create.moduleUrl = url;
    const node = await create(ctx, { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1] });
    await node.configure(config);
    node.connect(ctx.destination);
    await node.addBuffers([buf.getChannelData(0).slice()]);
    await node.schedule({ output: 0, input: 0, rate, semitones, active: true });
    const t0 = performance.now();
    const out = await ctx.startRendering();
    const ms = performance.now() - t0;
    const f = out.getChannelData(0);
    const u8 = new Uint8Array(f.buffer, f.byteOffset, f.byteLength);
    let s = '';
    for (let i = 0; i < u8.length; i += 0x8000) s += String.fromCharCode(...u8.subarray(i, i + 0x8000));
    return { ms, b64: btoa(s) };
  }, { b64: wav.toString('base64'), semitones, rate, seconds, url: `/assets/${engineAsset}`, sr: sampleRate, config: engineConfig });
  const raw = Buffer.from(r.b64, 'base64');
  return { ms: r.ms, samples: new Float32Array(raw.buffer, raw.byteOffset, raw.byteLength / 4) };
}
