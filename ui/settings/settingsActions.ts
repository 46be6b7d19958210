// What the settings window commits: save, apply-defaults and the reset of all data. The layout
// hands in what lives in other subsystems (the mirror queue, the crossfade hook, the page
// reload), so the same steps serve both layouts and run under test with fakes.
import { settingsToJson, type Settings } from './settingsRecord';

export interface StorageWriter {
  setItem(key: string, value: string): void;
  clear(): void;
}

// The mirror's "settings.json" as a parsed object, changed in place or replaced.
export type MirrorObject = Record<string, unknown>;
export type MirrorChange = (settings: MirrorObject) => MirrorObject | void;

export interface SaveDeps {
  setSettings(settings: Settings): void;
  storage: StorageWriter;
  storageKey: string;
  updateMirrorSettings(change: MirrorChange): Promise<void>;
  // Completes a running crossfade at once; nothing while none runs.
  resetCrossfadeFlag?(): void;
  onClose(): void;
}

const isObject = (v: unknown): v is MirrorObject => typeof v === 'object' && v !== null && !Array.isArray(v);

// The two prompter members under "general", which is made (or replaces a value that is no object).
export function withPrompterMembers(mirror: MirrorObject, settings: Readonly<Settings>): MirrorObject {
  const general = isObject(mirror.general) ? { ...mirror.general } : {};
  general.prompter_enabled = settings.prompterEnabled;
  general.prompter_speed = settings.prompterSpeed;
  return { ...mirror, general };
}

export async function saveSettingsFromWindow(draft: Readonly<Settings>, deps: SaveDeps): Promise<void> {
  const committed = { ...draft };
  deps.setSettings(committed);
  deps.storage.setItem(deps.storageKey, settingsToJson(committed));
  try {
    await deps.updateMirrorSettings((mirror) => withPrompterMembers(mirror, committed));
  } catch (error) {
    console.error('Roaming sync failed:', error);
  }
  try {
    deps.resetCrossfadeFlag?.();
  } catch (error) {
    console.error('Completing the crossfade failed:', error);
  }
  deps.onClose();
}

// Commits the layout's defaults (the twenty fields, nothing else) and answers the new working copy.
export function applyDefaultSettings(defaults: Readonly<Settings>, deps: Pick<SaveDeps, 'setSettings' | 'storage' | 'storageKey'>): Settings {
  deps.setSettings({ ...defaults });
  deps.storage.setItem(deps.storageKey, settingsToJson(defaults));
  return { ...defaults };
}

export interface ResetDeps {
  // The mirror folder's path as the host builds it (home, "AppData", "Roaming", the folder's name).
  mirrorFolderPath(): Promise<string>;
  mirrorFolderName: string;
  // Runs after every mirror write queued so far, and before any queued later.
  inMirrorQueue<T>(task: () => Promise<T>): Promise<T>;
  exists(path: string): Promise<boolean>;
  remove(path: string, options: { recursive: boolean }): Promise<void>;
  storage: StorageWriter;
  // The page's own may never settle: the queue then holds every later mirror write until the page is gone.
  reload(): void | Promise<void>;
  // Tells the user that nothing was reset.
  showFailure(text: string): Promise<void>;
  // The failure text in the language in force; the English text when absent.
  failureText?: string;
}

export type ResetOutcome = 'reset' | 'kept';

export const RESET_FAILED_TEXT = 'The data was not reset: the settings folder could not be removed. Nothing was deleted.';

// Absolute (a "/" path or a drive letter), free of "." and ".." steps, and ending in the folder's own name.
export function isMirrorFolderPath(path: string, folderName: string): boolean {
  if (typeof path !== 'string' || !folderName) return false;
  if (!path.startsWith('/') && !/^[A-Za-z]:[\\/]/.test(path)) return false;
  const parts = path.split(/[\\/]+/).filter((p) => p !== '');
  if (parts.some((p) => p === '.' || p === '..')) return false;
  return parts.length >= 2 && parts[parts.length - 1] === folderName;
}

// The mirror folder goes first; local storage is cleared (and the page reloaded) only when that
// succeeded, so a failed removal keeps every stored value and says so. The removal runs in the
// mirror queue, so no write queued before it can make the folder again behind it.
export async function resetAllData(deps: ResetDeps): Promise<ResetOutcome> {
  let removed = false;
  try {
    await deps.inMirrorQueue(async () => {
      const folder = await deps.mirrorFolderPath();
      if (!isMirrorFolderPath(folder, deps.mirrorFolderName)) throw new Error(`not the mirror folder: "${folder}"`);
      if (await deps.exists(folder)) await deps.remove(folder, { recursive: true });
      deps.storage.clear();
      removed = true;
      await deps.reload();
    });
  } catch (error) {
    console.error('Failed to delete settings folder:', error);
  }
  if (removed) return 'reset';
  try {
    await deps.showFailure(deps.failureText || RESET_FAILED_TEXT);
  } catch (error) {
    console.error('The reset failure could not be shown:', error);
  }
  return 'kept';
}
