// What the page sends to its audio outputs, measured inside the page: every connection to a
// context's destination passes through one analyser per context first. Installed before the
// page's own scripts; `toneLevels` then gives each tone's level in dB over the last 0.3 s.
export async function tapOutput(page) {
  await page.addInitScript(() => {
    const connect = AudioNode.prototype.connect;
    const taps = new Map();
    const tapOf = (context) => {
      let tap = taps.get(context);
      if (!tap) {
        tap = context.createAnalyser();
        tap.fftSize = 16384;
        connect.call(tap, context.destination);
        taps.set(context, tap);
      }
      return tap;
    };
    AudioNode.prototype.connect = function (target, ...rest) {
      // Only what is heard: offline rendering (analysis) has a destination too.
      if (target instanceof AudioDestinationNode && target.context instanceof AudioContext) return connect.call(this, tapOf(target.context), ...rest);
      return connect.call(this, target, ...rest);
    };
    // Summed over every context: the level of each frequency, windowed single-bin DFT.
    window.__toneLevels = (frequencies) => frequencies.map((hz) => {
      let power = 0;
      for (const tap of taps.values()) {
        if (tap.context.state !== 'running') continue;
        const rate = tap.context.sampleRate;
        const n = Math.min(tap.fftSize, Math.round(rate * 0.3));
        const data = new Float32Array(tap.fftSize);
        tap.getFloatTimeDomainData(data);
        const seg = data.subarray(data.length - n);
        let re = 0, im = 0, wsum = 0;
        for (let i = 0; i < n; i++) {
          const w = 0.5 - 0.5 * Math.cos((2 * Math.PI * i) / (n - 1));
          re += seg[i] * w * Math.cos((2 * Math.PI * hz * i) / rate);
          im -= seg[i] * w * Math.sin((2 * Math.PI * hz * i) / rate);
          wsum += w;
        }
        const amplitude = (2 * Math.hypot(re, im)) / wsum;
        power += (amplitude * amplitude) / 2;
      }
      return 10 * Math.log10(power + 1e-24);
    });
  });
}

export const toneLevels = (page, frequencies) => page.evaluate((f) => window.__toneLevels(f), frequencies);
