// Keyboard focus shared by the file-info and filter panels: their own Tab cycle.
import { useCallback, useEffect, useRef, type KeyboardEvent } from 'react';

// The engine or a closing list may take the focus back just after it moved.
export const REFOCUS_DELAY_MS = 20;

// An editable combo box is typed into, so its input takes the focus, not its container.
export function focusTargetOf(el: HTMLElement): HTMLElement {
  return el.querySelector<HTMLElement>('input') ?? el;
}

// The index to move to, or -1 with nothing to move to. Outside the order, Tab starts at either end.
export function nextIndex(current: number, count: number, backwards: boolean): number {
  if (count === 0) return -1;
  if (current < 0) return backwards ? count - 1 : 0;
  return (current + (backwards ? count - 1 : 1)) % count;
}

// `fields` gives the enabled members of the cycle, in order, each time Tab is pressed.
export function usePanelFocus(fields: () => readonly (HTMLElement | null)[]) {
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);

  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);

  const focusField = useCallback((el: HTMLElement | null, again = true) => {
    if (!el) return;
    const target = focusTargetOf(el);
    target.focus();
    if (!again) return;
    const timer = setTimeout(() => {
      timers.current = timers.current.filter((t) => t !== timer);
      if (target.isConnected) target.focus();
    }, REFOCUS_DELAY_MS);
    timers.current.push(timer);
  }, []);

  // Capture phase: a drop-down stops the keys it sees from reaching its ancestors.
  const onTabKey = useCallback(
    (e: KeyboardEvent<HTMLElement>) => {
      if (e.key !== 'Tab') return false;
      e.preventDefault();
      e.stopPropagation();
      const order = fields().filter((el): el is HTMLElement => el !== null);
      const active = document.activeElement;
      const current = order.findIndex((el) => el === active || (active !== null && el.contains(active)));
      const index = nextIndex(current, order.length, e.shiftKey);
      if (index >= 0) focusField(order[index]);
      return true;
    },
    [fields, focusField],
  );

  return { focusField, onTabKey };
}
