// The built-in help content: for each interface language a desktop and a tablet book.
import { buildBooks, type LanguageBookSource } from '../authoring';
import type { HelpBookContent } from '../types';
import { ar } from './ar';
import { de } from './de';
import { en } from './en';
import { es } from './es';
import { fr } from './fr';
import { hi } from './hi';
import { nl } from './nl';
import { pt } from './pt';
import { ru } from './ru';
import { tr } from './tr';
import { zh } from './zh';

// In the order of the language menu.
const SOURCES: Record<string, LanguageBookSource> = { tr, en, zh, ru, hi, es, de, fr, nl, pt, ar };

export const HELP_BOOK_CONTENT: HelpBookContent = Object.freeze(
  Object.fromEntries(Object.entries(SOURCES).map(([lang, source]) => [lang, Object.freeze(buildBooks(source))])),
);
