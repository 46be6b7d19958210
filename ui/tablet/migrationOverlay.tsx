// The one-time update overlay of the first start: it covers the window while the libraries load,
// re-links the songs once the songs tree is there, counts down and never shows again. A songs
// tree read again with the same content does not start it over.
import { createStore, useStore, type Store } from '../core/store';
import { MIGRATION_CLOSING_SUFFIX, MIGRATION_DONE, MIGRATION_RUNNING } from '../i18n/fixedTexts';
import type { LibraryNode } from '../core/libraryTypes';
import { treeSignature } from './tabletRelink';
import { writeStored } from './tabletLibrary';

export const MIGRATION_FLAG_KEY = 'lyrova-v2-migration-final-v2';
export const MIGRATION_WAIT_MS = 2000;
export const MIGRATION_TICK_MS = 1000;
export const MIGRATION_COUNTDOWN = 8;

export interface MigrationState {
  isMigrationOverlayVisible: boolean;
  migrationStatus: 'loading' | 'completed';
  migrationCountdown: number;
}

export type MigrationStore = Store<MigrationState>;

export const createMigrationStore = (): MigrationStore => createStore<MigrationState>({
  isMigrationOverlayVisible: false, migrationStatus: 'loading', migrationCountdown: MIGRATION_COUNTDOWN,
});

export interface MigrationDeps {
  songsTree(): readonly LibraryNode[];
  subscribe(listener: () => void): () => void;
  relink(tree: readonly LibraryNode[]): void;
  storage: Pick<Storage, 'getItem' | 'setItem'>;
}

const flagSet = (storage: Pick<Storage, 'getItem'>) => {
  try {
    return storage.getItem(MIGRATION_FLAG_KEY) === 'true';
  } catch {
    return false;
  }
};

// Answers its clean-up.
export function startMigration(store: MigrationStore, deps: MigrationDeps): () => void {
  if (flagSet(deps.storage)) return () => {};
  let wait: ReturnType<typeof setTimeout> | undefined;
  let done = false;
  let lastSignature: string | null = null;
  const arm = () => {
    store.set({ isMigrationOverlayVisible: true, migrationStatus: 'loading' });
    clearTimeout(wait);
    wait = setTimeout(() => {
      const tree = deps.songsTree();
      if (tree.length > 0) deps.relink(tree);
      store.set({ migrationStatus: 'completed' });
    }, MIGRATION_WAIT_MS);
  };
  const onTree = () => {
    if (done) return;
    const signature = treeSignature(deps.songsTree());
    if (signature === lastSignature) return;
    lastSignature = signature;
    arm();
  };
  const tick = setInterval(() => {
    const s = store.get();
    if (done || !s.isMigrationOverlayVisible || s.migrationStatus !== 'completed') return;
    const next = s.migrationCountdown - 1;
    if (next > 0) { store.set({ migrationCountdown: next }); return; }
    done = true;
    writeStored(MIGRATION_FLAG_KEY, 'true', deps.storage);
    store.set({ migrationCountdown: 0, isMigrationOverlayVisible: false });
  }, MIGRATION_TICK_MS);
  onTree();
  const unsubscribe = deps.subscribe(onTree);
  return () => { unsubscribe(); clearTimeout(wait); clearInterval(tick); };
}

export function MigrationOverlay({ store }: { store: MigrationStore }) {
  const s = useStore(store);
  if (!s.isMigrationOverlayVisible) return null;
  const loading = s.migrationStatus === 'loading';
  return (
    <div className="migration-overlay">
      <div className="migration-icons">
        <i className="bi bi-database" />
        <i className={`bi bi-arrow-repeat${loading ? ' spinning' : ''}`} />
      </div>
      <div className="migration-texts">
        <div className="migration-status">{loading ? MIGRATION_RUNNING : MIGRATION_DONE}</div>
        {!loading && <div className="migration-countdown">{s.migrationCountdown}{MIGRATION_CLOSING_SUFFIX}</div>}
      </div>
    </div>
  );
}
