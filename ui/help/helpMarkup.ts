// The help texts' markup as a small tree. Only the few exact forms the books use become
// elements; anything else stays text, so nothing reaches the page as raw HTML.

export type HelpSpanStyle = 'note' | 'badge';

export type HelpNode =
  | { kind: 'text'; text: string }
  | { kind: 'br' }
  | { kind: 'b'; children: HelpNode[] }
  | { kind: 'icon'; name: string; large: boolean }
  | { kind: 'span'; style: HelpSpanStyle; children: HelpNode[] }
  | { kind: 'shortcuts'; children: HelpNode[] };

export const SHORTCUT_BLOCK_OPEN = '<pre class="help-shortcuts">';
const SHORTCUT_BLOCK = /<pre class="help-shortcuts">([\s\S]*?)<\/pre>/g;
// At a line's start: the longest run without a colon or a line break, when a colon follows.
const LINE_LABEL = /^([^:\n\r]+):/gm;

// Bolds each line's label inside the shortcut blocks; everything else passes unchanged.
export function formatShortcutBlocks(content: string): string {
  return content.replace(SHORTCUT_BLOCK, (_whole, inner: string) =>
    `${SHORTCUT_BLOCK_OPEN}${inner.replace(LINE_LABEL, '<b>$1:</b>')}</pre>`);
}

type Token =
  | { kind: 'text'; text: string }
  | { kind: 'br' }
  | { kind: 'icon'; name: string; large: boolean }
  | { kind: 'open'; element: 'b' | 'pre' | HelpSpanStyle }
  | { kind: 'close'; element: 'b' | 'pre' | 'span' };

const ICON_NAME = '(bi-[a-z0-9]+(?:-[a-z0-9]+)*)';
// Exact forms, tried in order at each "<".
const FORMS: [RegExp, (m: RegExpExecArray) => Token][] = [
  [/<br>/y, () => ({ kind: 'br' })],
  [/<b>/y, () => ({ kind: 'open', element: 'b' })],
  [/<\/b>/y, () => ({ kind: 'close', element: 'b' })],
  [new RegExp(`<i class="bi ${ICON_NAME}"></i>`, 'y'), (m) => ({ kind: 'icon', name: m[1], large: false })],
  [new RegExp(`<i class="bi ${ICON_NAME}" style="margin: 0 8px; font-size: 1\\.2em;"></i>`, 'y'),
    (m) => ({ kind: 'icon', name: m[1], large: true })],
  [/<span style="font-weight: 400; color: #ffffff;">/y, () => ({ kind: 'open', element: 'note' })],
  [/<span style="font-weight: bold; font-size: 1rem; margin: 0 4px;">/y, () => ({ kind: 'open', element: 'badge' })],
  [/<\/span>/y, () => ({ kind: 'close', element: 'span' })],
  [/<pre class="help-shortcuts">/y, () => ({ kind: 'open', element: 'pre' })],
  [/<\/pre>/y, () => ({ kind: 'close', element: 'pre' })],
];

export function tokenizeHelpMarkup(markup: string): Token[] {
  const tokens: Token[] = [];
  let text = '';
  const flush = () => {
    if (text) tokens.push({ kind: 'text', text });
    text = '';
  };
  let at = 0;
  while (at < markup.length) {
    const lt = markup.indexOf('<', at);
    if (lt < 0) {
      text += markup.slice(at);
      break;
    }
    text += markup.slice(at, lt);
    let taken: Token | null = null;
    let length = 0;
    for (const [pattern, make] of FORMS) {
      pattern.lastIndex = lt;
      const m = pattern.exec(markup);
      if (m) {
        taken = make(m);
        length = m[0].length;
        break;
      }
    }
    if (taken) {
      flush();
      tokens.push(taken);
      at = lt + length;
    } else {
      text += '<';
      at = lt + 1;
    }
  }
  flush();
  return tokens;
}

type Open = { element: 'b' | 'pre' | HelpSpanStyle; children: HelpNode[] };

const CLOSE_TEXT = { b: '</b>', pre: '</pre>', span: '</span>' } as const;

const closes = (open: Open['element'], close: Token & { kind: 'close' }): boolean =>
  close.element === 'span' ? open === 'note' || open === 'badge' : close.element === open;

// An end tag without its start stays text; an element left open ends with the text.
export function parseHelpMarkup(markup: string): HelpNode[] {
  const root: HelpNode[] = [];
  const stack: Open[] = [];
  const children = () => (stack.length ? stack[stack.length - 1].children : root);
  const pushText = (text: string) => {
    const list = children();
    const last = list[list.length - 1];
    if (last?.kind === 'text') last.text += text;
    else list.push({ kind: 'text', text });
  };
  const nodeOf = (open: Open): HelpNode => {
    if (open.element === 'b') return { kind: 'b', children: open.children };
    if (open.element === 'pre') return { kind: 'shortcuts', children: open.children };
    return { kind: 'span', style: open.element, children: open.children };
  };
  for (const token of tokenizeHelpMarkup(markup)) {
    if (token.kind === 'text') pushText(token.text);
    else if (token.kind === 'br') children().push({ kind: 'br' });
    else if (token.kind === 'icon') children().push({ kind: 'icon', name: token.name, large: token.large });
    else if (token.kind === 'open') stack.push({ element: token.element, children: [] });
    else if (stack.length && closes(stack[stack.length - 1].element, token)) {
      const open = stack.pop()!;
      children().push(nodeOf(open));
    } else pushText(CLOSE_TEXT[token.element]);
  }
  while (stack.length) {
    const open = stack.pop()!;
    children().push(nodeOf(open));
  }
  return root;
}

// The section's content as the viewer shows it.
export function helpContentNodes(content: string | undefined): HelpNode[] {
  return parseHelpMarkup(formatShortcutBlocks(content ?? ''));
}
