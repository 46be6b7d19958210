// The lyrics editor's content: what is put into the editable element, the chord tools working
// on it, and our own serializer from the element back to plain text. The serializer follows
// the lines as they are drawn, so saving unchanged text writes the same text back, where the
// browser's text extraction adds or loses line feeds around divisions and trailing breaks.
import { CHORD_SPAN_CLASS, splitBracketChords, splitChords, WHITESPACE_CLASS } from './chords';
import type { LyricsNode } from './chordsMarkup';
import { convertLineCasing, type CasingMode } from './casing';

export const ZERO_WIDTH_SPACE = '\u200b';

const textNode = (text: string): LyricsNode => ({ kind: 'text', text });

// Line feeds (a CR just before one included) become line breaks; a lone CR stays text.
function linesToNodes(text: string): LyricsNode[] {
  const nodes: LyricsNode[] = [];
  text.split(/\r?\n/).forEach((line, i) => {
    if (i > 0) nodes.push({ kind: 'br' });
    if (line) nodes.push(textNode(line));
  });
  return nodes;
}

// Bare chords of one text node: its edges are tags or the ends of the content, so they count
// as boundaries, exactly as the mark-up rule treats ">" and "<" there.
function markBareChords(text: string): LyricsNode[] {
  return splitChords(text, 'text').map((s) =>
    s.kind === 'chord' ? { kind: 'chord', children: [textNode(s.text)] } : textNode(s.text));
}

// Bracket chords become chord spans with their brackets; with `bare`, bare chord tokens too.
function markText(text: string, bare: boolean): LyricsNode[] {
  const out: LyricsNode[] = [];
  for (const part of splitBracketChords(text)) {
    if (part.kind === 'bracket') {
      out.push({ kind: 'chord', children: bare ? markBareChords(part.raw) : [textNode(part.raw)] });
    } else if (bare) {
      out.push(...markBareChords(part.text));
    } else {
      out.push(textNode(part.text));
    }
  }
  return out;
}

// Marks every text outside chord spans; chord spans stay as they are.
export function markChordNodes(nodes: readonly LyricsNode[], bare = true): LyricsNode[] {
  return nodes.flatMap((node): LyricsNode[] => {
    if (node.kind === 'text') return markText(node.text, bare);
    if (node.kind === 'div') return [{ kind: 'div', children: markChordNodes(node.children, bare) }];
    return [node];
  });
}

// What the editor shows for a text when it opens: the file's text itself, tags and entities as
// the characters they are, so that a save writes back what the file held.
export function editorNodesFor(text: string): LyricsNode[] {
  return markChordNodes(linesToNodes(text));
}

// Chord spans dissolved (their content stays) and neighbouring texts joined.
export function unmarkChordNodes(nodes: readonly LyricsNode[]): LyricsNode[] {
  const out: LyricsNode[] = [];
  const push = (node: LyricsNode) => {
    const last = out[out.length - 1];
    if (node.kind === 'text' && last?.kind === 'text') out[out.length - 1] = textNode(last.text + node.text);
    else if (node.kind !== 'text' || node.text !== '') out.push(node);
  };
  for (const node of nodes) {
    if (node.kind === 'chord') unmarkChordNodes(node.children).forEach(push);
    else if (node.kind === 'div') push({ kind: 'div', children: unmarkChordNodes(node.children) });
    else push(node);
  }
  return out;
}

// Bulk Chord: every mark removed, then brackets and bare tokens marked afresh.
export function bulkMarkChordNodes(nodes: readonly LyricsNode[]): LyricsNode[] {
  return markChordNodes(unmarkChordNodes(nodes));
}

const escapeRegExp = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// Every whole-word occurrence of `literal` outside chord spans wrapped in a chord span.
export function markOccurrences(nodes: readonly LyricsNode[], literal: string): LyricsNode[] {
  if (literal.trim() === '') return [...nodes];
  const pattern = new RegExp(`(^|${WHITESPACE_CLASS})(${escapeRegExp(literal)})(?=${WHITESPACE_CLASS}|$|[,.;:!])`, 'g');
  const wrap = (text: string): LyricsNode[] => {
    const out: LyricsNode[] = [];
    let at = 0;
    for (const m of text.matchAll(pattern)) {
      const start = m.index + m[1].length;
      if (start > at) out.push(textNode(text.slice(at, start)));
      out.push({ kind: 'chord', children: [textNode(m[2])] });
      at = start + m[2].length;
    }
    if (at < text.length) out.push(textNode(text.slice(at)));
    return out;
  };
  return nodes.flatMap((node): LyricsNode[] => {
    if (node.kind === 'text') return wrap(node.text);
    if (node.kind === 'div') return [{ kind: 'div', children: markOccurrences(node.children, literal) }];
    return [node];
  });
}

