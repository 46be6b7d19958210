// Measuring rendered tones: the peak frequency (to far under a cent), the energy outside
// the harmonic peaks, the level and where the sound ends. Shared by the transposition
// benchmark and the end-to-end checks of a transposed tone.

// First channel of a PCM 16/24/32-bit or float WAV, as floats.
export function readWav(buf) {
  let p = 12, fmt = null;
  while (p + 8 <= buf.length) {
    const id = buf.toString('ascii', p, p + 4);
    const size = buf.readUInt32LE(p + 4);
    if (id === 'fmt ') {
      let format = buf.readUInt16LE(p + 8);
      if (format === 0xfffe) format = buf.readUInt16LE(p + 8 + 24);
      fmt = { format, channels: buf.readUInt16LE(p + 10), rate: buf.readUInt32LE(p + 12), bits: buf.readUInt16LE(p + 22) };
    } else if (id === 'data' && fmt) {
      const bytes = fmt.bits / 8;
      const frames = Math.floor(Math.min(size, buf.length - p - 8) / (bytes * fmt.channels));
      const out = new Float32Array(frames);
      for (let i = 0; i < frames; i++) {
        const at = p + 8 + i * bytes * fmt.channels;
        if (fmt.format === 3) out[i] = bytes === 4 ? buf.readFloatLE(at) : buf.readDoubleLE(at);
        else if (bytes === 2) out[i] = buf.readInt16LE(at) / 32768;
        else if (bytes === 3) out[i] = buf.readIntLE(at, 3) / 8388608;
        else out[i] = buf.readInt32LE(at) / 2147483648;
      }
      return { samples: out, rate: fmt.rate };
    }
    p += 8 + size + (size & 1);
  }
  throw new Error('not a WAV file');
}

function blackmanHarris(n) {
  const w = new Float64Array(n);
  for (let i = 0; i < n; i++) {
    const x = (2 * Math.PI * i) / (n - 1);
    w[i] = 0.35875 - 0.48829 * Math.cos(x) + 0.14128 * Math.cos(2 * x) - 0.01168 * Math.cos(3 * x);
  }
  return w;
}

function fft(re, im) {
  const n = re.length;
  for (let i = 1, j = 0; i < n; i++) {
    let bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) { [re[i], re[j]] = [re[j], re[i]]; [im[i], im[j]] = [im[j], im[i]]; }
  }
  for (let len = 2; len <= n; len <<= 1) {
    const a = (-2 * Math.PI) / len, half = len / 2;
    for (let k = 0; k < half; k++) {
      const c = Math.cos(a * k), s = Math.sin(a * k);
      for (let i = k; i < n; i += len) {
        const xr = re[i + half] * c - im[i + half] * s;
        const xi = re[i + half] * s + im[i + half] * c;
        re[i + half] = re[i] - xr; im[i + half] = im[i] - xi;
        re[i] += xr; im[i] += xi;
      }
    }
  }
}

// Windowed power spectrum of `seg` zero-padded to `size` points.
function powerSpectrum(seg, size) {
  const w = blackmanHarris(seg.length);
  const re = new Float64Array(size), im = new Float64Array(size);
  for (let i = 0; i < seg.length; i++) re[i] = seg[i] * w[i];
  fft(re, im);
  const p = new Float64Array(size / 2);
  for (let k = 0; k < size / 2; k++) p[k] = re[k] * re[k] + im[k] * im[k];
  return p;
}

// |windowed DTFT| at hz.
function magnitudeAt(seg, w, hz, rate) {
  const d = (2 * Math.PI * hz) / rate;
  const cd = Math.cos(d), sd = Math.sin(d);
  let c = 1, s = 0, re = 0, im = 0;
  for (let i = 0; i < seg.length; i++) {
    const x = seg[i] * w[i];
    re += x * c; im -= x * s;
    const nc = c * cd - s * sd; s = s * cd + c * sd; c = nc;
  }
  return Math.hypot(re, im);
}

