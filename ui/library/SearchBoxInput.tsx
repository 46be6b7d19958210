// The search box's text field. It alone follows the typed text, so a keystroke renders this
// field again and not the layout around it; Enter and Escape belong to the key map.
import type { RefObject } from 'react';

import { useSelected } from '../core/store';
import type { SearchStore } from './searchStore';

export interface SearchBoxInputProps {
  // Read only: the typed text goes out as a command.
  search: SearchStore;
  onType(text: string): void;
  inputRef: RefObject<HTMLInputElement | null>;
  placeholder: string;
}

export function SearchBoxInput({ search, onType, inputRef, placeholder }: SearchBoxInputProps) {
  const value = useSelected(search, (s) => s.searchInput);
  return (
    <input ref={inputRef} type="text" placeholder={placeholder} value={value}
      onChange={(e) => onType(e.target.value)} />
  );
}
