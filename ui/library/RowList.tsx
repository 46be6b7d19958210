// One list of library rows (class tree-ul), drawn whole when short and windowed when long.
import { useCallback, useRef, type ReactNode } from 'react';

import type { LibraryNode } from '../core/libraryTypes';
import { spacerStyle, useRowWindow } from './rowWindow';

const EMPTY: readonly string[] = Object.freeze([]);

// The pins (selected or wanted paths) that lie in the subtree of `path`; the same empty list otherwise.
export function pinsWithin(path: string, pins: readonly string[]): readonly string[] {
  if (!pins.length) return EMPTY;
  const inside = pins.filter((p) => p === path || p.startsWith(`${path}/`));
  // The same list when all of it lies inside, so memoised rows on the way keep their props.
  return inside.length === pins.length ? pins : inside.length ? inside : EMPTY;
}

export interface RowListProps {
  items: readonly LibraryNode[];
  // Rows whose path is pinned, or holds a pinned path, are always drawn.
  pins: readonly string[];
  // False while a row may be taller than one row (an open folder with children).
  uniform: boolean;
  // "self": the list scrolls itself (a nested list); "parent": its parent element scrolls.
  scroller: 'self' | 'parent';
  rowHeight: number;
  renderRow: (node: LibraryNode, index: number) => ReactNode;
  listRef?: (el: HTMLUListElement | null) => void;
}

export function RowList(p: RowListProps) {
  const listRef = useRef<HTMLUListElement | null>(null);
  const outerRef = p.listRef;
  const setList = useCallback((el: HTMLUListElement | null) => { listRef.current = el; outerRef?.(el); }, [outerRef]);
  const list = useCallback(() => listRef.current, []);
  const scrollerKind = p.scroller;
  const scroller = useCallback(() => (scrollerKind === 'self' ? listRef.current : listRef.current?.parentElement ?? null), [scrollerKind]);
  const pinned: number[] = [];
  if (p.items.length && p.pins.length) {
    p.items.forEach((node, i) => {
      if (p.pins.some((pin) => pin === node.path || (node.type === 'folder' && pin.startsWith(`${node.path}/`)))) pinned.push(i);
    });
  }
  // Rows are the row height plus their 1 px bottom margin until one is measured.
  const { segments, pitch } = useRowWindow({ count: p.items.length, pinned, uniform: p.uniform, scroller, list, fallbackPitch: p.rowHeight + 1 });
  return (
    <ul className="tree-ul" ref={setList}>
      {/* One keyed array: a row keeps its element (and its focus) while the window moves. */}
      {segments.flatMap((s) => (s.rows
        ? p.items.slice(s.start, s.end).map((node, i) => p.renderRow(node, s.start + i))
        : [<li key={`gap ${s.start}`} className="tree-spacer" aria-hidden="true" style={spacerStyle(s.end - s.start, pitch)} />]))}
    </ul>
  );
}
