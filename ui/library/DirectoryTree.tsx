// The library list as a whole: a collapsible tree, or a flat list with an optional title and
// the smart view's fixed header row. It keeps the selected row in view.
import './library.css';

import { useCallback, useEffect, useLayoutEffect, useMemo, useRef } from 'react';

import type { MessageTable } from '../i18n/translations';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import { isHeaderRow, type ListTitle, type OpenFolders, type SelectOptions } from './libraryLists';
import { scrollListRowIntoView } from './navigationFocus';
import { pinsWithin, RowList } from './RowList';
import { useWantedRows } from './rowWindow';
import { FileRow, rowsAreUniform, selectionWithin, TreeItem } from './TreeItem';

export interface DirectoryTreeProps {
  directories: LibraryNode[];
  onItemSelect: (item: LibraryNode | null, options?: SelectOptions) => void;
  selectedItem: LibraryNode | null;
  mode: LibraryMode;
  openFolders: Readonly<OpenFolders>;
  toggleFolder: (path: string) => void;
  isFlatList: boolean;
  listTitle: ListTitle | null;
  translations?: Readonly<MessageTable>;
  infraLyricsMap: Readonly<Record<string, string>>;
  isPlaying: boolean;
  nowPlayingItem: LibraryNode | null;
  autoPlay?: boolean;
  listRowHeight: number;
  // Text size comes through the theme variable; kept for the frame's property list.
  listFontSize?: number;
  listIconSize: number;
}

export function DirectoryTree(props: DirectoryTreeProps) {
  const rootRef = useRef<HTMLElement | null>(null);
  const setRoot = useCallback((el: HTMLElement | null) => { rootRef.current = el; }, []);

  // Stable handlers for the memoised rows; they always call the newest callbacks.
  const selectRef = useRef(props.onItemSelect);
  const toggleRef = useRef(props.toggleFolder);
  useLayoutEffect(() => {
    selectRef.current = props.onItemSelect;
    toggleRef.current = props.toggleFolder;
  });
  const onSelect = useCallback((node: LibraryNode) => selectRef.current(node), []);
  const onToggle = useCallback((path: string) => toggleRef.current(path), []);

  const selectedPath = props.selectedItem?.path ?? null;
  // Long lists draw only some rows: the selected one and those the focus and reveal steps want stay drawn.
  const wanted = useWantedRows();
  const pins = useMemo(() => (selectedPath === null ? wanted : [selectedPath, ...wanted]), [selectedPath, wanted]);
  const selectedIsPlaying = props.isPlaying && selectedPath !== null && props.nowPlayingItem?.path === selectedPath;

  // Also on mount, which is when the volume adjuster gives the left panel back.
  useEffect(() => {
    if (selectedPath !== null) scrollListRowIntoView(rootRef.current, selectedPath, 'nearest');
  }, [selectedPath]);

  const rowProps = {
    openFolders: props.openFolders,
    infraLyricsMap: props.infraLyricsMap,
    listIconSize: props.listIconSize,
    listRowHeight: props.listRowHeight,
    onSelect,
    onToggle,
  };

  const treeRow = (node: LibraryNode) => {
    const within = node.type === 'folder' ? selectionWithin(node.path, selectedPath)
      : selectedPath === node.path ? selectedPath : null;
    return (
      <TreeItem key={node.path} node={node} level={0} selectedPath={within} pins={pinsWithin(node.path, pins)}
        selectedIsPlaying={within !== null && selectedIsPlaying} {...rowProps} />
    );
  };

  if (!props.isFlatList) {
    return (
      <RowList items={props.directories} pins={pins} uniform={rowsAreUniform(props.directories, props.openFolders)}
        scroller="parent" rowHeight={props.listRowHeight} renderRow={treeRow} listRef={setRoot} />
    );
  }

  const [first, ...others] = props.directories;
  const header = first && isHeaderRow(first) ? first : null;
  const rows = header ? others : props.directories;
  const flatRow = (node: LibraryNode) => {
    if (node.type === 'folder') return treeRow(node);
    const selected = selectedPath === node.path;
    return (
      <FileRow key={node.path} node={node} selected={selected} playing={selected && selectedIsPlaying}
        linked={Object.hasOwn(props.infraLyricsMap, node.path)} flat
        listIconSize={props.listIconSize} listRowHeight={props.listRowHeight} onSelect={onSelect} />
    );
  };
  const title = props.listTitle;
  return (
    <div className="search-results-wrapper" ref={setRoot}>
      {title && (
        <div className="search-results-header" style={{ display: 'flex', flexDirection: 'column', gap: 2, marginBottom: 8 }}>
          <span style={{ fontSize: '0.8rem', opacity: 0.8 }}>{title.heading}</span>
          <span style={{ color: '#00FF66', fontWeight: 400 }}>{title.detail}</span>
        </div>
      )}
      {header && (
        <ul className="tree-ul">
          <FileRow node={header} selected={false} playing={false} linked={false} flat header
            listIconSize={props.listIconSize} listRowHeight={props.listRowHeight} onSelect={onSelect} />
        </ul>
      )}
      <div className="search-results-list">
        <RowList items={rows} pins={pins} uniform scroller="parent" rowHeight={props.listRowHeight} renderRow={flatRow} />
      </div>
    </div>
  );
}

export default DirectoryTree;
