// Lyrics as a small tree of text, line breaks, divisions and chord spans. File text
// never reaches the page as HTML: the plain form is cut into nodes, and the mark-up
// form keeps only the program's own tags, everything else staying text.
import { CHORD_SPAN_CLASS, splitBracketChords, splitChords, trimLeadingWhitespace } from './chords';

export type LyricsNode =
  | { kind: 'text'; text: string }
  | { kind: 'br' }
  | { kind: 'div'; children: LyricsNode[] }
  | { kind: 'chord'; children: LyricsNode[] };

export interface LyricsContent {
  markup: boolean;
  nodes: LyricsNode[];
}

// Exact, case-sensitive: the program's own mark-up writes these in lower case.
export function isLyricsMarkup(text: string): boolean {
  return text.includes('<br>') || text.includes('</div>') || text.includes('</span>');
}

// ---- character references ----

const NAMED_REFERENCES: Record<string, string> = {
  amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0', shy: '\u00ad',
  copy: '©', reg: '®', trade: '™', deg: '°', middot: '·', bull: '•', hellip: '…',
  ndash: '–', mdash: '—', lsquo: '‘', rsquo: '’', sbquo: '‚', ldquo: '“', rdquo: '”', bdquo: '„',
  laquo: '«', raquo: '»', lsaquo: '‹', rsaquo: '›', times: '×', divide: '÷', para: '¶', sect: '§',
  euro: '€', pound: '£', cent: '¢', yen: '¥', iexcl: '¡', iquest: '¿', frac12: '½', frac14: '¼', frac34: '¾',
  sharp: '♯', flat: '♭', natur: '♮', natural: '♮',
  zwsp: '\u200b', ZeroWidthSpace: '\u200b', zwnj: '\u200c', zwj: '\u200d', ensp: '\u2002', emsp: '\u2003', thinsp: '\u2009',
  ccedil: 'ç', Ccedil: 'Ç', gbreve: 'ğ', Gbreve: 'Ğ', imath: 'ı', inodot: 'ı', Idot: 'İ',
  ouml: 'ö', Ouml: 'Ö', scedil: 'ş', Scedil: 'Ş', uuml: 'ü', Uuml: 'Ü',
  acirc: 'â', Acirc: 'Â', icirc: 'î', Icirc: 'Î', ucirc: 'û', Ucirc: 'Û', auml: 'ä', Auml: 'Ä',
  eacute: 'é', Eacute: 'É', egrave: 'è', Egrave: 'È', aacute: 'á', Aacute: 'Á', agrave: 'à', Agrave: 'À',
  iacute: 'í', Iacute: 'Í', oacute: 'ó', Oacute: 'Ó', uacute: 'ú', Uacute: 'Ú', ntilde: 'ñ', Ntilde: 'Ñ', szlig: 'ß',
};

// Code points 0x80 to 0x9F are read as windows-1252, as browsers do.
const C1_REPLACEMENTS: Record<number, number> = {
  0x80: 0x20ac, 0x82: 0x201a, 0x83: 0x0192, 0x84: 0x201e, 0x85: 0x2026, 0x86: 0x2020, 0x87: 0x2021,
  0x88: 0x02c6, 0x89: 0x2030, 0x8a: 0x0160, 0x8b: 0x2039, 0x8c: 0x0152, 0x8e: 0x017d, 0x91: 0x2018,
  0x92: 0x2019, 0x93: 0x201c, 0x94: 0x201d, 0x95: 0x2022, 0x96: 0x2013, 0x97: 0x2014, 0x98: 0x02dc,
  0x99: 0x2122, 0x9a: 0x0161, 0x9b: 0x203a, 0x9c: 0x0153, 0x9e: 0x017e, 0x9f: 0x0178,
};

