import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

import { createStore, memoByInputs, useStoreExcept } from './store';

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

  it('useStoreExcept renders again for the fields it keeps, not for the left-out ones', () => {
    const store = createStore({ typed: '', shown: 'a' });
    let renders = 0;
    const { result } = renderHook(() => { renders++; return useStoreExcept(store, ['typed'] as const); });
    const first = result.current;
    act(() => store.set({ typed: 'x' }));
    act(() => store.set({ typed: 'xy' }));
    expect([renders, result.current]).toEqual([1, first]);
    act(() => store.set({ shown: 'b' }));
    expect([renders, result.current]).toEqual([2, { typed: 'xy', shown: 'b' }]);
  });
});
