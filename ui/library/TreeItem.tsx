// One row of the library list: a folder of the tree with its open sub-list, or a file button
// (tree and flat list alike). Rows are memoised on plain values, so a new selection redraws
// only the rows on its way instead of every row of a large library.
import { memo } from 'react';

import { LINKED_LYRICS_MARK } from '../i18n/fixedTexts';
import { NoteIcon } from '../widgets/artwork/NoteIcon';
import { isLyricsPath } from '../core/constants';
import type { LibraryNode } from '../core/libraryTypes';
import { isOpen, type OpenFolders } from './libraryLists';
import { pinsWithin, RowList } from './RowList';

const EMPTY_OPEN: OpenFolders = Object.freeze({}) as OpenFolders;

// The selected path for a subtree that holds it, else null so the subtree's props stay put.
export function selectionWithin(folderPath: string, selectedPath: string | null): string | null {
  if (selectedPath === null) return null;
  return selectedPath === folderPath || selectedPath.startsWith(`${folderPath}/`) ? selectedPath : null;
}

export interface FileRowProps {
  node: LibraryNode;
  selected: boolean;
  // The selected song is the one playing: pause icon instead of play.
  playing: boolean;
  linked: boolean;
  flat: boolean;
  header?: boolean;
  listIconSize: number;
  listRowHeight: number;
  onSelect: (node: LibraryNode) => void;
}

export const FileRow = memo(function FileRow(p: FileRowProps) {
  const { node, selected } = p;
  const lyrics = isLyricsPath(node.path);
  const header = p.header === true;
  const showStatus = selected && !header && !lyrics;
  const iconSize = p.listIconSize;
  return (
    <li className={`tree-li tree-li-file${header ? ' smart-list-header' : ''}`} data-path={node.path}>
      <button
        type="button"
        className={`file-button${selected && !header ? ' selected' : ''}`}
        disabled={header}
        onClick={header ? undefined : () => p.onSelect(node)}
      >
        <span className="file-button-main-content">
          {header ? (
            <i className="bi bi-folder-fill" />
          ) : lyrics ? (
            <i
              className="bi bi-file-earmark-text"
              style={{ fontSize: iconSize, width: iconSize, height: iconSize, color: selected ? 'inherit' : 'var(--lyrics-icon-color)' }}
            />
          ) : (
            <NoteIcon size={iconSize - 2} color={selected ? '#FFFFFF' : 'var(--infra-icon-color)'} />
          )}
          <span className="file-name">{node.name}</span>
          {p.linked && !header && <span style={{ position: 'relative', left: -3 }}>{LINKED_LYRICS_MARK}</span>}
        </span>
        {showStatus && (
          <i
            className={`list-status-icon bi ${p.playing ? 'bi-pause-circle' : 'bi-play-circle'}`}
            style={{ fontSize: p.listRowHeight - 8, color: '#ECECEC', position: 'relative', left: p.flat ? 3 : -2 }}
          />
        )}
      </button>
    </li>
  );
});

// Whether every row of the list is one row high: no open folder with children among them.
export function rowsAreUniform(items: readonly LibraryNode[], openFolders: Readonly<OpenFolders>): boolean {
  return !items.some((n) => n.type === 'folder' && !!n.children?.length && isOpen(openFolders, n.path));
}

export interface TreeItemProps {
  node: LibraryNode;
  level: number;
  // As selectionWithin gives it for this row.
  selectedPath: string | null;
  // The selected and wanted paths inside this row's subtree (pinsWithin).
  pins: readonly string[];
  selectedIsPlaying: boolean;
  openFolders: Readonly<OpenFolders>;
  infraLyricsMap: Readonly<Record<string, string>>;
  listIconSize: number;
  listRowHeight: number;
  onSelect: (node: LibraryNode) => void;
  onToggle: (path: string) => void;
}

export const TreeItem = memo(function TreeItem(p: TreeItemProps) {
  const { node } = p;
  if (node.type !== 'folder') {
    const selected = p.selectedPath === node.path;
    return (
      <FileRow node={node} selected={selected} playing={selected && p.selectedIsPlaying}
        linked={Object.hasOwn(p.infraLyricsMap, node.path)} flat={false}
        listIconSize={p.listIconSize} listRowHeight={p.listRowHeight} onSelect={p.onSelect} />
    );
  }
  const open = isOpen(p.openFolders, node.path);
  const selected = p.selectedPath === node.path;
  return (
    <li className="tree-li" data-path={node.path}>
      <span
        className={`folder-span${selected ? ' selected' : ''}`}
        tabIndex={-1}
        onClick={() => {
          p.onSelect(node);
          p.onToggle(node.path);
        }}
      >
        <i className={open ? 'bi bi-folder-fill' : 'bi bi-folder'} /> {node.name}
      </span>
      {open && node.children && node.children.length > 0 && (
        <RowList items={node.children} pins={p.pins} uniform={rowsAreUniform(node.children, p.openFolders)} scroller="self"
          rowHeight={p.listRowHeight} renderRow={(child) => {
            const within = child.type === 'folder' ? selectionWithin(child.path, p.selectedPath)
              : p.selectedPath === child.path ? child.path : null;
            return (
              <TreeItem key={child.path} node={child} level={p.level + 1}
                selectedPath={within} selectedIsPlaying={within !== null && p.selectedIsPlaying}
                pins={pinsWithin(child.path, p.pins)}
                openFolders={child.type === 'folder' ? p.openFolders : EMPTY_OPEN}
                infraLyricsMap={p.infraLyricsMap} listIconSize={p.listIconSize} listRowHeight={p.listRowHeight}
                onSelect={p.onSelect} onToggle={p.onToggle} />
            );
          }} />
      )}
    </li>
  );
});
