// Pulls the keyboard focus back to the page: the host's window focus, the page's own, a
// synthetic click on the body and the left panel. Our own focus request answers with a focus
// event; that event must not start new passes, or the forcing feeds itself.
export const START_FOCUS_DELAYS_MS: readonly number[] = [0, 10, 50, 100, 200, 400, 800, 1500];
export const WINDOW_FOCUS_DELAYS_MS: readonly number[] = [100, 400];
export const SELECTION_FOCUS_DELAYS_MS: readonly number[] = [10, 50, 150, 300];
// A focus event this soon after our own request is its answer.
export const OWN_FOCUS_ECHO_MS = 500;

export interface FocusForcingDeps {
  requestWindowFocus(): Promise<unknown>;
  now(): number;
  doc?: Document;
}

// Where the user is typing or working: a text field, editable content, a side panel or a dialog.
const HOLDS_FOCUS = [
  'input', 'textarea', 'select', '[contenteditable]:not([contenteditable="false"])',
  '[role="dialog"]', 'dialog', '.right-panel-container', '.tablet-side-panel', '.modal-backdrop', '.settings-window',
].join(', ');

export function focusIsHeld(doc: Document): boolean {
  const active = doc.activeElement;
  return !!active && active !== doc.body && active.closest(HOLDS_FOCUS) !== null;
}

export function createFocusForcing(deps: FocusForcingDeps) {
  const doc = deps.doc ?? document;
  const timers = new Set<ReturnType<typeof setTimeout>>();
  let lastRequest = -Infinity;
  let selectionTimers: ReturnType<typeof setTimeout>[] = [];

  // Runs one pass unless the user's focus is somewhere it must stay; answers whether it ran.
  function windowPass(): boolean {
    if (focusIsHeld(doc)) return false;
    lastRequest = deps.now();
    deps.requestWindowFocus().catch(() => {});
    doc.defaultView?.focus();
    try {
      for (const type of ['mousedown', 'mouseup', 'click']) {
        doc.body.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true }));
      }
    } catch (e) {
      console.error('Focus event simulation failed:', e);
    }
    return true;
  }

  function forceWindowFocus(): void {
    if (windowPass()) doc.getElementById('left-sidebar')?.focus();
  }

  const later = (delay: number, run: () => void) => {
    const timer = setTimeout(() => { timers.delete(timer); run(); }, delay);
    timers.add(timer);
    return timer;
  };

  // At once, then after each delay.
  function passes(delays: readonly number[], run: () => void): ReturnType<typeof setTimeout>[] {
    run();
    return delays.map((d) => later(d, run));
  }

  return {
    forceWindowFocus,
    pending: () => timers.size,
    atStart: () => { passes(START_FOCUS_DELAYS_MS, forceWindowFocus); },
    // A focus event from the host: our own echo, or one during running passes, starts nothing.
    onWindowFocus: () => {
      if (timers.size > 0 || deps.now() - lastRequest < OWN_FOCUS_ECHO_MS) return;
      passes(WINDOW_FOCUS_DELAYS_MS, forceWindowFocus);
    },
    // The selected row takes the focus; the passes of an earlier selection are dropped.
    onSelection: (focusRow: () => void) => {
      for (const t of selectionTimers) { clearTimeout(t); timers.delete(t); }
      selectionTimers = passes(SELECTION_FOCUS_DELAYS_MS, () => {
        if (!windowPass()) return;
        doc.body.focus();
        focusRow();
      });
    },
    stop: () => { for (const t of timers) clearTimeout(t); timers.clear(); selectionTimers = []; },
  };
}

export type FocusForcing = ReturnType<typeof createFocusForcing>;

// The selected node's row, else the left panel and then the list container.
export function focusSelectedRow(path: string | null, doc: Document = document): void {
  const quoted = path === null ? null : path.replace(/[\\"]/g, '\\$&');
  const row = quoted === null ? null : doc.querySelector<HTMLElement>(
    `li[data-path="${quoted}"] .folder-span, [data-path="${quoted}"] .file-button, [data-path="${quoted}"] button, [data-path="${quoted}"] li`,
  );
  if (row) { row.focus({ preventScroll: true }); return; }
  doc.getElementById('left-sidebar')?.focus({ preventScroll: true });
  doc.querySelector<HTMLElement>('.directory-tree-container')?.focus({ preventScroll: true });
}
