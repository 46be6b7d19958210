// The extra sounds' own state: the current set of five slots, whether it has changes not yet
// stored as the shown item's own set, the save-as-global mark, the playing flags and the slots
// whose file could not be read.
import { createStore, type Store } from '../core/store';
import type { ExtraSoundSet } from '../core/libraryTypes';
import { initialSet, SLOT_COUNT } from './slotRules';

export interface ExtraSoundsState {
  sounds: ExtraSoundSet;
  hasUnsavedChanges: boolean;
  showGlobalSaveSuccess: boolean;
  playing: readonly boolean[];
  // Per slot, the path that could not be read or decoded (the slot shows as empty), or null.
  unreadable: readonly (string | null)[];
}

export type ExtraSoundsStore = Store<ExtraSoundsState>;

export const createExtraSoundsStore = (): ExtraSoundsStore => createStore<ExtraSoundsState>({
  sounds: initialSet(),
  hasUnsavedChanges: false,
  showGlobalSaveSuccess: false,
  playing: Array(SLOT_COUNT).fill(false),
  unreadable: Array(SLOT_COUNT).fill(null),
});
