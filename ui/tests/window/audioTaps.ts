// Every audio context and worklet node the page makes, with a level meter on what each context
// sends to its output: a silent recording then tells whether the graph was silent (nothing
// reached the output) or the way out of the page lost it. Imported before any page module.
interface Tapped { context: AudioContext; meter: AnalyserNode | null }
const tapped: Tapped[] = [];
const worklets: { node: AudioWorkletNode & { inputTime?: number }; context: BaseAudioContext; made: number }[] = [];

const Context = window.AudioContext;
window.AudioContext = class extends Context {
  constructor(options?: AudioContextOptions) {
    super(options);
    tapped.push({ context: this, meter: null });
  }
};
const Worklet = window.AudioWorkletNode;
window.AudioWorkletNode = class extends Worklet {
  constructor(context: BaseAudioContext, name: string, options?: AudioWorkletNodeOptions) {
    super(context, name, options);
    worklets.push({ node: this, context, made: performance.now() });
  }
};

// A context made before this module ran is found by its first connection to its output.
const meterOf = (context: BaseAudioContext): AnalyserNode | null => {
  if (!(context instanceof Context)) return null;
  let entry = tapped.find((t) => t.context === context);
  if (!entry) tapped.push((entry = { context, meter: null }));
  if (!entry.meter) {
    entry.meter = context.createAnalyser();
    entry.meter.fftSize = 4096;
    // Pulled through a silent gain, as an analyser with no output may not be rendered.
    const mute = context.createGain();
    mute.gain.value = 0;
    // The page's own connect: the meter's way out must not be metered (a cycle mutes both).
    connect.call(entry.meter, mute);
    connect.call(mute, context.destination);
  }
  return entry.meter;
};

type Connect = (this: AudioNode, ...args: unknown[]) => unknown;
const connect = AudioNode.prototype.connect as unknown as Connect;
(AudioNode.prototype as unknown as { connect: Connect }).connect = function (this: AudioNode, ...args: unknown[]) {
  const result = connect.apply(this, args);
  if (args[0] instanceof AudioDestinationNode) {
    const meter = meterOf(this.context);
    if (meter && this !== meter) connect.call(this, meter);
  }
  return result;
};

const rmsDb = (meter: AnalyserNode) => {
  const samples = new Float32Array(meter.fftSize);
  meter.getFloatTimeDomainData(samples);
  let sum = 0;
  for (const x of samples) sum += x * x;
  return sum > 0 ? Number((10 * Math.log10(sum / samples.length)).toFixed(1)) : -Infinity;
};

// Each context's state, clock and output level now, and each worklet node's last reported
// place in its song (set while it plays).
export function audioTaps() {
  return {
    contexts: tapped.map((t, i) => ({ i, state: t.context.state, clock: Number(t.context.currentTime.toFixed(2)),
      outDb: t.meter ? rmsDb(t.meter) : null })),
    worklets: worklets.map((w) => ({ context: tapped.findIndex((t) => t.context === w.context),
      inputTime: w.node.inputTime === undefined ? null : Number(w.node.inputTime.toFixed(2)) })),
  };
}
