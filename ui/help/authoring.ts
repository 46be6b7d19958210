// Small builders with which the language files write their markup, so that every
// book uses the same few elements in the same way.
import type { HelpChapter, HelpSection } from './types';
import {
  DESKTOP_CHAPTERS, SCREEN_ICON_ORDER, TABLET_CHAPTERS, type DesktopChapterId, type SharedChapterId, type TabletOnlyChapterId,
} from './structure';

export const b = (text: string): string => `<b>${text}</b>`;
export const lines = (...parts: string[]): string => parts.join('<br>');
export const bullets = (...items: string[]): string => items.map((item) => `• ${item}`).join('<br>');
export const numbered = (...items: string[]): string => items.map((item, i) => `${i + 1}. ${item}`).join('<br>');
// A bold label with its colon, then what it does.
export const keys = (...rows: [label: string, text: string][]): string =>
  rows.map(([label, text]) => `${b(label)} ${text}`.trimEnd()).join('<br>');
export const icon = (name: string): string => `<i class="bi ${name}"></i>`;
// The folder icon of the start chapter, drawn a little larger inside the sentence.
export const folderIcon = (): string => b('<i class="bi bi-folder-plus" style="margin: 0 8px; font-size: 1.2em;"></i>');
export const note = (text: string): string => `<span style="font-weight: 400; color: #ffffff;">${text}</span>`;
export const badge = (code: string): string => `<span style="font-weight: bold; font-size: 1rem; margin: 0 4px;">${code}</span>`;

export const S = (subtitle: string, content: string): HelpSection => ({ subtitle, content });
export const T = (proTip: string): HelpSection => ({ proTip });
export const C = (content: string): HelpSection => ({ content });

export interface ChapterText {
  title: string;
  menuTitle?: string;
  sections: HelpSection[];
}

// What one language writes: the desktop chapters, the tablet's own two chapters and,
// for chapters they share, the tablet's sections that differ (by position).
export interface LanguageBookSource {
  desktop: Record<DesktopChapterId, ChapterText>;
  tablet: Record<TabletOnlyChapterId, ChapterText> & {
    differences: Partial<Record<SharedChapterId, Record<number, HelpSection>>>;
  };
}

// The fifteen lines of the tablet header page: [label with colon, what it does].
export function screenIconLines(code: string, rows: readonly [label: string, text: string][]): string {
  if (rows.length !== SCREEN_ICON_ORDER.length) throw new Error(`screen icons of ${code}: ${rows.length} lines`);
  return rows
    .map(([label, text], i) => {
      const name = SCREEN_ICON_ORDER[i];
      const mark = name === 'language' ? badge(code.toUpperCase()) : icon(name);
      return `${b(`${mark} ${label}`)} ${text}`;
    })
    .join('<br>');
}

const freeze = (chapter: HelpChapter): HelpChapter =>
  Object.freeze({ ...chapter, sections: Object.freeze(chapter.sections.map((s) => Object.freeze({ ...s }))) });

function chapterOf(id: string, iconName: string, text: ChapterText): HelpChapter {
  const chapter: HelpChapter = { id, title: text.title, icon: iconName, sections: text.sections };
  if (text.menuTitle !== undefined) chapter.menuTitle = text.menuTitle;
  return freeze(chapter);
}

export function buildBooks(source: LanguageBookSource): { desktop: readonly HelpChapter[]; tablet: readonly HelpChapter[] } {
  const desktop = DESKTOP_CHAPTERS.map((c) => chapterOf(c.id, c.icon, source.desktop[c.id]));
  const tablet = TABLET_CHAPTERS.map((c) => {
    if (c.id === 'screen-icons' || c.id === 'external-keyboard') return chapterOf(c.id, c.icon, source.tablet[c.id]);
    const shared = source.desktop[c.id];
    const differences = source.tablet.differences[c.id] ?? {};
    for (const index of Object.keys(differences)) {
      if (!(Number(index) in shared.sections)) throw new Error(`tablet ${c.id}: no section ${index}`);
    }
    return chapterOf(c.id, c.icon, { ...shared, sections: shared.sections.map((s, i) => differences[i] ?? s) });
  });
  return { desktop: Object.freeze(desktop), tablet: Object.freeze(tablet) };
}
