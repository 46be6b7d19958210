// A small state store: each subsystem keeps its state in one, the layouts read it through
// useStore, and operations read the current state with get() instead of a copy kept by hand.
import { useRef, useSyncExternalStore } from 'react';

export interface Store<T extends object> {
  get(): T;
  // A patch, or a function of the current state answering one; nothing changes for an empty patch.
  set(patch: Partial<T> | ((state: T) => Partial<T>)): void;
  subscribe(listener: () => void): () => void;
}

export function createStore<T extends object>(initial: T): Store<T> {
  let state = initial;
  const listeners = new Set<() => void>();
  return {
    get: () => state,
    set(patch) {
      const change = typeof patch === 'function' ? patch(state) : patch;
      const keys = Object.keys(change) as (keyof T)[];
      if (keys.every((k) => Object.is(state[k], change[k]))) return;
      state = { ...state, ...change };
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => { listeners.delete(listener); };
    },
  };
}

export function useStore<T extends object>(store: Pick<Store<T>, 'get' | 'subscribe'>): T {
  return useSyncExternalStore(store.subscribe, store.get);
}

// One part of a store's state: the component renders again only when that part changes.
// The selection must answer the same value for the same state (a field, not a new object).
export function useSelected<T extends object, U>(store: Pick<Store<T>, 'get' | 'subscribe'>, select: (state: T) => U): U {
  return useSyncExternalStore(store.subscribe, () => select(store.get()));
}

// The whole state but the left-out fields: the component renders again only when another field
// changes (a layout that leaves a field to the small part that shows it). The left-out fields
// of the answer may be stale, so they are not in its type.
export function useStoreExcept<T extends object, K extends keyof T>(
  store: Pick<Store<T>, 'get' | 'subscribe'>, leftOut: readonly K[],
): Omit<T, K> {
  const shown = useRef<T | null>(null);
  return useSyncExternalStore(store.subscribe, () => {
    const next = store.get();
    const last = shown.current;
    const same = last !== null && (Object.keys(next) as (keyof T)[])
      .every((k) => leftOut.includes(k as K) || Object.is(last[k], next[k]));
    if (same) return last;
    shown.current = next;
    return next;
  });
}

// The last answer of fn, reused while every input is the same object as last time.
export function memoByInputs<A extends readonly unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let last: { args: A; result: R } | null = null;
  return (...args: A) => {
    if (last && last.args.length === args.length && last.args.every((a, i) => Object.is(a, args[i]))) return last.result;
    last = { args, result: fn(...args) };
    return last.result;
  };
}
