// What follows a change of state in either layout, each with its inputs: memories,
// shown lyrics, focus and the selection rules of the lists. The smart view's memory is kept
// by the model's one write of the level.
import type { LibraryNode } from '../core/libraryTypes';
import type { Reaction } from '../core/reactions';
import { flatListSelectionFix, focusTargetOf, treeSelectionFix } from '../library/libraryLists';
import { rememberSelection, selectsPlayingSongFolder } from '../library/modeSwitch';
import { selectedNode } from '../library/pathIndex';
import { scheduleListFocus } from '../library/navigationFocus';
import { storeSortOrders } from '../library/persistence/storageKeys';
import { knownLyricsOf, readLyricsForItem, textToDisplay } from '../lyrics/lyricsLoading';
import type { ModelDom, Model } from './model';

export const SEARCH_BOX_FOCUS_RETRIES_MS: readonly number[] = [50, 100, 150, 300, 600];

export function modelReactions(model: Model, dom: ModelDom): Reaction[] {
  const { library, search, lyrics, overlays, fileInfos, transport } = model.stores;
  const lib = () => library.get();
  let previousSelection: LibraryNode | null = null;
  return [
    {
      // The shown item's own set, else the global set; unsaved slot changes go.
      name: 'extra-sound set of the shown item',
      inputs: () => [model.extraSoundItemPath()],
      run: ([path]) => { model.stores.extraSounds?.model.itemChanged(path as string | null); },
    },
    { name: 'store the sort orders', inputs: () => [lib().sortOrders], run: () => { storeSortOrders(lib().sortOrders); } },
    {
      // Only the newest read sets the text; new text starts at the top. The item counts by what is
      // read for it, so a tree read again with the same item shows its lyrics on.
      name: 'shown lyrics',
      inputs: () => {
        const source = model.view().lyricsSourceItem;
        return [source?.path ?? null, source?.type, source?.content, lib().mode, lib().linkMap, model.view().translations];
      },
      run: () => {
        let newest = true;
        const v = model.view();
        const show = (text: string | null) => {
          lyrics.set({ lyricsToDisplay: textToDisplay(text) });
          dom.songView()?.scrollTo?.({ top: 0 });
        };
        // The text the library read holds stands at once, so an arrow step paints the new row and
        // its lyrics in one frame; the file is read all the same and replaces it if it changed.
        const known = knownLyricsOf(v.lyricsSourceItem, lib().mode, lib().linkMap);
        if (known !== undefined) show(known);
        void readLyricsForItem(v.lyricsSourceItem, lib().mode, lib().linkMap, v.translations).then((text) => {
          if (!newest || (known !== undefined && textToDisplay(text) === textToDisplay(known))) return;
          show(text);
        });
        return () => { newest = false; };
      },
    },
    {
      // New lyrics start at the top with the prompter stopped.
      name: 'new lyrics reset the prompter',
      inputs: () => [lyrics.get().lyricsToDisplay],
      run: () => {
        const timer = setTimeout(() => {
          const view = dom.songView();
          if (view) view.scrollTop = 0;
          lyrics.set({ isPrompterScrolling: false });
        }, 0);
        return () => clearTimeout(timer);
      },
    },
    {
      name: 'remember the selection of each mode, and of a search or filter',
      inputs: () => [lib().mode, lib().selectedPath, model.view().isSearchOrFilterActive, model.view().currentTree],
      run: () => {
        const l = lib();
        const v = model.view();
        library.set({ memories: rememberSelection(l.memories, {
          mode: l.mode, selectedPath: l.selectedPath, searchOrFilterInForce: v.isSearchOrFilterActive, currentTree: v.currentTree,
        }) });
      },
    },
    {
      name: 'the selected row takes the focus after a mode switch',
      inputs: () => [lib().focusRestoreTick, search.get().isSearchPanelOpen],
      run: ([tick, searchOpen]) => {
        if (tick === 0 || searchOpen) return;
        return scheduleListFocus({
          container: () => dom.scrollContainer(),
          targetPath: focusTargetOf(selectedNode(lib()), model.view().sortedFullTree)?.path ?? null,
          mainPanel: () => dom.mainPanel(),
        });
      },
    },
    {
      name: 'the open search box keeps the focus in its input',
      inputs: () => [search.get().isSearchPanelOpen],
      run: ([open]) => {
        if (!open) return;
        const focus = () => { const input = dom.searchInput(); if (input && document.activeElement !== input) input.focus(); };
        focus();
        const timers = SEARCH_BOX_FOCUS_RETRIES_MS.map((ms) => setTimeout(focus, ms));
        return () => timers.forEach(clearTimeout);
      },
    },
    {
      name: "selecting the playing song's folder reveals the song",
      inputs: () => [selectedNode(lib()), model.view().playingItem],
      run: ([selected, playing]) => {
        const previous = previousSelection;
        previousSelection = selected as LibraryNode | null;
        if (selectsPlayingSongFolder(previous, selected as LibraryNode | null, playing as LibraryNode | null, false)) model.goToNowPlaying();
      },
    },
    {
      name: 'the selection stays inside the tree',
      inputs: () => [lib().selectedPath, model.view().currentTree, search.get().isSearchPanelOpen, search.get().committedSearch,
        search.get().isFilterActive, overlays.get().panel === 'filter'],
      run: () => {
        const se = search.get();
        const fix = treeSelectionFix({ selectedItem: selectedNode(lib()), currentTree: model.view().currentTree,
          isSearchPanelOpen: se.isSearchPanelOpen, committedSearch: se.committedSearch, isFilterActive: se.isFilterActive,
          isFiltering: overlays.get().panel === 'filter' });
        if (fix !== undefined) library.set({ selectedPath: fix?.path ?? null });
      },
    },
    {
      name: 'the selection stays on a flat list',
      inputs: () => [model.view().display.isFlatList, model.view().display.items, lib().selectedPath,
        lyrics.get().lockedLyricsPath, transport.get().isPlaying],
      run: () => {
        const v = model.view();
        const call = flatListSelectionFix({ isFlatList: v.display.isFlatList, displayItems: v.display.items, selectedItem: v.selectedItem,
          lockedLyricsItem: v.lockedLyricsItem, isPlaying: transport.get().isPlaying });
        if (call) model.dispatch({ type: 'selectItem', item: call.item, options: call.options });
      },
    },
    { name: 'file infos reach the transport', inputs: () => [fileInfos.get()], run: () => transport.refreshFileInfo() },
    {
      // The adjuster's equaliser is heard while its row is the playing song.
      name: "the adjuster's equaliser preview",
      // What is heard changes, the equaliser panel's values do not.
      inputs: () => {
        const a = model.stores.adjuster.get();
        const t = transport.get();
        return [a.eq, a.isOpen, a.selectedPath, t.nowPlayingItem?.path, t.currentTranspose];
      },
      run: () => {
        const a = model.stores.adjuster.get();
        const song = transport.get().nowPlayingItem;
        if (!a.isOpen || !a.selectedPath || !song || a.selectedPath !== song.path) return;
        transport.previewEq(a.eq, model.policy.adjusterPreview);
      },
    },
  ];
}
