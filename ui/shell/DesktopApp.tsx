// The desktop layout unit. Its main component grows with the library, lyrics and
// playback work; for now it starts, merges the layout's texts, applies the theme,
// shows the header frame and removes the splash.
import './styles/desktop.css';

import { useEffect } from 'react';

import { PRODUCT_NAME } from '../i18n/fixedTexts';
import { patchTranslations, translationsFor } from '../i18n/translations';
import { DEFAULT_SETTINGS } from '../settings/settingsRecord';
import { applyThemeVariables } from '../settings/theme';
import { AppLogo } from './artwork/AppLogo';
import { closeWindow, minimizeWindow } from './sharedUnit';
import { scheduleSplashRemoval } from './splash';

patchTranslations();

export function DesktopApp() {
  const translations = translationsFor('en', 'desktop');
  const settings = DEFAULT_SETTINGS;
  useEffect(() => scheduleSplashRemoval(), []);
  useEffect(() => applyThemeVariables(settings, true), [settings]);
  const report = (e: unknown) => console.warn(e);
  return (
    <div className="dj-app-container" data-layout="desktop">
      <header className="app-header" data-host-drag-region>
        <div className="logo-container">
          <AppLogo lyricsColor={settings.lyricsIconColor} infraColor={settings.infraIconColor} />
          <span className="logo-text">{PRODUCT_NAME}</span>
        </div>
        <div className="header-mode-buttons">
          <button type="button" className="header-mode-btn active">{translations.lyrics_mode}</button>
          <button type="button" className="header-mode-btn">{translations.infra_mode}</button>
        </div>
        <div className="window-controls">
          <button type="button" className="wc-minimize" title={translations.minimize_window}
            onClick={() => minimizeWindow().catch(report)}><i className="bi bi-dash-lg" /></button>
          <button type="button" className="wc-close" title={translations.close_window}
            onClick={() => closeWindow().catch(report)}><i className="bi bi-x-lg" /></button>
        </div>
      </header>
      <div className="main-content" />
    </div>
  );
}

export default DesktopApp;
