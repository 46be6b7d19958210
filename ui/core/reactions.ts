// Reactions to state: each one names its inputs and runs again (after its clean-up) when one
// of them changed, once per batch of store changes, after the change that caused it is done.
export interface Reaction {
  name: string;
  inputs(): readonly unknown[];
  run(inputs: readonly unknown[]): void | (() => void);
}

interface Subscribable { subscribe(listener: () => void): () => void }

const sameInputs = (a: readonly unknown[], b: readonly unknown[]) => a.length === b.length && a.every((x, i) => Object.is(x, b[i]));

// Runs every reaction once now, then after changes; answers the function that stops them all.
export function runReactions(
  reactions: readonly Reaction[],
  sources: readonly Subscribable[],
  schedule: (flush: () => void) => void = queueMicrotask,
): () => void {
  const last = new Map<Reaction, { inputs: readonly unknown[]; cleanup: void | (() => void) }>();
  let stopped = false;
  let pending = false;
  const flush = () => {
    pending = false;
    if (stopped) return;
    for (const reaction of reactions) {
      const inputs = reaction.inputs();
      const previous = last.get(reaction);
      if (previous && sameInputs(previous.inputs, inputs)) continue;
      if (previous?.cleanup) previous.cleanup();
      last.set(reaction, { inputs, cleanup: undefined });
      try {
        last.set(reaction, { inputs, cleanup: reaction.run(inputs) });
      } catch (e) {
        console.error(`Reaction "${reaction.name}" failed:`, e);
      }
    }
  };
  const onChange = () => {
    if (pending || stopped) return;
    pending = true;
    schedule(flush);
  };
  const unsubscribe = sources.map((s) => s.subscribe(onChange));
  flush();
  return () => {
    stopped = true;
    unsubscribe.forEach((u) => u());
    for (const { cleanup } of last.values()) if (cleanup) cleanup();
    last.clear();
  };
}
