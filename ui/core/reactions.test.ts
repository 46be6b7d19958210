import { describe, expect, it, vi } from 'vitest';

import { runReactions } from './reactions';
import { createStore } from './store';

describe('reactions', () => {
  it('run once at start, then once per batch of changes to their inputs, after the clean-up', async () => {
    const store = createStore({ a: 1, b: 1 });
    const log: string[] = [];
    const stop = runReactions([
      { name: 'a', inputs: () => [store.get().a], run: ([a]) => { log.push(`a${a}`); return () => log.push(`-a${a}`); } },
      { name: 'b', inputs: () => [store.get().b], run: ([b]) => { log.push(`b${b}`); } },
    ], [store]);
    expect(log).toEqual(['a1', 'b1']);
    store.set({ a: 2 });
    store.set({ a: 3 });
    expect(log).toEqual(['a1', 'b1']);  // not in the middle of a change
    await Promise.resolve();
    expect(log).toEqual(['a1', 'b1', '-a1', 'a3']);
    stop();
    expect(log.at(-1)).toBe('-a3');
    store.set({ b: 2 });
    await Promise.resolve();
    expect(log).not.toContain('b2');
  });

  it('a failing reaction is logged and the others still run', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const ran = vi.fn();
    runReactions([{ name: 'bad', inputs: () => [], run: () => { throw new Error('x'); } }, { name: 'ok', inputs: () => [], run: ran }], []);
    expect(ran).toHaveBeenCalled();
    expect(error).toHaveBeenCalledWith('Reaction "bad" failed:', expect.any(Error));
    error.mockRestore();
  });
});
