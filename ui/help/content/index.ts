// The built-in help content: for each interface language a desktop and a tablet book.
import { buildBooks, type LanguageBookSource } from '../authoring';
import type { HelpBookContent } from '../types';
import { en } from './en';
import { tr } from './tr';

const SOURCES: Record<string, LanguageBookSource> = { tr, en };

export const HELP_BOOK_CONTENT: HelpBookContent = Object.freeze(
  Object.fromEntries(Object.entries(SOURCES).map(([lang, source]) => [lang, Object.freeze(buildBooks(source))])),
);
