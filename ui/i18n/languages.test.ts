import { describe, expect, it, vi } from 'vitest';

import {
  chooseStartLanguage,
  isRightToLeft,
  isSupportedLanguage,
  LANGUAGE_STORAGE_KEY,
  languageFromLocale,
  languageFromSystem,
  languageTriggerText,
  readStoredLanguage,
  storedLanguageChoice,
  storeLanguage,
  SUPPORTED_LANGUAGES,
  tabletStartLanguage,
  textDirection,
} from './languages';
import { translationMap } from './translations';

describe('language list', () => {
  it('lists the eleven languages in menu order with their own names, as the tables do', () => {
    expect(SUPPORTED_LANGUAGES.map(({ code, name }) => `${code} ${name}`)).toEqual([
      'tr Türkçe', 'en English', 'zh 中文', 'ru Русский', 'hi हिन्दी', 'es Español',
      'de Deutsch', 'fr Français', 'nl Nederlands', 'pt Português', 'ar العربية',
    ]);
    expect(Object.keys(translationMap).sort()).toEqual(SUPPORTED_LANGUAGES.map((l) => l.code).sort());
  });
});

describe('start-up choice', () => {
  it.each([
    ['tr-TR', 'tr'],
    ['pt_BR', 'pt'],
    ['zh-Hans-CN', 'zh'],
    ['ar', 'ar'],
    ['de-DE', 'de'],
    ['EN-us', 'en'],
    ['TR-tr', 'en'],
    ['sv-SE', 'en'],
    ['fil', 'en'],
    ['', 'en'],
    [null, 'en'],
    [undefined, 'en'],
  ])('system tag %j gives %j', (tag, expected) => {
    expect(languageFromLocale(tag)).toBe(expected);
  });

  it.each([
    // stored, system tag, desktop, tablet
    ['ar', 'de-DE', 'ar', 'ar'],
    ['tr', null, 'tr', 'tr'],
    ['AR', 'de-DE', 'de', 'en'],
    ['xx', 'pt_BR', 'pt', 'en'],
    ['', 'zh-Hans-CN', 'zh', 'en'],
    [null, 'sv-SE', 'en', 'en'],
    [null, null, 'en', 'en'],
  ])('stored %j with system %j: desktop %j, tablet %j', (stored, tag, desktop, tablet) => {
    expect(chooseStartLanguage(stored, tag)).toBe(desktop);
    expect(tabletStartLanguage(stored)).toBe(tablet);
    expect(storedLanguageChoice(stored)).toBe(isSupportedLanguage(stored) ? stored : null);
  });

  it('takes the system answer, and English when the query fails', async () => {
    await expect(languageFromSystem(async () => 'fr-FR')).resolves.toBe('fr');
    await expect(languageFromSystem(async () => null)).resolves.toBe('en');
    await expect(languageFromSystem(() => Promise.reject(new Error('no os')))).resolves.toBe('en');
    await expect(languageFromSystem(() => { throw new Error('sync'); })).resolves.toBe('en');
  });
});

describe('storage', () => {
  it('stores and reads the bare code under lyrova-lang', () => {
    localStorage.clear();
    expect(readStoredLanguage()).toBeNull();
    storeLanguage('de');
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe('de');
    expect(readStoredLanguage()).toBe('de');
  });

  it('ignores a storage that fails', () => {
    const failing = { getItem: vi.fn(() => { throw new Error('denied'); }), setItem: vi.fn(() => { throw new Error('full'); }) };
    expect(() => storeLanguage('tr', failing)).not.toThrow();
    expect(failing.setItem).toHaveBeenCalledWith('lyrova-lang', 'tr');
    expect(readStoredLanguage(failing)).toBeNull();
  });
});

describe('direction and trigger', () => {
  it.each([
    ['ar', true, 'rtl', 'AR'],
    ['tr', false, 'ltr', 'TR'],
    ['en', false, 'ltr', 'EN'],
  ])('%s: right to left %s, direction %s, trigger %s', (lang, rtl, dir, trigger) => {
    expect(isRightToLeft(lang)).toBe(rtl);
    expect(textDirection(lang)).toBe(dir);
    expect(languageTriggerText(lang)).toBe(trigger);
  });
});
