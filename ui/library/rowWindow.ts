// Long lists draw only the rows near the visible part of their scroll container, with spacers
// of the same height for the rest, plus every pinned row (the selection, a row about to be
// focused or revealed) wherever it stands, so lookups by data-path keep finding them.
import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore } from 'react';

// Shorter lists are drawn whole.
export const WINDOW_MIN_ROWS = 150;
// Rows drawn before the list has been measured, and beyond each edge of the visible part.
export const WINDOW_FIRST_ROWS = 80;
export const WINDOW_OVERSCAN_ROWS = 40;
// The visible range moves in steps of this many rows, so scrolling redraws now and then.
const WINDOW_STEP_ROWS = 20;

export type RowSegment = { rows: true; start: number; end: number } | { rows: false; start: number; end: number };

export interface VisibleRows {
  start: number;
  end: number;
}

// Rows [start, end) to draw and the gaps between them. Uniform lists (every row one row high)
// get a window around the visible rows and each pinned row on its own, its place held exactly
// by the gaps. A list holding open folders, whose rows have other heights, is drawn from its
// top down past the visible end and its pinned rows, so that every drawn row stands where it belongs.
export function rowSegments(count: number, visible: VisibleRows, pinned: readonly number[], uniform: boolean): RowSegment[] {
  if (count <= WINDOW_MIN_ROWS) return count ? [{ rows: true, start: 0, end: count }] : [];
  const ranges: [number, number][] = [];
  const lastPinned = uniform ? -1 : Math.max(-1, ...pinned.filter((i) => i < count));
  const end = Math.min(count, Math.max(visible.end + WINDOW_OVERSCAN_ROWS, WINDOW_FIRST_ROWS, lastPinned + 1));
  ranges.push([uniform ? Math.max(0, Math.min(visible.start, count) - WINDOW_OVERSCAN_ROWS) : 0, end]);
  for (const i of pinned) if (i >= 0 && i < count) ranges.push([i, i + 1]);
  ranges.sort((a, b) => a[0] - b[0]);
  const merged: [number, number][] = [];
  for (const r of ranges) {
    const last = merged.at(-1);
    if (last && r[0] <= last[1]) last[1] = Math.max(last[1], r[1]);
    else merged.push([r[0], r[1]]);
  }
  const out: RowSegment[] = [];
  let at = 0;
  for (const [s, e] of merged) {
    if (s > at) out.push({ rows: false, start: at, end: s });
    out.push({ rows: true, start: s, end: e });
    at = e;
  }
  if (at < count) out.push({ rows: false, start: at, end: count });
  return out;
}

// ---- rows wanted by the focus and reveal steps ---------------------------------------------

const WANTED_KEPT = 8;
let wanted: readonly string[] = [];
const listeners = new Set<() => void>();

// Asks every list to draw the row of this path (the newest few are kept).
export function wantListRow(path: string | null | undefined): void {
  if (!path || wanted.includes(path)) return;
  wanted = [...wanted, path].slice(-WANTED_KEPT);
  for (const l of listeners) l();
}

export function useWantedRows(): readonly string[] {
  return useSyncExternalStore(
    (l) => { listeners.add(l); return () => listeners.delete(l); },
    () => wanted,
  );
}

// ---- the window of one list ----------------------------------------------------------------

export interface RowWindowOptions {
  count: number;
  pinned: readonly number[];
  uniform: boolean;
  // The element that scrolls (the list itself for a nested list) and the list element.
  scroller: () => HTMLElement | null;
  list: () => HTMLElement | null;
  fallbackPitch: number;
}

export interface RowWindow {
  segments: RowSegment[];
  // The height of one row, margin included.
  pitch: number;
}

export function useRowWindow(o: RowWindowOptions): RowWindow {
  const [visible, setVisible] = useState<VisibleRows>({ start: 0, end: 0 });
  const pitchRef = useRef(o.fallbackPitch);
  const windowed = o.count > WINDOW_MIN_ROWS;
  const latest = useRef(o);
  latest.current = o;

  // The pitch from two drawn rows in a row, once there are any. A uniform list measures it once
  // for each row height, not at every render: reading it forces a layout of the whole page in
  // the middle of an arrow step, and the step's other changes then lay it out once more. A list
  // with open folders, whose first rows may be taller, measures at every render as it always did.
  const measuredFor = useRef<number | null>(null);
  useLayoutEffect(() => {
    if (!windowed || (o.uniform && measuredFor.current === o.fallbackPitch)) return;
    measuredFor.current = null;
    const rows = o.list()?.querySelectorAll<HTMLElement>(':scope > li[data-path]');
    // Two rows with no spacer between them (a pinned row may stand alone above the window).
    if (rows && rows.length > 1 && rows[0].nextElementSibling === rows[1]) {
      const d = rows[1].offsetTop - rows[0].offsetTop;
      if (d > 0) {
        pitchRef.current = d;
        if (o.uniform) measuredFor.current = o.fallbackPitch;
      }
    }
  });

  useEffect(() => {
    if (!windowed) return;
    const scroller = latest.current.scroller();
    if (!scroller) return;
    const measure = () => {
      const { list, count } = latest.current;
      const el = list();
      if (!el) return;
      const top = el === scroller ? 0 : el.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;
      const pitch = pitchRef.current;
      const from = Math.max(0, Math.floor((scroller.scrollTop - top) / pitch));
      const to = Math.min(count, Math.ceil((scroller.scrollTop - top + scroller.clientHeight) / pitch));
      const start = Math.floor(from / WINDOW_STEP_ROWS) * WINDOW_STEP_ROWS;
      const end = Math.ceil(to / WINDOW_STEP_ROWS) * WINDOW_STEP_ROWS;
      setVisible((v) => (v.start === start && v.end === end ? v : { start, end }));
    };
    measure();
    scroller.addEventListener('scroll', measure, { passive: true });
    const resize = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    resize?.observe(scroller);
    return () => {
      scroller.removeEventListener('scroll', measure);
      resize?.disconnect();
    };
  }, [windowed, o.count]);

  return { segments: rowSegments(o.count, visible, o.pinned, o.uniform), pitch: pitchRef.current };
}

// The list item that stands for rows not drawn; it has no data-path, so no lookup finds it.
export function spacerStyle(rows: number, pitch: number): { height: number } {
  return { height: rows * pitch };
}
