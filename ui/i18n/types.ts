// Shapes shared by the message tables and their readers.

// A flat map from message key to the text shown.
export type MessageTable = Record<string, string>;

export type Layout = 'desktop' | 'tablet';

// The two tables that the layouts read for one language.
export interface LanguageEntry {
  desktop: MessageTable;
  tablet: MessageTable;
}

// The source texts of one language, before the tables are assembled.
export interface LanguageMessages {
  // Read by both layouts with one text.
  readonly base: Readonly<MessageTable>;
  readonly desktop: Readonly<MessageTable>;
  readonly tablet: Readonly<MessageTable>;
  // Merged into both tables when a layout loads.
  readonly supplement: Readonly<MessageTable>;
}
