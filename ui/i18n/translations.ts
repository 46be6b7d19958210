// The message tables of every language and layout, and how the layouts read them.
import { COUNT_PLACEHOLDER } from './keys';
import { DEFAULT_LANGUAGE, LANGUAGE_CODES, type LanguageCode } from './languages';
import { ar } from './messages/ar';
import { de } from './messages/de';
import { en } from './messages/en';
import { es } from './messages/es';
import { fr } from './messages/fr';
import { hi } from './messages/hi';
import { nl } from './messages/nl';
import { pt } from './messages/pt';
import { ru } from './messages/ru';
import { tr } from './messages/tr';
import { zh } from './messages/zh';
import type { Layout, LanguageEntry, LanguageMessages, MessageTable } from './types';
// The scripts of the tables come with faces that draw them.
import './scriptFonts.css';

export type { Layout, LanguageEntry, LanguageMessages, MessageTable } from './types';

export type TranslationMap = Record<LanguageCode, LanguageEntry>;

const SOURCES: Readonly<Record<LanguageCode, LanguageMessages>> = { tr, en, zh, ru, hi, es, de, fr, nl, pt, ar };

// Fresh tables without the supplement; every call gives objects of its own.
export function buildTranslationMap(): TranslationMap {
  const map = {} as TranslationMap;
  for (const code of LANGUAGE_CODES) {
    const source = SOURCES[code];
    map[code] = {
      desktop: { ...source.base, ...source.desktop },
      tablet: { ...source.base, ...source.tablet },
    };
  }
  return map;
}

function buildSupplement(): Record<LanguageCode, MessageTable> {
  const supplement = {} as Record<LanguageCode, MessageTable>;
  for (const code of LANGUAGE_CODES) supplement[code] = { ...SOURCES[code].supplement };
  return supplement;
}

// The one instance every component and the help viewer share.
export const translationMap: TranslationMap = buildTranslationMap();

export const layoutTranslationSupplement: Readonly<Record<LanguageCode, Readonly<MessageTable>>> = buildSupplement();

function entryOf(map: Readonly<Record<string, LanguageEntry>>, lang: string): LanguageEntry | undefined {
  // Own keys only, so that a code such as "constructor" is simply unknown.
  return Object.hasOwn(map, lang) ? map[lang] : undefined;
}

// Writes every language's supplement into both of its tables. Running it again changes nothing.
export function patchTranslations(
  map: Readonly<Record<string, LanguageEntry>> = translationMap,
  supplement: Readonly<Record<string, Readonly<MessageTable>>> = layoutTranslationSupplement,
): void {
  for (const [code, table] of Object.entries(supplement)) {
    const entry = entryOf(map, code);
    if (!entry) continue;
    Object.assign(entry.desktop, table);
    Object.assign(entry.tablet, table);
  }
}

// The falling back is per language only: a key missing here is not looked up in English.
export function translationsFor(
  lang: string,
  layout: Layout,
  map: Readonly<Record<string, LanguageEntry>> = translationMap,
): MessageTable {
  const entry = entryOf(map, lang) ?? entryOf(map, DEFAULT_LANGUAGE);
  return entry ? entry[layout] : {};
}

// A missing key shows the call site's fallback, or nothing at all.
export function text(translations: Readonly<MessageTable>, key: string, fallback?: string): string {
  return Object.hasOwn(translations, key) ? translations[key] : (fallback ?? '');
}

// Only the first "{count}" is filled in; the count is written without grouping.
export function formatCount(message: string, count: number): string {
  const digits = String(count);
  return message.replace(COUNT_PLACEHOLDER, () => digits);
}

// The language-independent mapping: a Turkish "i" becomes "I", never "İ".
export function toUpperInvariant(message: string): string {
  return message.toUpperCase();
}
