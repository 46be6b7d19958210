import { describe, expect, it, vi } from 'vitest';

import { createStore, memoByInputs } from './store';

describe('store', () => {
  it('notifies on a change only, and a function patch reads the current state', () => {
    const store = createStore({ a: 1, b: 'x' });
    const listener = vi.fn();
    store.subscribe(listener);
    store.set({ a: 1 });
    expect(listener).not.toHaveBeenCalled();
    store.set((s) => ({ a: s.a + 1 }));
    store.set((s) => ({ a: s.a + 1 }));
    expect(store.get()).toEqual({ a: 3, b: 'x' });
    expect(listener).toHaveBeenCalledTimes(2);
  });

  it('memoByInputs recomputes only when an input changes', () => {
    const fn = vi.fn((xs: number[], k: number) => xs.map((x) => x * k));
    const memo = memoByInputs(fn);
    const xs = [1, 2];
    expect(memo(xs, 2)).toBe(memo(xs, 2));
    memo([1, 2], 2);
    expect(fn).toHaveBeenCalledTimes(2);
  });
});
