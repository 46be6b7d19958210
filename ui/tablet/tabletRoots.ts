// The touch layout's library roots and manual links, chosen through the in-app picker. A root
// is read before anything changes: a refused, empty or unreadable choice leaves the library,
// the stored root and the song as they were, and a read that a newer one overtook is dropped.
import { AUDIO_EXTENSIONS, LYRICS_EXTENSIONS } from '../core/constants';
import { ROOT_STORAGE_KEYS, type LibraryMode, type LibraryNode } from '../core/libraryTypes';
import { createStore, type Store } from '../core/store';
import { text } from '../i18n/translations';
import { readLibraryTree } from '../library/libraryReader';
import { applyLinkMap, mergeLinks } from '../library/links/linkStore';
import { songPathsNamed } from '../library/links/manualLink';
import { put } from '../library/persistence/jsonShape';
import type { LinkMap } from '../library/persistence/storageKeys';
import type { Model } from '../model/model';
import { exists, homeDir, message, osType, readDir } from '../platform/host';
import { revealLevel } from './listNavigation';
import { hasFilesWithExtensions, joinEntry, storageRootFor, type PickerMode } from './pickerPaths';
import { writeStored } from './tabletLibrary';

export const EMPTY_FOLDER_ALERT = [
  'Klasör boş görünüyor.',
  "Eğer klasörde dosya olduğundan eminseniz, uygulamanın 'Tüm Dosyalara Erişim' izni olmayabilir.",
  'Lütfen Android Ayarları > Uygulamalar > lyrovane > İzinler menüsünden depolama iznini kontrol edin.',
].join('\n\n');

export const readFailedAlert = (error: unknown) =>
  `Klasör okuma hatası:\n${error instanceof Error ? error.message : String(error)}\n\nLütfen Android Ayarları'ndan uygulamanın 'Tüm Dosyalara Erişim' iznini verin.`;

export interface PickerState {
  isFolderSelectorOpen: boolean;
  folderSelectorMode: PickerMode;
  folderSelectorSlotIndex: number | null;
  storageRoot: string | null;
  isLinkModeArmed: boolean;
  linkTargetItem: LibraryNode | null;
}

export type PickerStore = Store<PickerState>;

export const createPickerStore = (): PickerStore => createStore<PickerState>({
  isFolderSelectorOpen: false, folderSelectorMode: 'main', folderSelectorSlotIndex: null, storageRoot: null,
  isLinkModeArmed: false, linkTargetItem: null,
});

export interface RootDeps {
  readTree(folder: string, mode: LibraryMode): Promise<LibraryNode[]>;
  hasFiles(folder: string, extensions: readonly string[]): Promise<boolean>;
  alert(body: string): void;
  storage: Pick<Storage, 'setItem'>;
  storageRoot(): Promise<string>;
}

const defaultDeps = (): RootDeps => ({
  readTree: (folder, mode) => readLibraryTree(folder, mode, { keepEmptyFolders: true }),
  hasFiles: (folder, extensions) => hasFilesWithExtensions(folder, extensions, readDir),
  alert: (body) => { message(body).catch((e: unknown) => console.error('Message box failed:', e)); },
  storage: localStorage,
  storageRoot: () => storageRootFor(osType(), { exists, homeDir }),
});

export function createTabletRoots(model: Model, picker: PickerStore = createPickerStore(), deps: RootDeps = defaultDeps()) {
  const { library, lyrics, transport } = model.stores;

  async function openPicker(mode: PickerMode, slot: number | null = null) {
    const root = picker.get().storageRoot ?? await deps.storageRoot();
    picker.set({ storageRoot: root, isFolderSelectorOpen: true, folderSelectorMode: mode, folderSelectorSlotIndex: slot });
  }

  const closePicker = () => picker.set({ isFolderSelectorOpen: false, folderSelectorSlotIndex: null });

  // The folder chosen becomes the root of the mode shown, once it has been read non-empty.
  async function chooseRoot(folder: string) {
    const mode = library.get().mode;
    const t = model.view().translations;
    const extensions = mode === 'lyrics' ? LYRICS_EXTENSIONS : AUDIO_EXTENSIONS;
    if (!(await deps.hasFiles(folder, extensions))) {
      deps.alert(text(t, mode === 'lyrics' ? 'lyrics_folder_error' : 'songs_folder_error'));
      return;
    }
    const ticket = model.readGate.begin(mode);
    library.set({ isLoadingFolder: true });
    try {
      const tree = await deps.readTree(folder, mode);
      if (!model.readGate.isLatest(mode, ticket)) return;
      if (tree.length === 0) {
        deps.alert(EMPTY_FOLDER_ALERT);
        return;
      }
      library.set(mode === 'lyrics' ? { lyricsTree: tree } : { infraTree: tree });
      writeStored(ROOT_STORAGE_KEYS[mode], folder, deps.storage);
      transport.load(null);
      lyrics.set({ lockedLyricsPath: null });
      const first = tree.find((n) => n.type === 'folder') ?? tree[0];
      const level = revealLevel(tree, first);
      model.selectPath(first?.path ?? null, { smartListView: level.view, smartListFolderPath: level.folder?.path ?? null });
    } catch (e) {
      console.error('Folder error:', e);
      deps.alert(readFailedAlert(e));
    } finally {
      library.set({ isLoadingFolder: false });
    }
  }

  // Every song of the target's name, ignoring case, gets the chosen file.
  async function linkFile(folder: string, fileName: string) {
    const target = picker.get().linkTargetItem;
    if (!target) return;
    const lyricsPath = joinEntry(folder, fileName).replace(/\\/g, '/');
    const links: LinkMap = {};
    for (const song of songPathsNamed(library.get().infraTree, target.name)) put(links, song, lyricsPath);
    const next = mergeLinks(library.get().linkMap, links, 'replace');
    await applyLinkMap(next, {
      setInfraLyricsMap: (map) => library.set({ linkMap: map }),
      writeMirrorLinks: model.policy.writesMirror ? undefined : async () => {},
    });
    model.selectPath(target.path);
    picker.set({ linkTargetItem: null });
  }

  return {
    picker,
    openPicker,
    closePicker,
    chooseRoot,
    async selectFromPicker(folder: string, fileName?: string) {
      const { folderSelectorMode: mode, linkTargetItem } = picker.get();
      closePicker();
      if (mode === 'main') await chooseRoot(folder);
      else if (mode === 'lyrics' && fileName && linkTargetItem) await linkFile(folder, fileName);
    },
    // The link button: a selected song in songs mode is linked at once; otherwise it arms.
    linkLyrics() {
      const selected = model.view().selectedItem;
      if (selected?.type === 'file' && library.get().mode === 'infra') {
        picker.set({ linkTargetItem: selected });
        void openPicker('lyrics');
        return;
      }
      picker.set((s) => ({ isLinkModeArmed: !s.isLinkModeArmed }));
    },
    // An armed link takes the next tap on a file in songs mode; answers whether it did.
    takeTap(item: LibraryNode): boolean {
      if (!picker.get().isLinkModeArmed || library.get().mode !== 'infra' || item.type !== 'file') return false;
      picker.set({ linkTargetItem: item, isLinkModeArmed: false });
      void openPicker('lyrics');
      return true;
    },
  };
}

export type TabletRoots = ReturnType<typeof createTabletRoots>;
