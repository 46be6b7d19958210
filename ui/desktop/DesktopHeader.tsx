// The desktop header: logo, mode buttons, drag region, search box, filter button,
// language menu, help and settings icons and the window controls.
import type { RefObject } from 'react';

import type { LibraryMode } from '../core/libraryTypes';
import { CROSSFADE_MARK, FILTER_SHORTCUT_MARK, PRODUCT_NAME, SEARCH_SHORTCUT_MARK } from '../i18n/fixedTexts';
import type { LanguageCode } from '../i18n/languages';
import { text, type MessageTable } from '../i18n/translations';
import { SearchBoxInput } from '../library/SearchBoxInput';
import type { SearchStore } from '../library/searchStore';
import type { Settings } from '../settings/settingsRecord';
import { AppLogo } from '../widgets/artwork/AppLogo';
import { LanguageMenu } from './LanguageMenu';

export interface DesktopHeaderProps {
  translations: MessageTable;
  settings: Settings;
  mode: LibraryMode;
  focusedPanel: 'left' | 'right';
  isSearchOrFilterActive: boolean;
  onModeChange: (mode: LibraryMode) => void;
  lang: LanguageCode;
  setLang: (lang: LanguageCode) => void;
  isLanguageMenuOpen: boolean;
  setLanguageMenuOpen: (open: boolean | 'toggle') => void;
  isSearchPanelOpen: boolean;
  // The box's field reads the typed text from the store itself and sends each change.
  search: SearchStore;
  onSearchType: (text: string) => void;
  searchInputRef: RefObject<HTMLInputElement | null>;
  onToggleSearchPanel: () => void;
  onToggleFilterPanel: () => void;
  onHelp: () => void;
  onSettings: () => void;
  onMinimize: () => void;
  onClose: () => void;
}

export function DesktopHeader(p: DesktopHeaderProps) {
  const t = p.translations;
  const modeButton = (mode: LibraryMode, key: string) => (
    <button type="button" className={`header-mode-btn${p.mode === mode ? ' active' : ''}`}
      onClick={() => { if (!p.isSearchOrFilterActive) p.onModeChange(mode); }}>
      {text(t, key)}
    </button>
  );
  return (
    <header className={`app-header${p.focusedPanel === 'right' ? ' right-panel-active' : ''}`}>
      <div className="logo-container">
        <AppLogo lyricsColor={p.settings.highlightColor} infraColor={p.settings.infraIconColor} />
        <span className="logo-text">{PRODUCT_NAME}</span>
      </div>
      <div className="header-mode-buttons">
        {modeButton('lyrics', 'lyrics_mode')}
        {modeButton('infra', 'infra_mode')}
        {p.settings.manualCrossfade && (
          <span style={{ fontSize: '0.8rem', color: '#00FF66', fontWeight: 'normal', marginLeft: -2,
            position: 'relative', top: -1, userSelect: 'none' }}>{CROSSFADE_MARK}</span>
        )}
      </div>
      <div data-host-drag-region="" />
      <div className="header-interactive-controls">
        <div className={`header-search-container${p.isSearchPanelOpen ? ' visible' : ''}`}
          title={text(t, 'search_tooltip')}
          onClick={() => { if (!p.isSearchPanelOpen) p.onToggleSearchPanel(); }}>
          <span>{SEARCH_SHORTCUT_MARK}</span>
          <i className="bi bi-search" />
          <SearchBoxInput search={p.search} onType={p.onSearchType} inputRef={p.searchInputRef} placeholder={text(t, 'search_placeholder')} />
          {/* Enter and Escape in the box are the key map's, so each is handled once. */}
        </div>
        <button type="button" className="header-action-btn" title={text(t, 'filter_button')}
          onClick={p.onToggleFilterPanel}>
          <span>{FILTER_SHORTCUT_MARK}</span>
          <i className="bi bi-funnel" />
        </button>
      </div>
      <div className="header-actions">
        <LanguageMenu lang={p.lang} isOpen={p.isLanguageMenuOpen} setOpen={p.setLanguageMenuOpen}
          onChoose={p.setLang} translations={t} />
        <i className="bi bi-question-circle" title={text(t, 'help_title')} onClick={p.onHelp} />
        <i className="bi bi-gear" title={text(t, 'settings_title')} onClick={p.onSettings} />
        <div className="window-controls">
          <i className="bi bi-dash-lg wc-minimize" title={text(t, 'minimize_window')} onClick={p.onMinimize} />
          <i className="bi bi-x-lg wc-close" title={text(t, 'close_window')} onClick={p.onClose} />
        </div>
      </div>
    </header>
  );
}
