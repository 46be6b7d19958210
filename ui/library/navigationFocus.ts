// Finding, scrolling and focusing list rows by their data-path. Every call looks the row up
// afresh, so a timer that fires after the list changed finds nothing rather than a stale row.
// A long list draws only some rows: a row that must be scrolled to or focused is asked for
// (wantListRow), so the next attempt finds it.
import { wantListRow } from './rowWindow';

export { wantListRow };

// A CSS string body: backslashes, quotes and line breaks escaped.
function cssString(value: string): string {
  return value.replace(/[\\"]/g, '\\$&').replace(/\n/g, '\\a ').replace(/\r/g, '\\d ');
}

export function findListRow(container: ParentNode | null | undefined, path: string): HTMLElement | null {
  if (!container) return null;
  return container.querySelector<HTMLElement>(`li.tree-li[data-path="${cssString(path)}"]`);
}

// The row's own clickable part (a file's button or a folder's label), not the nested list.
export function rowHandle(row: HTMLElement): HTMLElement {
  for (const child of Array.from(row.children)) {
    if (child instanceof HTMLElement && (child.classList.contains('file-button') || child.classList.contains('folder-span'))) {
      return child;
    }
  }
  return row;
}

export type RowScrollBlock = 'nearest' | 'center';

// Answers whether the row was there.
export function scrollListRowIntoView(container: ParentNode | null | undefined, path: string, block: RowScrollBlock = 'nearest'): boolean {
  const row = findListRow(container, path);
  if (!row) {
    wantListRow(path);
    return false;
  }
  const handle = rowHandle(row);
  // jsdom has no scrollIntoView.
  if (typeof handle.scrollIntoView === 'function') handle.scrollIntoView({ block, inline: 'nearest', behavior: 'instant' });
  return true;
}

export function focusListRow(container: ParentNode | null | undefined, path: string): boolean {
  const row = findListRow(container, path);
  if (!row) {
    wantListRow(path);
    return false;
  }
  rowHandle(row).focus({ preventScroll: true });
  return true;
}

export const FOCUS_RETRY_DELAYS_MS: readonly number[] = Object.freeze([50, 150, 300, 600, 1000]);

export interface FocusRestoreRequest {
  container: () => ParentNode | null | undefined;
  // Path of the row to focus; none sends the focus to the main panel.
  targetPath: string | null;
  mainPanel: () => HTMLElement | null | undefined;
}

// Fields that take typing: a slider or a button may give the focus back to the list.
const NOT_TYPED_INTO = new Set(['button', 'checkbox', 'radio', 'range', 'color', 'file', 'image', 'reset', 'submit']);
const takesTyping = (el: Element | null) => !!el && ((el instanceof HTMLInputElement && !NOT_TYPED_INTO.has(el.type))
  || el instanceof HTMLTextAreaElement || (el instanceof HTMLElement && el.isContentEditable));

// A field of an open side panel or dialog, or any field being typed into (the volume
// adjuster's level opened a moment before), keeps the focus the user gave it: typed letters
// must reach it, not act as shortcuts on the list.
export function focusHeldByPanel(active: Element | null = document.activeElement): boolean {
  return !!active?.closest('.right-panel-container, [role="dialog"]') || takesTyping(active);
}

// One attempt: the row, else the main panel, else the window when nothing holds the focus.
export function focusListTargetOnce(req: FocusRestoreRequest): void {
  if (focusHeldByPanel()) return;
  if (req.targetPath !== null && focusListRow(req.container(), req.targetPath)) return;
  req.mainPanel()?.focus({ preventScroll: true });
  const active = document.activeElement;
  if (!active || active === document.body) window.focus();
}

// The five delayed attempts; answers the function that cancels those not yet run.
export function scheduleListFocus(req: FocusRestoreRequest, delays: readonly number[] = FOCUS_RETRY_DELAYS_MS): () => void {
  wantListRow(req.targetPath);
  const timers = delays.map((ms) => setTimeout(() => focusListTargetOnce(req), ms));
  return () => timers.forEach(clearTimeout);
}
