// The left panel's list: the loading text while a tree is read, the shared tree in the standard
// view, the drill-down list in the smart view.
import type { LibraryNode } from '../core/libraryTypes';
import { useSelected, useStore } from '../core/store';
import { text } from '../i18n/translations';
import { DirectoryTree } from '../library/DirectoryTree';
import { searchInForce } from '../library/searchStore';
import type { Model } from '../model/model';
import { TabletListBrowser } from './TabletListBrowser';
import { tabletRows, type TabletList } from './tabletLibrary';

// takeTap: an armed link takes a tap before the list does.
export function TabletLibraryList({ model, list, takeTap }: { model: Model; list: TabletList; takeTap(item: LibraryNode): boolean }) {
  const { stores, dispatch } = model;
  const lib = useStore(stores.library);
  const se = useStore(stores.search);
  const { settings } = useStore(stores.settings);
  useStore(stores.fileInfos);
  const nowPlayingItem = useSelected(stores.transport, (s) => s.nowPlayingItem);
  const isPlaying = useSelected(stores.transport, (s) => s.isPlaying);
  const autoPlay = useSelected(stores.autoPlay, (s) => s.autoPlay);
  const v = model.view();
  const t = v.translations;
  if (lib.isLoadingFolder) return <div className="loading-indicator">{text(t, 'loading_folder')}</div>;
  if (!v.smartView) {
    return (
      <DirectoryTree
        directories={v.display.items} onItemSelect={(item, options) => dispatch({ type: 'selectItem', item, options })}
        selectedItem={v.selectedItem} mode={lib.mode} openFolders={lib.openFolders}
        toggleFolder={(path) => dispatch({ type: 'toggleFolder', path })}
        isFlatList={v.display.isFlatList} listTitle={v.display.listTitle} translations={t} infraLyricsMap={lib.linkMap}
        isPlaying={isPlaying} nowPlayingItem={nowPlayingItem} autoPlay={autoPlay}
        listRowHeight={settings.listRowHeight} listFontSize={settings.listFontSize} listIconSize={settings.listIconSize} />
    );
  }
  const rows = tabletRows(model);
  const close = searchInForce(se) ? () => dispatch({ type: 'endSearch' })
    : se.isFilterActive ? () => dispatch({ type: 'endFilter' }) : undefined;
  return (
    <TabletListBrowser items={rows.items} currentFolder={rows.currentFolder} isFlatList={rows.isFlatList}
      onNavigateBack={list.navigateBack} onEnterFolder={list.enterFolder} onSelectFile={(item, options) => { if (!takeTap(item)) list.selectFile(item, options); }}
      selectedItem={v.selectedItem} mode={lib.mode} infraLyricsMap={lib.linkMap} listTitle={v.display.listTitle}
      isPlaying={isPlaying} nowPlayingItem={nowPlayingItem} onCloseSearchOrFilter={close} translations={t}
      listFontSize={settings.listFontSize} listIconSize={settings.listIconSize} />
  );
}
