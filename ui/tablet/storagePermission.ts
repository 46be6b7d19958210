// The android all-files access: checked at start, on every window focus and once more when the
// answer changes; the page reloads when an answer of true meets a refusal.
import { createStore, type Store } from '../core/store';
import { checkAndroidManageStorage, openAndroidManageStorageSettings, osType, WINDOW_FOCUS_EVENT } from '../platform/host';
import { MAIN_WINDOW, subscribeHostEvent } from './hostEvents';

// undefined until the first check answers; only false shows the modal.
export interface PermissionState { hasStoragePermission: unknown }
export type PermissionStore = Store<PermissionState>;

export const createPermissionStore = (): PermissionStore => createStore<PermissionState>({ hasStoragePermission: undefined });

export interface PermissionDeps {
  osType(): string;
  check(): Promise<unknown>;
  reload(): void;
}

export const HOST_PERMISSION: Omit<PermissionDeps, 'reload'> = { osType, check: checkAndroidManageStorage };

export async function checkStoragePermission(store: PermissionStore, deps: PermissionDeps): Promise<void> {
  try {
    if (deps.osType() !== 'android') {
      store.set({ hasStoragePermission: true });
      return;
    }
    const answer = await deps.check();
    if (answer === true && store.get().hasStoragePermission === false) {
      deps.reload();
      return;
    }
    store.set({ hasStoragePermission: answer });
  } catch (e) {
    // A failed check never blocks the page.
    console.error('Permission check error:', e);
    store.set({ hasStoragePermission: true });
  }
}

export async function requestStoragePermission(open: () => Promise<unknown> = openAndroidManageStorageSettings): Promise<void> {
  try {
    await open();
  } catch (e) {
    console.error('Request permission error:', e);
  }
}

// The check and its window-focus subscription, renewed together whenever the answer changes.
export function startStoragePermission(store: PermissionStore, given: PermissionDeps): () => void {
  let live = true;
  const deps: PermissionDeps = { ...given, reload: () => { if (live) given.reload(); } };
  let unsubscribe = () => {};
  const renew = () => {
    unsubscribe();
    void checkStoragePermission(store, deps);
    unsubscribe = subscribeHostEvent(WINDOW_FOCUS_EVENT, () => { void checkStoragePermission(store, deps); },
      MAIN_WINDOW, 'Failed to subscribe to window focus for the permission check:');
  };
  renew();
  let last = store.get().hasStoragePermission;
  const stopWatching = store.subscribe(() => {
    const next = store.get().hasStoragePermission;
    if (Object.is(next, last)) return;
    last = next;
    renew();
  });
  return () => { live = false; stopWatching(); unsubscribe(); };
}
