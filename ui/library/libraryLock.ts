// One lock for the tools that walk and rewrite the whole library (CLEAN, UPPER, NORMAL and the
// auto-link). It lives outside any window, so closing the settings window neither frees it nor
// lets a second run start beside the first; a lyrics save waits until it is free.
import { createStore, type Store } from '../core/store';

export type LibraryTask = 'trim' | 'upper' | 'normal' | 'autoLink';

export interface LibraryLockState {
  running: LibraryTask | null;
}

export interface LibraryLock extends Pick<Store<LibraryLockState>, 'get' | 'subscribe'> {
  // The release function, or null when another run holds the lock.
  tryAcquire(task: LibraryTask): (() => void) | null;
  // Settles once no run holds the lock.
  whenFree(): Promise<void>;
}

export function createLibraryLock(): LibraryLock {
  const store = createStore<LibraryLockState>({ running: null });
  let waiters: (() => void)[] = [];
  return {
    get: store.get,
    subscribe: store.subscribe,
    tryAcquire(task) {
      if (store.get().running !== null) return null;
      store.set({ running: task });
      let released = false;
      return () => {
        if (released) return;
        released = true;
        store.set({ running: null });
        const woken = waiters;
        waiters = [];
        for (const wake of woken) wake();
      };
    },
    whenFree() {
      if (store.get().running === null) return Promise.resolve();
      return new Promise<void>((resolve) => { waiters.push(resolve); });
    },
  };
}

// The program's one lock.
export const libraryLock: LibraryLock = createLibraryLock();

// A run that found the lock taken tells the user so with this text.
export const LIBRARY_BUSY_FALLBACK = 'Another library-wide operation is running. Please wait until it finishes.';
