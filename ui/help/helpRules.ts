// The viewer's decisions as plain functions: which book, which chapter a key selects,
// and the show-at-start choice in local storage.
import type { HelpBookContent, HelpChapter, HelpPlatform } from './types';

export const SHOW_HELP_ON_STARTUP_KEY = 'lyrova-show-help-on-startup';

const NO_CHAPTERS: readonly HelpChapter[] = Object.freeze([]);

// The whole list of the language, else English's whole list, never a mix of the two.
export function chaptersFor(content: HelpBookContent, lang: string, platform: HelpPlatform): readonly HelpChapter[] {
  const own = Object.hasOwn(content, lang) ? content[lang][platform] : undefined;
  return own ?? (Object.hasOwn(content, 'en') ? content.en[platform] : undefined) ?? NO_CHAPTERS;
}

export const firstChapterId = (chapters: readonly HelpChapter[]): string => chapters[0]?.id ?? '';

export function shownChapter(chapters: readonly HelpChapter[], activeChapterId: string): HelpChapter | null {
  return chapters.find((c) => c.id === activeChapterId) ?? null;
}

// Down after the last chapter gives the first, Up before the first the last.
export function stepChapterId(chapters: readonly HelpChapter[], activeChapterId: string, step: 1 | -1): string | null {
  const n = chapters.length;
  if (n === 0) return null;
  const index = chapters.findIndex((c) => c.id === activeChapterId);
  return chapters[(((index + step) % n) + n) % n].id;
}

export type HelpKeyDecision =
  | { type: 'close' }
  // The sidebar is scrolled so the new button shows at the list's bottom (Down) or top (Up).
  | { type: 'select'; id: string; align: 'end' | 'start' }
  | null;

// Modifier keys make no difference; the key's default action is kept.
export function decideHelpKey(key: string, chapters: readonly HelpChapter[], activeChapterId: string): HelpKeyDecision {
  if (key === 'Escape') return { type: 'close' };
  if (key !== 'ArrowDown' && key !== 'ArrowUp') return null;
  const down = key === 'ArrowDown';
  const id = stepChapterId(chapters, activeChapterId, down ? 1 : -1);
  return id === null ? null : { type: 'select', id, align: down ? 'end' : 'start' };
}

// Only exactly "false" keeps the book closed at start; no value, or any other, opens it.
export const opensHelpAtStart = (stored: string | null | undefined): boolean => stored !== 'false';

function defaultStorage(): Storage | undefined {
  try {
    return globalThis.localStorage;
  } catch {
    return undefined;
  }
}

export function readShowHelpOnStartup(storage: Pick<Storage, 'getItem'> | undefined = defaultStorage()): string | null {
  try {
    return storage?.getItem(SHOW_HELP_ON_STARTUP_KEY) ?? null;
  } catch (e) {
    console.warn('The help start-up choice could not be read:', e);
    return null;
  }
}

// A ticked box ("don't show") stores "false", a cleared one "true".
export function storeHideOnStartup(hide: boolean, storage: Pick<Storage, 'setItem'> | undefined = defaultStorage()): void {
  try {
    storage?.setItem(SHOW_HELP_ON_STARTUP_KEY, hide ? 'false' : 'true');
  } catch (e) {
    console.warn('The help start-up choice could not be stored:', e);
  }
}