function fromCodePoint(code: number): string {
  if (code === 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return '\ufffd';
  return String.fromCodePoint(C1_REPLACEMENTS[code] ?? code);
}

const REFERENCE = /&(?:#[xX]([0-9a-fA-F]+);?|#([0-9]+);?|([A-Za-z][A-Za-z0-9]*);)/g;

// Decoding yields text only; a decoded "<" is never read as a tag. Unknown names stay as written.
export function decodeCharacterReferences(text: string): string {
  if (!text.includes('&')) return text;
  return text.replace(REFERENCE, (whole: string, hex?: string, dec?: string, name?: string) => {
    if (hex !== undefined) return fromCodePoint(parseInt(hex, 16));
    if (dec !== undefined) return fromCodePoint(parseInt(dec, 10));
    return Object.hasOwn(NAMED_REFERENCES, name!) ? NAMED_REFERENCES[name!] : whole;
  });
}

// ---- mark-up form ----

const SPACE = '[ \\t\\n\\f\\r]';
const LINE_BREAK_TAG = new RegExp(`<br${SPACE}*/?>`, 'iy');
const DIV_OPEN_TAG = new RegExp(`<div${SPACE}*>`, 'iy');
const DIV_CLOSE_TAG = new RegExp(`</div${SPACE}*>`, 'iy');
const SPAN_OPEN_TAG = new RegExp(
  `<span${SPACE}+class${SPACE}*=${SPACE}*(?:"([^"]*)"|'([^']*)'|([^ \\t\\n\\f\\r"'=<>\`]+))${SPACE}*>`,
  'iy',
);
const SPAN_CLOSE_TAG = new RegExp(`</span${SPACE}*>`, 'iy');

function matchAt(pattern: RegExp, text: string, at: number): RegExpExecArray | null {
  pattern.lastIndex = at;
  return pattern.exec(text);
}

type Open = { kind: 'div' | 'chord'; children: LyricsNode[] };

// Only <br>, <div> without attributes and <span class="chord-span"> with their end
// tags become elements; any other tag, a kept tag with other attributes, and an end
// tag without its start tag stay text, character references decoded.
export function sanitizeLyricsMarkup(markup: string): LyricsNode[] {
  const root: LyricsNode[] = [];
  const stack: Open[] = [];
  let pending = '';
  const children = () => (stack.length ? stack[stack.length - 1].children : root);
  const flush = () => {
    if (pending) children().push({ kind: 'text', text: decodeCharacterReferences(pending) });
    pending = '';
  };
  const open = (kind: Open['kind']) => {
    flush();
    const node: Open = { kind, children: [] };
    children().push(node);
    stack.push(node);
  };

  let at = 0;
  while (at < markup.length) {
    const lt = markup.indexOf('<', at);
    if (lt < 0) {
      pending += markup.slice(at);
      break;
    }
    pending += markup.slice(at, lt);
    let m: RegExpExecArray | null;
    let taken = false;
    if ((m = matchAt(LINE_BREAK_TAG, markup, lt))) {
      flush();
      children().push({ kind: 'br' });
      taken = true;
    } else if ((m = matchAt(DIV_OPEN_TAG, markup, lt))) {
      open('div');
      taken = true;
    } else if ((m = matchAt(SPAN_OPEN_TAG, markup, lt))) {
      const value = decodeCharacterReferences(m[1] ?? m[2] ?? m[3] ?? '').replace(/^[ \t\n\f\r]+|[ \t\n\f\r]+$/g, '');
      if (value === CHORD_SPAN_CLASS) {
        open('chord');
        taken = true;
      }
    } else if ((m = matchAt(DIV_CLOSE_TAG, markup, lt))) {
      // Closes the nearest division, and any chord span left open inside it.
      const index = stack.map((o) => o.kind).lastIndexOf('div');
      if (index >= 0) {
        flush();
        stack.length = index;
        taken = true;
      }
    } else if ((m = matchAt(SPAN_CLOSE_TAG, markup, lt))) {
      // Only a chord span standing open above every division may be closed.
      if (stack.length && stack[stack.length - 1].kind === 'chord') {
        flush();
        stack.pop();
        taken = true;
      }
    }
    if (taken && m) {
      at = lt + m[0].length;
    } else {
      pending += '<';
      at = lt + 1;
    }
  }
  flush();
  return root;
}

// ---- plain form ----

// Line feeds, with a CR just before one, become line breaks; a lone CR stays text.
function withLineBreaks(text: string, into: LyricsNode[]): void {
  text.split(/\r?\n/).forEach((line, i) => {
    if (i > 0) into.push({ kind: 'br' });
    if (line) into.push({ kind: 'text', text: line });
  });
}

// Bare chords of one run; a run next to a bracket chord sees that span's tag as its edge.
function markedRun(text: string, before: string | null, after: string | null, into: LyricsNode[]): void {
  for (const segment of splitChords(text, 'text', { before, after })) {
    if (segment.kind === 'chord') into.push({ kind: 'chord', children: [{ kind: 'text', text: segment.text }] });
    else withLineBreaks(segment.text, into);
  }
}

// Leading whitespace dropped, bracket chords become chord spans without their
// brackets, bare chords are marked in the text and inside those spans.
export function plainLyricsNodes(text: string): LyricsNode[] {
  const parts = splitBracketChords(trimLeadingWhitespace(text));
  const nodes: LyricsNode[] = [];
  parts.forEach((part, i) => {
    if (part.kind === 'bracket') {
      const children: LyricsNode[] = [];
      markedRun(part.text, '>', '<', children);
      nodes.push({ kind: 'chord', children });
    } else {
      markedRun(part.text, i === 0 ? null : '>', i === parts.length - 1 ? null : '<', nodes);
    }
  });
  return nodes;
}

// ---- bounds ----

// A real line holds a few dozen chords and a song a few hundred. Tens of thousands of
// chord elements make the web view's layout take tens of seconds, so past these bounds
// further chords are shown as plain text.
export const MAX_CHORDS_PER_LINE = 256;
export const MAX_CHORDS_PER_TEXT = 5000;

function pushText(into: LyricsNode[], text: string): void {
  const last = into[into.length - 1];
  if (last?.kind === 'text') into[into.length - 1] = { kind: 'text', text: last.text + text };
  else into.push({ kind: 'text', text });
}

// Siblings of one container; a line ends at a line break and at a division.
interface Counts { line: number; total: number }

function boundLines(nodes: readonly LyricsNode[], counts: Counts, out: LyricsNode[] = []): LyricsNode[] {
  for (const node of nodes) {
    if (node.kind === 'text') {
      pushText(out, node.text);
    } else if (node.kind === 'br') {
      out.push(node);
      counts.line = 0;
    } else if (node.kind === 'div') {
      counts.line = 0;
      out.push({ kind: 'div', children: boundLines(node.children, counts) });
      counts.line = 0;
    } else if (counts.line < MAX_CHORDS_PER_LINE && counts.total < MAX_CHORDS_PER_TEXT) {
      counts.line++;
      counts.total++;
      out.push({ kind: 'chord', children: boundLines(node.children, counts) });
    } else {
      boundLines(node.children, counts, out);  // the chord's own text, unmarked
    }
  }
  return out;
}

export function boundChords(nodes: readonly LyricsNode[]): LyricsNode[] {
  return boundLines(nodes, { line: 0, total: 0 });
}

// What the lyrics view shows for a text: nothing for none or empty text.
export function buildLyricsContent(lyrics: string | null | undefined): LyricsContent | null {
  if (!lyrics) return null;
  if (isLyricsMarkup(lyrics)) {
    return { markup: true, nodes: boundChords(sanitizeLyricsMarkup(lyrics.replace(/\r?\n/g, ''))) };
  }
  return { markup: false, nodes: boundChords(plainLyricsNodes(lyrics)) };
}

// For editing surfaces that work on the DOM: builds the nodes with createElement and
// text nodes only, never through HTML parsing.
export function appendLyricsNodes(parent: Node, nodes: readonly LyricsNode[]): void {
  const doc = parent.ownerDocument ?? (parent as Document);
  for (const node of nodes) {
    if (node.kind === 'text') {
      parent.appendChild(doc.createTextNode(node.text));
    } else if (node.kind === 'br') {
      parent.appendChild(doc.createElement('br'));
    } else {
      const element = doc.createElement(node.kind === 'div' ? 'div' : 'span');
      if (node.kind === 'chord') element.className = CHORD_SPAN_CLASS;
      appendLyricsNodes(element, node.children);
      parent.appendChild(element);
    }
  }
}
