// The search box's text field. It alone follows the typed text, so a keystroke renders this
// field again and not the layout around it; Enter and Escape belong to the key map.
import type { RefObject } from 'react';

import { useSelected } from '../core/store';
import type { SearchStore } from './searchStore';

export interface SearchBoxInputProps {
  search: SearchStore;
  inputRef: RefObject<HTMLInputElement | null>;
  placeholder: string;
}

export function SearchBoxInput({ search, inputRef, placeholder }: SearchBoxInputProps) {
  const value = useSelected(search, (s) => s.searchInput);
  return (
    <input ref={inputRef} type="text" placeholder={placeholder} value={value}
      onChange={(e) => search.set({ searchInput: e.target.value })} />
  );
}
