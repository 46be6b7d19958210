// The touch layout's search panel: one field and a button; Enter or the button commits.
import { useEffect, useRef, useState } from 'react';

import { text, type MessageTable } from '../i18n/translations';

export const SEARCH_FOCUS_DELAY_MS = 50;

export interface SearchPanelProps {
  initialSearch: string;
  onSearch(text: string): void;
  translations: MessageTable;
}

export function SearchPanel({ initialSearch, onSearch, translations: t }: SearchPanelProps) {
  const [value, setValue] = useState(initialSearch);
  const inputRef = useRef<HTMLInputElement>(null);
  useEffect(() => {
    const timer = setTimeout(() => inputRef.current?.focus(), SEARCH_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  return (
    <div className="info-panel search-panel">
      <div className="info-panel-header"><h3>{text(t, 'search_tooltip')}</h3></div>
      <div className="info-panel-body">
        <input id="search-input" ref={inputRef} type="text" value={value} placeholder={text(t, 'search_placeholder')}
          onChange={(e) => setValue(e.target.value)} onKeyDown={(e) => { if (e.key === 'Enter') onSearch(value); }} />
        <button type="button" className="info-panel-save-btn" onClick={() => onSearch(value)}>{text(t, 'search_commit_button')}</button>
      </div>
    </div>
  );
}