/** The strongest frequency within ±10 % of `near`, refined far below a cent. */
export function peakHz(seg, rate, near) {
  const size = 1 << Math.ceil(Math.log2(seg.length * 4));
  const p = powerSpectrum(seg, size);
  const lo = Math.floor((near * 0.9 * size) / rate), hi = Math.ceil((near * 1.1 * size) / rate);
  let best = lo;
  for (let k = lo; k <= hi; k++) if (p[k] > p[best]) best = k;
  const w = blackmanHarris(seg.length);
  let a = ((best - 1) * rate) / size, b = ((best + 1) * rate) / size;
  const g = (Math.sqrt(5) - 1) / 2;
  let x1 = b - g * (b - a), x2 = a + g * (b - a);
  let f1 = magnitudeAt(seg, w, x1, rate), f2 = magnitudeAt(seg, w, x2, rate);
  while (b - a > near * 1e-7) {
    if (f1 > f2) { b = x2; x2 = x1; f2 = f1; x1 = b - g * (b - a); f1 = magnitudeAt(seg, w, x1, rate); }
    else { a = x1; x1 = x2; f1 = f2; x2 = a + g * (b - a); f2 = magnitudeAt(seg, w, x2, rate); }
  }
  return (a + b) / 2;
}

export const cents = (hz, ref) => 1200 * Math.log2(hz / ref);

/** Energy farther than 6 Hz from every multiple of `hz`, relative to all energy above 20 Hz, in dB. */
export function outsideDb(seg, rate, hz) {
  const size = 1 << Math.ceil(Math.log2(seg.length));
  const p = powerSpectrum(seg, size);
  const binHz = rate / size;
  let total = 0, outside = 0;
  for (let k = Math.ceil(20 / binHz); k < p.length; k++) {
    const f = k * binHz;
    const h = Math.max(1, Math.round(f / hz));
    total += p[k];
    if (Math.abs(f - h * hz) > 6) outside += p[k];
  }
  return 10 * Math.log10(outside / total);
}

export function rmsDb(seg) {
  let s = 0;
  for (let i = 0; i < seg.length; i++) s += seg[i] * seg[i];
  return 10 * Math.log10(s / seg.length);
}

/** Seconds from the start to the end of the last 10 ms window within 20 dB of the loudest. */
export function soundEnd(samples, rate) {
  const win = Math.round(rate * 0.01);
  const levels = [];
  for (let i = 0; i + win <= samples.length; i += win) levels.push(rmsDb(samples.subarray(i, i + win)));
  const top = Math.max(...levels);
  let last = levels.length - 1;
  while (last > 0 && !(levels[last] > top - 20)) last--;
  return ((last + 1) * win) / rate;
}

// The level in dB (full scale RMS) of one frequency in a segment: a windowed single-bin DFT,
// so two tones far enough apart are measured apart.
export function toneDb(seg, rate, hz) {
  const n = seg.length;
  let re = 0, im = 0, wsum = 0;
  for (let i = 0; i < n; i++) {
    const w = 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / (n - 1));
    const ph = (2 * Math.PI * hz * i) / rate;
    re += seg[i] * w * Math.cos(ph);
    im -= seg[i] * w * Math.sin(ph);
    wsum += w;
  }
  const amplitude = (2 * Math.hypot(re, im)) / wsum;
  return 20 * Math.log10(amplitude / Math.SQRT2 + 1e-12);
}

// The loudest tenth of a second of one frequency, in steps of half that: a sound that comes late
// on a busy machine is still measured at its level.
export function loudestToneDb(seg, rate, hz) {
  const win = Math.round(rate / 10), step = win >> 1;
  let most = -Infinity;
  for (let i = 0; i + win <= seg.length; i += step) most = Math.max(most, toneDb(seg.subarray(i, i + win), rate, hz));
  return most;
}
