// The chord grammar shared by the lyrics view, the lyrics editor and the casing tools.
// Detection is display only: nothing here ever changes a chord's letters.

// Space, tab, line feed, CR, VT, FF, no-break space, the Unicode space separators,
// U+2028, U+2029 and U+FEFF. The zero-width space U+200B is deliberately left out:
// the editor appends it to a word to keep that word from being detected again.
export const WHITESPACE_CLASS = '[ \\t\\n\\r\\v\\f\\u00a0\\u1680\\u2000-\\u200a\\u202f\\u205f\\u3000\\u2028\\u2029\\ufeff]';

// Every digit atom runs to the last digit: the language stays the same (b5 then 3 is
// also b53) and a long run of digits cannot make the matcher backtrack exponentially.
const SUFFIX_ATOM = '(?:maj|min|dim|aug|sus|add|alt|m|M|b[0-9]+(?![0-9])|#[0-9]+(?![0-9])|[+-][0-9]+(?![0-9])|[0-9]+(?![0-9]))';
const CHORD_PART = `[A-G](?:b|#)?${SUFFIX_ATOM}*`;

// Root, accidental, suffix atoms, optional "/" bass. Source text without anchors or
// capture groups, so it can be composed into larger expressions.
export const CHORD_TOKEN_PATTERN = `${CHORD_PART}(?:\\/${CHORD_PART})?`;

// "[", anything but a line feed or "]", then the first "]". A lone CR is not a line break.
export const BRACKET_CHORD_PATTERN = '\\[[^\\]\\n]*\\]';
const BRACKET_CHORD = new RegExp(BRACKET_CHORD_PATTERN, 'g');

export const CHORD_SPAN_CLASS = 'chord-span';

export type ChordContext = 'text' | 'markup';

const BEFORE: Record<ChordContext, string> = {
  text: `^|${WHITESPACE_CLASS}`,
  markup: `^|${WHITESPACE_CLASS}|>`,
};
const AFTER: Record<ChordContext, string> = {
  text: `${WHITESPACE_CLASS}|$|[,.;:!]`,
  markup: `${WHITESPACE_CLASS}|$|[,.;:!<]`,
};

// The character before is consumed and the one after only looked at, so chords
// separated by single spaces are all found. Shared: matchAll works on a copy and a
// global replace starts from 0, so lastIndex never leaks between calls.
const BOUNDED_TOKEN: Record<ChordContext, RegExp> = {
  text: new RegExp(`(${BEFORE.text})(${CHORD_TOKEN_PATTERN})(?=${AFTER.text})`, 'g'),
  markup: new RegExp(`(${BEFORE.markup})(${CHORD_TOKEN_PATTERN})(?=${AFTER.markup})`, 'g'),
};

const WHOLE_TOKEN = new RegExp(`^(?:${CHORD_TOKEN_PATTERN})$`);
const WHITESPACE_RUN = new RegExp(`${WHITESPACE_CLASS}+`);
const LEADING_WHITESPACE = new RegExp(`^${WHITESPACE_CLASS}+`);
const TRAILING_WHITESPACE = new RegExp(`${WHITESPACE_CLASS}+$`);
const CHORD_LINE_PUNCTUATION = /[.,;:!?()[\]]/g;

export function isChordToken(word: string): boolean {
  return WHOLE_TOKEN.test(word);
}

export function trimLeadingWhitespace(text: string): string {
  return text.replace(LEADING_WHITESPACE, '');
}

export function trimWhitespace(text: string): string {
  return trimLeadingWhitespace(text).replace(TRAILING_WHITESPACE, '');
}

// A line whose every word, stripped of . , ; : ! ? ( ) [ ], is empty or a chord.
export function isChordLine(line: string): boolean {
  const trimmed = trimWhitespace(line);
  if (trimmed === '') return false;
  return trimmed
    .split(WHITESPACE_RUN)
    .every((word) => {
      const bare = word.replace(CHORD_LINE_PUNCTUATION, '');
      return bare === '' || isChordToken(bare);
    });
}

