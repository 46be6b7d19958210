import { cleanup, render } from '@testing-library/react';
import { createRef } from 'react';
import { afterEach, describe, expect, it } from 'vitest';

import * as fixed from '../i18n/fixedTexts';
import { LANGUAGE_CODES, languageTriggerText } from '../i18n/languages';
import { patchTranslations, toUpperInvariant, translationsFor } from '../i18n/translations';
import { createSearchStore } from '../library/searchStore';
import { DEFAULT_SETTINGS } from '../settings/settingsRecord';
import { DesktopHeader } from './DesktopHeader';

patchTranslations();
afterEach(cleanup);

function header(lang: (typeof LANGUAGE_CODES)[number], searchOpen = false, menuOpen = false) {
  const noop = () => {};
  return render(
    <DesktopHeader translations={translationsFor(lang, 'desktop')} settings={{ ...DEFAULT_SETTINGS, manualCrossfade: true }}
      mode="lyrics" focusedPanel="left" isSearchOrFilterActive={false} onModeChange={noop} lang={lang} setLang={noop}
      isLanguageMenuOpen={menuOpen} setLanguageMenuOpen={noop} isSearchPanelOpen={searchOpen}
      search={createSearchStore()} onSearchType={noop} searchInputRef={createRef()} onToggleSearchPanel={noop} onToggleFilterPanel={noop}
      onHelp={noop} onSettings={noop} onMinimize={noop} onClose={noop} />,
  );
}

describe('desktop header texts', () => {
  it.each(['en', 'tr'] as const)('every tooltip, placeholder and label comes from the %s catalogue', (lang) => {
    const { container } = header(lang, true);
    // The language button writes its message in capitals.
    const catalogue = new Set(Object.values(translationsFor(lang, 'desktop')).flatMap((t) => [t, toUpperInvariant(t)]));
    const fixedTexts = new Set(Object.values(fixed).filter((v): v is string => typeof v === 'string'));
    fixedTexts.add(languageTriggerText(lang));
    const shown = [
      ...[...container.querySelectorAll('[title]')].map((e) => e.getAttribute('title')!),
      ...[...container.querySelectorAll('[placeholder]')].map((e) => e.getAttribute('placeholder')!),
      ...[...container.querySelectorAll('button, span')].filter((e) => e.children.length === 0).map((e) => e.textContent!.trim()),
    ].filter((t) => t !== '');
    expect(shown.length).toBeGreaterThan(8);
    expect(shown.filter((t) => !catalogue.has(t) && !fixedTexts.has(t))).toEqual([]);
  });

  it('the English tooltips are English', () => {
    const { container } = header('en');
    const titles = [...container.querySelectorAll('[title]')].map((e) => e.getAttribute('title'));
    expect(titles).toEqual(expect.arrayContaining(['SEARCH', 'FILTER', 'HELP']));
    expect(titles.filter((t) => /[ğüşıöçİĞÜŞÖÇ]|ARAMA|FİLTRE/.test(t ?? ''))).toEqual([]);
  });

  it('the language button has its tooltip while the menu is closed, and none over the open menu', () => {
    const trigger = (menuOpen: boolean) => {
      cleanup();
      return header('en', false, menuOpen).container.querySelector('.language-selector-trigger')!.getAttribute('title');
    };
    expect(trigger(false)).toBe('CHANGE LANGUAGE');
    expect(trigger(true)).toBeNull();
  });
});
