// The touch list: one level at a time. Folder rows enter their folder, the back row leads out,
// file rows select; the selected song's status icon is a target of its own.
import type { MouseEvent } from 'react';

import { LINKED_LYRICS_MARK } from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import type { ListTitle } from '../library/libraryLists';
import { NoteIcon } from '../widgets/artwork/NoteIcon';
import { isSongRow } from './listNavigation';

export interface TabletListBrowserProps {
  items: readonly LibraryNode[];
  currentFolder: { name: string; path: string } | null;
  onNavigateBack(): void;
  onEnterFolder(folder: LibraryNode): void;
  onSelectFile(item: LibraryNode, options?: { forcePlayback?: boolean }): void;
  selectedItem: LibraryNode | null;
  mode: LibraryMode;
  infraLyricsMap: Readonly<Record<string, string>>;
  listTitle: ListTitle | null;
  isFlatList: boolean;
  isPlaying: boolean;
  nowPlayingItem: LibraryNode | null;
  onCloseSearchOrFilter?: () => void;
  translations: MessageTable;
  listFontSize: number;
  listIconSize: number;
}

export function TabletListBrowser(p: TabletListBrowserProps) {
  const selectedPath = p.selectedItem?.path ?? null;
  const nameStyle = (selected: boolean) => ({
    fontSize: `${p.listFontSize}px`, color: selected ? 'var(--highlight-text-color)' : 'var(--list-text-color)',
  });
  const showBack = !!p.currentFolder && !p.isFlatList;
  const placeholder = p.items.length === 0 && !p.currentFolder && !p.isFlatList;
  return (
    <div className="tablet-list-browser">
      {p.listTitle && (
        <div className="search-results-header">
          <div className="search-results-title">
            <span className="search-results-caption">{p.listTitle.heading}</span>
            <span className="search-results-query">{p.listTitle.detail}</span>
          </div>
          {p.onCloseSearchOrFilter && (
            <button type="button" className="close-search-filter-btn" onClick={p.onCloseSearchOrFilter}>×</button>
          )}
        </div>
      )}
      <ul className="tree-ul">
        {showBack && (
          <li className="tree-li tablet-back-row" data-path={p.currentFolder!.path}>
            <button type="button" className="folder-span tablet-back-button" onClick={p.onNavigateBack}>
              <i className="bi bi-arrow-left-circle" />
              <span className="tablet-row-name">{p.currentFolder!.name}</span>
            </button>
          </li>
        )}
        {placeholder && (
          <li className="tablet-empty-placeholder">
            <i className="bi bi-folder-plus" />
            <span>{text(p.translations, 'add_folder_message')}</span>
          </li>
        )}
        {p.items.map((item) => {
          const selected = item.path === selectedPath;
          if (item.type === 'folder') {
            return (
              <li key={item.path} className="tree-li" data-path={item.path}>
                <button type="button" className={`folder-span tablet-folder-row${selected ? ' selected' : ''}`}
                  onClick={() => p.onEnterFolder(item)}>
                  <i className="bi bi-folder" style={{ fontSize: `${p.listIconSize - 2}px` }} />
                  <span className="tablet-row-name" style={nameStyle(selected)}>{item.name}</span>
                </button>
              </li>
            );
          }
          const song = isSongRow(item, p.mode);
          const playing = song && selected && p.isPlaying && p.nowPlayingItem?.path === item.path;
          const onStatus = (e: MouseEvent) => {
            e.stopPropagation();
            p.onSelectFile(item, { forcePlayback: true });
          };
          return (
            <li key={item.path} className="tree-li" data-path={item.path}>
              <button type="button" className={`file-button${selected ? ' selected' : ''}`} onClick={() => p.onSelectFile(item)}>
                {song
                  ? <NoteIcon size={p.listIconSize - 2} color={selected ? '#fff' : 'var(--infra-icon-color)'} />
                  : <i className="bi bi-file-earmark-text"
                    style={{ fontSize: `${p.listIconSize}px`, color: selected ? 'inherit' : 'var(--lyrics-icon-color)' }} />}
                <span className="tablet-row-name" style={nameStyle(selected)}>{item.name}</span>
                {song && Object.hasOwn(p.infraLyricsMap, item.path) && (
                  <span className="tablet-linked-mark" style={nameStyle(selected)}>{LINKED_LYRICS_MARK.trim()}</span>
                )}
                {song && selected && (
                  <span role="button" tabIndex={-1} className="list-status-icon" onClick={onStatus}>
                    <i className={`bi ${playing ? 'bi-pause-circle' : 'bi-play-circle'}`} />
                  </span>
                )}
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
