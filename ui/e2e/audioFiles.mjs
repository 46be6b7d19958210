// Generated test audio: 16-bit mono WAV files, a steady tone or a click on every beat.
export function wavFile(samples, rate) {
  const n = samples.length;
  const b = Buffer.alloc(44 + n * 2);
  b.write('RIFF', 0); b.writeUInt32LE(36 + n * 2, 4); b.write('WAVE', 8); b.write('fmt ', 12);
  b.writeUInt32LE(16, 16); b.writeUInt16LE(1, 20); b.writeUInt16LE(1, 22); b.writeUInt32LE(rate, 24);
  b.writeUInt32LE(rate * 2, 28); b.writeUInt16LE(2, 32); b.writeUInt16LE(16, 34); b.write('data', 36); b.writeUInt32LE(n * 2, 40);
  for (let i = 0; i < n; i++) b.writeInt16LE(Math.round(Math.max(-1, Math.min(1, samples[i])) * 32767), 44 + i * 2);
  return b;
}

// A tone of `hz` with the given harmonic amplitudes (the first is the fundamental's).
export function harmonicWav(seconds, hz, amplitudes = [0.25], rate = 44100) {
  const s = new Float32Array(Math.round(seconds * rate));
  for (let i = 0; i < s.length; i++) {
    let x = 0;
    for (let k = 0; k < amplitudes.length; k++) x += amplitudes[k] * Math.sin((2 * Math.PI * hz * (k + 1) * i) / rate);
    s[i] = x;
  }
  return wavFile(s, rate);
}

export function toneWav(seconds, rate = 44100, hz = 220) {
  const s = new Float32Array(Math.round(seconds * rate));
  for (let i = 0; i < s.length; i++) s[i] = Math.sin((2 * Math.PI * hz * i) / rate) * 0.25;
  return wavFile(s, rate);
}

// Short 125 Hz bursts on every beat (a kick drum of 60 ms), where tempo detectors listen.
export function clickSamples(seconds, bpm, rate = 44100) {
  const s = new Float32Array(Math.round(seconds * rate));
  const beat = Math.round((60 / bpm) * rate);
  for (let i = 0; i < s.length; i++) {
    const k = i % beat;
    s[i] = k < rate * 0.06 ? Math.sin((2 * Math.PI * 125 * k) / rate) * Math.exp(-k / (rate * 0.015)) * 0.6 : 0;
  }
  return s;
}

export const clickWav = (seconds, bpm, rate = 44100) => wavFile(clickSamples(seconds, bpm, rate), rate);

// A steady tone (sine) or white noise at a given peak level; amplitude 0 gives silence. Noise
// comes from a fixed seed, so every run has the same files.
export function levelWav(seconds, { kind = 'tone', amplitude = 0.25, hz = 440, rate = 44100, seed = 1 } = {}) {
  const s = new Float32Array(Math.round(seconds * rate));
  let x = seed >>> 0;
  for (let i = 0; i < s.length; i++) {
    if (kind === 'noise') {
      x = (Math.imul(x, 1664525) + 1013904223) >>> 0;
      s[i] = ((x / 2 ** 32) * 2 - 1) * amplitude;
    } else {
      s[i] = Math.sin((2 * Math.PI * hz * i) / rate) * amplitude;
    }
  }
  return wavFile(s, rate);
}

// The samples of a 16-bit mono WAV made here, as the decoder gives them (-1..1).
export function wavSamples(buffer) {
  const n = (buffer.length - 44) / 2;
  const out = new Float32Array(n);
  for (let i = 0; i < n; i++) out[i] = buffer.readInt16LE(44 + i * 2) / 32768;
  return out;
}