export interface ChordMatch {
  // Offsets of the token itself (the consumed character before is not included).
  start: number;
  end: number;
  token: string;
}

// What stands just outside a run of text: a character, or null for the start
// (before) or the end (after) of the whole text.
export interface RunEdges {
  before?: string | null;
  after?: string | null;
}

// Bare chord tokens in one run of text, by the boundary rule of the context. A run
// that sits between tags passes the tag's ">" or "<" as its edge.
export function findChordTokens(text: string, context: ChordContext = 'text', edges: RunEdges = {}): ChordMatch[] {
  const before = edges.before ?? '';
  const after = edges.after ?? '';
  const haystack = before + text + after;
  const limit = before.length + text.length;
  const found: ChordMatch[] = [];
  for (const m of haystack.matchAll(BOUNDED_TOKEN[context])) {
    const start = m.index + m[1].length - before.length;
    const end = start + m[2].length;
    // A token running into an edge character belongs to the neighbour, not to this run.
    if (start < 0 || end + before.length > limit) continue;
    found.push({ start, end, token: m[2] });
  }
  return found;
}

export type ChordSegment = { kind: 'text' | 'chord'; text: string };

// One run cut into plain text and bare chords; the character before a chord stays in
// the text before it. Empty text segments are left out.
export function splitChords(text: string, context: ChordContext = 'text', edges: RunEdges = {}): ChordSegment[] {
  const segments: ChordSegment[] = [];
  let at = 0;
  for (const { start, end, token } of findChordTokens(text, context, edges)) {
    if (start > at) segments.push({ kind: 'text', text: text.slice(at, start) });
    segments.push({ kind: 'chord', text: token });
    at = end;
  }
  if (at < text.length) segments.push({ kind: 'text', text: text.slice(at) });
  return segments;
}

export type BracketSegment = { kind: 'text'; text: string } | { kind: 'bracket'; text: string; raw: string };

// Plain text and bracket chords in order; `text` of a bracket is its inner text, `raw`
// the whole "[...]". Empty text segments are left out, "[]" is kept.
export function splitBracketChords(text: string): BracketSegment[] {
  const segments: BracketSegment[] = [];
  let at = 0;
  for (const m of text.matchAll(BRACKET_CHORD)) {
    if (m.index > at) segments.push({ kind: 'text', text: text.slice(at, m.index) });
    segments.push({ kind: 'bracket', text: m[0].slice(1, -1), raw: m[0] });
    at = m.index + m[0].length;
  }
  if (at < text.length) segments.push({ kind: 'text', text: text.slice(at) });
  return segments;
}

const CHORD_SPAN_OPEN = `<span class="${CHORD_SPAN_CLASS}">`;

// From the candidate on, a ">" comes before any "<": the candidate is inside a tag.
function insideTag(markup: string, from: number): boolean {
  const close = markup.indexOf('>', from);
  if (close < 0) return false;
  const open = markup.indexOf('<', from);
  return open < 0 || close < open;
}

function markChords(markup: string, context: ChordContext): string {
  return markup.replace(BOUNDED_TOKEN[context], (match: string, before: string, token: string, offset: number) =>
    insideTag(markup, offset + match.length) ? match : `${before}${CHORD_SPAN_OPEN}${token}</span>`,
  );
}

// Mark-up in, mark-up out: wraps bare chord tokens of already escaped mark-up in chord
// spans. The text context accepts only whitespace or the start before a token.
export function markChordsInText(markup: string): string {
  return markChords(markup, 'text');
}

// As markChordsInText, but a tag's ">" may stand before a token and a "<" after it, so
// tokens touching line breaks and other elements are found.
export function markChordsInMarkup(markup: string): string {
  return markChords(markup, 'markup');
}
