// A processor whose engine never starts, as when its WebAssembly fails to instantiate.
registerProcessor('never-starting', class extends AudioWorkletProcessor {
  constructor() {
    super();
    this.wasmReady = false;
  }
});