// UPPER or NORMAL of the whole text: bracket chords marked with their brackets, no bare marks.
export function casingNodes(text: string, mode: CasingMode): LyricsNode[] {
  const converted = text.split(/\r?\n/).map((line) => convertLineCasing(line, mode)).join('\n');
  return markChordNodes(linesToNodes(converted), false);
}

// ---- from the element -----------------------------------------------------------------------

const BLOCK_TAGS: ReadonlySet<string> = new Set(['DIV', 'P', 'LI', 'UL', 'OL', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'BLOCKQUOTE', 'PRE']);

const isElement = (node: Node): node is Element => node.nodeType === 1;
const isBlock = (node: Node) => isElement(node) && BLOCK_TAGS.has(node.tagName.toUpperCase());
const isChordSpan = (node: Node) => isElement(node) && node.tagName.toUpperCase() === 'SPAN' && node.classList.contains(CHORD_SPAN_CLASS);

// The editor's element as nodes: divisions, chord spans, breaks and text; any other element
// the editing surface made passes on its content (a paragraph counts as a division).
export function domToNodes(root: Node): LyricsNode[] {
  const out: LyricsNode[] = [];
  root.childNodes.forEach((child) => {
    if (child.nodeType === 3) {
      const data = (child as Text).data;
      if (data) out.push(textNode(data));
    } else if (isElement(child)) {
      const tag = child.tagName.toUpperCase();
      if (tag === 'BR') out.push({ kind: 'br' });
      else if (isBlock(child)) out.push({ kind: 'div', children: domToNodes(child) });
      else if (isChordSpan(child)) out.push({ kind: 'chord', children: domToNodes(child) });
      else out.push(...domToNodes(child));
    }
  });
  return out;
}

// The text as drawn, one line feed between lines. A break ends the current line and a division
// stands on lines of its own; a break that ends a block opens no new line (that is how it is
// drawn: "a<br>" is one line, "a<br><br>" two), and an empty division draws nothing.
export function serializeEditor(root: Node): string {
  const lines: string[] = [];
  let current: string | null = null;
  const endLine = () => {
    if (current !== null) lines.push(current);
    current = null;
  };
  const visit = (node: Node) => {
    node.childNodes.forEach((child) => {
      if (child.nodeType === 3) {
        const data = (child as Text).data;
        if (data) current = (current ?? '') + data;
      } else if (isElement(child)) {
        const tag = child.tagName.toUpperCase();
        if (tag === 'BR') {
          lines.push(current ?? '');
          current = null;
        } else if (isBlock(child)) {
          endLine();
          visit(child);
          endLine();
        } else {
          visit(child);
        }
      }
    });
  };
  visit(root);
  endLine();
  return lines.join('\n');
}

// The same reading, for content held as nodes.
export function serializeNodes(nodes: readonly LyricsNode[], doc: Document): string {
  const holder = doc.createElement('div');
  appendNodes(holder, nodes);
  return serializeEditor(holder);
}

// Built with createElement and text nodes only, never through HTML parsing.
export function appendNodes(parent: Node, nodes: readonly LyricsNode[]): void {
  const doc = parent.ownerDocument ?? (parent as Document);
  for (const node of nodes) {
    if (node.kind === 'text') parent.appendChild(doc.createTextNode(node.text));
    else if (node.kind === 'br') parent.appendChild(doc.createElement('br'));
    else {
      const element = doc.createElement(node.kind === 'div' ? 'div' : 'span');
      if (node.kind === 'chord') element.className = CHORD_SPAN_CLASS;
      appendNodes(element, node.children);
      parent.appendChild(element);
    }
  }
}

export function replaceContent(root: HTMLElement, nodes: readonly LyricsNode[]): void {
  root.replaceChildren();
  appendNodes(root, nodes);
}
