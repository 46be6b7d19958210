// What covers the layout: one right-hand panel and one modal at most, the language menu and
// the speed indicator. A panel or modal whose part is not built yet never opens, so its key
// changes nothing and every other key keeps working.
import { createStore, type Store } from '../core/store';
import type { ModalName, PanelName } from './commands';
import { oneRightPanel } from './policy';

export interface OverlayState {
  panel: PanelName | null;
  modal: ModalName | null;
  isLanguageMenuOpen: boolean;
  isSpeedIndicatorVisible: boolean;
  // The extra sound whose editor is open: it stays over the panel, which Escape may close behind it.
  soundEditorSlot: number | null;
}

export type OverlayStore = Store<OverlayState>;

// The built ones.
export const AVAILABLE_PANELS: ReadonlySet<PanelName> = new Set<PanelName>(['info', 'filter', 'eq', 'extraSounds']);
export const AVAILABLE_MODALS: ReadonlySet<ModalName> = new Set<ModalName>(['settings', 'help']);

export const createOverlayStore = (): OverlayStore => createStore<OverlayState>({
  panel: null, modal: null, isLanguageMenuOpen: false, isSpeedIndicatorVisible: false, soundEditorSlot: null,
});

// The panel after a toggle, by the layout's rule (the desktop's: the same panel closes, another
// one takes its place).
export function toggledPanel(open: PanelName | null, panel: PanelName, available = AVAILABLE_PANELS, rule = oneRightPanel): PanelName | null {
  if (!available.has(panel)) return open;
  return rule(open, panel);
}

export function openedModal(open: ModalName | null, modal: ModalName, available = AVAILABLE_MODALS): ModalName | null {
  return available.has(modal) ? modal : open;
}
