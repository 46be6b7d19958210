// The interface languages, the start-up choice among them and the writing direction.

export type LanguageCode = 'tr' | 'en' | 'zh' | 'ru' | 'hi' | 'es' | 'de' | 'fr' | 'nl' | 'pt' | 'ar';

export interface SupportedLanguage {
  readonly code: LanguageCode;
  // The language's own name, as the menu shows it.
  readonly name: string;
}

// Menu order.
export const SUPPORTED_LANGUAGES: readonly SupportedLanguage[] = Object.freeze([
  { code: 'tr', name: 'Türkçe' },
  { code: 'en', name: 'English' },
  { code: 'zh', name: '中文' },
  { code: 'ru', name: 'Русский' },
  { code: 'hi', name: 'हिन्दी' },
  { code: 'es', name: 'Español' },
  { code: 'de', name: 'Deutsch' },
  { code: 'fr', name: 'Français' },
  { code: 'nl', name: 'Nederlands' },
  { code: 'pt', name: 'Português' },
  { code: 'ar', name: 'العربية' },
]);

export const LANGUAGE_CODES: readonly LanguageCode[] = SUPPORTED_LANGUAGES.map((language) => language.code);

export const DEFAULT_LANGUAGE: LanguageCode = 'en';

export const LANGUAGE_STORAGE_KEY = 'lyrova-lang';

const CODE_SET: ReadonlySet<string> = new Set(LANGUAGE_CODES);

// Exact and case-sensitive: "AR" is not Arabic.
export function isSupportedLanguage(value: unknown): value is LanguageCode {
  return typeof value === 'string' && CODE_SET.has(value);
}

// The stored code when it names one of the languages, else null (then the desktop asks the system).
export function storedLanguageChoice(stored: string | null | undefined): LanguageCode | null {
  return isSupportedLanguage(stored) ? stored : null;
}

// The primary subtag of a system tag, as it comes: "tr-TR" and "pt_BR" give "tr" and "pt",
// while "EN-us" keeps its "EN" and so falls back to English like an unknown language.
export function languageFromLocale(tag: string | null | undefined): LanguageCode {
  if (typeof tag !== 'string' || tag === '') return DEFAULT_LANGUAGE;
  const primary = tag.split(/[-_]/, 1)[0];
  return isSupportedLanguage(primary) ? primary : DEFAULT_LANGUAGE;
}

// The desktop's whole rule once both inputs are known: a valid stored code wins over the system.
export function chooseStartLanguage(stored: string | null | undefined, locale: string | null | undefined): LanguageCode {
  return storedLanguageChoice(stored) ?? languageFromLocale(locale);
}

// The touch layout never asks the system.
export function tabletStartLanguage(stored: string | null | undefined): LanguageCode {
  return storedLanguageChoice(stored) ?? DEFAULT_LANGUAGE;
}

// Asks the system locale; no answer and a failed query both mean English.
export async function languageFromSystem(
  queryLocale: () => Promise<string | null | undefined>,
): Promise<LanguageCode> {
  try {
    return languageFromLocale(await queryLocale());
  } catch {
    return DEFAULT_LANGUAGE;
  }
}

function defaultStorage(): Storage | undefined {
  try {
    return globalThis.localStorage;
  } catch {
    return undefined;
  }
}

export function readStoredLanguage(storage: Pick<Storage, 'getItem'> | undefined = defaultStorage()): string | null {
  try {
    return storage?.getItem(LANGUAGE_STORAGE_KEY) ?? null;
  } catch {
    return null;
  }
}

// A failed write is not reported: the language still changes for this page.
export function storeLanguage(lang: LanguageCode, storage: Pick<Storage, 'setItem'> | undefined = defaultStorage()): void {
  try {
    storage?.setItem(LANGUAGE_STORAGE_KEY, lang);
  } catch {
    // ignored on purpose
  }
}

export function isRightToLeft(lang: string): boolean {
  return lang === 'ar';
}

export type TextDirection = 'rtl' | 'ltr';

// For the layout's outermost container: the "rtl" class and the dir attribute go together.
export function textDirection(lang: string): TextDirection {
  return isRightToLeft(lang) ? 'rtl' : 'ltr';
}

// The language menu's trigger shows the code in capitals ("TR", "AR").
export function languageTriggerText(lang: string): string {
  return lang.toUpperCase();
}
