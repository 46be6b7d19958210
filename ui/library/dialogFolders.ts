// Where the program's own file dialogs start: the folder chosen last in a dialog of the same
// kind, else the library, else the home folder (the dialogs of the extra sounds and of backup
// and restore started in the home folder every time).
import { homeDir } from '../platform/host';
import { ROOT_STORAGE_KEYS, type LibraryMode } from '../core/libraryTypes';

export type DialogKind = 'sounds' | 'backup';

const lastChosen = new Map<DialogKind, string>();

const ROOTS_FIRST: Readonly<Record<DialogKind, readonly LibraryMode[]>> = { sounds: ['infra', 'lyrics'], backup: ['lyrics', 'infra'] };

const folderOf = (path: string) => {
  const at = path.lastIndexOf('/');
  return at > 0 ? path.slice(0, at) : path;
};

// What a dialog answered: a path, a list of paths or nothing (cancelled).
export function rememberDialogChoice(kind: DialogKind, chosen: string | string[] | null | undefined, isFolder: boolean): void {
  const path = Array.isArray(chosen) ? chosen[0] : chosen;
  if (typeof path === 'string' && path.startsWith('/')) lastChosen.set(kind, isFolder ? path : folderOf(path));
}

export async function dialogStartFolder(kind: DialogKind, storage: Pick<Storage, 'getItem'> = localStorage): Promise<string | undefined> {
  const remembered = lastChosen.get(kind);
  if (remembered) return remembered;
  for (const mode of ROOTS_FIRST[kind]) {
    const root = storage.getItem(ROOT_STORAGE_KEYS[mode]);
    if (root) return root;
  }
  try {
    return await homeDir();
  } catch (e) {
    console.warn('No home folder for the dialog:', e);
    return undefined;
  }
}

// For tests: a fresh start.
export function forgetDialogChoices(): void {
  lastChosen.clear();
}
