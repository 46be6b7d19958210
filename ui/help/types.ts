// The help book's records: chapters made of sections, one book per language and layout.

export type HelpPlatform = 'desktop' | 'tablet';

// One of three shapes: heading and body, body alone, or a tip alone.
export interface HelpSection {
  subtitle?: string;
  // Our own small markup (see helpMarkup.ts); never HTML from outside.
  content?: string;
  proTip?: string;
}

export interface HelpChapter {
  id: string;
  title: string;
  // A shorter sidebar label; the page header always shows the title.
  menuTitle?: string;
  // One class of the icon font, "bi-..."; the same in every language.
  icon: string;
  sections: readonly HelpSection[];
}

export type HelpBookContent = Readonly<Record<string, Readonly<Record<HelpPlatform, readonly HelpChapter[]>>>>;
