// The header: the logo and the left-panel button, then the icon buttons in their order and the
// language button. The language list closes only by a choice or by its button.
import { PRODUCT_NAME } from '../i18n/fixedTexts';
import { languageTriggerText, SUPPORTED_LANGUAGES, type LanguageCode } from '../i18n/languages';
import { text, type MessageTable } from '../i18n/translations';
import type { Command } from '../model/commands';
import type { Settings } from '../settings/settingsRecord';
import { AppLogo } from '../widgets/artwork/AppLogo';
import { headerButtons, type HeaderButton, type HeaderState } from './headerButtons';

export interface TabletHeaderProps {
  state: HeaderState;
  settings: Settings;
  lang: LanguageCode;
  translations: MessageTable;
  dispatch: (command: Command) => void;
}

function tooltipOf(t: MessageTable, b: HeaderButton): string | undefined {
  if (b.id === 'find') return text(t, 'find_playing_song', 'Çalan Şarkıyı Bul');
  if (b.id === 'prompter') return text(t, 'prompter_title');
  if (b.id === 'edit') return text(t, 'edit_lyrics');
  return undefined;
}

const prompterLook = (running: boolean, highlight: string) => ({
  background: running ? highlight : 'transparent', color: running ? '#fff' : undefined, transition: 'background 0.2s, color 0.2s',
});

export function TabletHeader({ state, settings, lang, translations: t, dispatch }: TabletHeaderProps) {
  const run = (b: HeaderButton) => { for (const c of b.commands ?? []) dispatch(c); };
  return (
    <header className="app-header">
      <div className="header-left-section">
        <div className="logo-container">
          <AppLogo lyricsColor={settings.highlightColor} infraColor={settings.infraIconColor} />
          <span className="logo-text">{PRODUCT_NAME}</span>
        </div>
        <button type="button" className="tablet-icon-btn sidebar-toggle-btn" title={text(t, 'toggle_sidebar', 'Toggle Sidebar')}
          onClick={() => dispatch({ type: 'toggleLeftPanel' })}>
          <i className="bi bi-layout-sidebar" />
        </button>
      </div>
      <div className="header-right-section">
        {headerButtons(state).map((b) => (
          <button type="button" key={b.id} data-button={b.id} title={tooltipOf(t, b)}
            className={`tablet-icon-btn${b.id === 'find' ? ' find-playing-song-btn' : ''}${b.id === 'language' ? ' language-btn' : ''}${b.active ? ' active' : ''}`}
            style={b.id === 'prompter' ? prompterLook(state.isPrompterScrolling, settings.highlightColor) : b.faded ? { opacity: 0.3 } : undefined}
            aria-disabled={b.commands === null || undefined}
            onClick={() => run(b)}>
            {b.icon ? <i className={b.icon} /> : languageTriggerText(lang)}
          </button>
        ))}
      </div>
      {state.isLanguageMenuOpen && (
        <div className="language-dropdown-container">
          <div className="language-dropdown">
            {SUPPORTED_LANGUAGES.map((l) => (
              <button type="button" key={l.code} className={l.code === lang ? 'active' : undefined}
                onClick={() => { dispatch({ type: 'setLanguage', lang: l.code }); dispatch({ type: 'setLanguageMenuOpen', open: false }); }}>
                {l.name}
              </button>
            ))}
          </div>
        </div>
      )}
    </header>
  );
}
