import { describe, expect, it } from 'vitest';

import {
  appendLyricsNodes,
  buildLyricsContent,
  decodeCharacterReferences,
  isLyricsMarkup,
  MAX_CHORDS_PER_LINE,
  MAX_CHORDS_PER_TEXT,
  plainLyricsNodes,
  sanitizeLyricsMarkup,
  type LyricsNode,
} from './chordsMarkup';

const t = (text: string): LyricsNode => ({ kind: 'text', text });
const br: LyricsNode = { kind: 'br' };
const chord = (...children: (LyricsNode | string)[]): LyricsNode => ({
  kind: 'chord',
  children: children.map((c) => (typeof c === 'string' ? t(c) : c)),
});
const div = (...children: (LyricsNode | string)[]): LyricsNode => ({
  kind: 'div',
  children: children.map((c) => (typeof c === 'string' ? t(c) : c)),
});

describe('which form', () => {
  it.each<[string, boolean]>([
    ['a<br>b', true],
    ['a</div>', true],
    ['x</span>', true],
    ['a<br/>b', false],
    ['a<BR>b', false],
    ['<div>a', false],
    ['<span class="chord-span">Am', false],
    ['x < y & z', false],
    ['', false],
  ])('%j is mark-up: %s', (text, expected) => {
    expect(isLyricsMarkup(text)).toBe(expected);
  });

  it('gives nothing for none or empty text', () => {
    expect(buildLyricsContent(undefined)).toBeNull();
    expect(buildLyricsContent(null)).toBeNull();
    expect(buildLyricsContent('')).toBeNull();
  });

  it('drops the line feeds of mark-up but keeps a lone carriage return', () => {
    expect(buildLyricsContent('a\r\nb<br>\nc\rd')).toEqual({ markup: true, nodes: [t('ab'), br, t('c\rd')] });
  });

  it('neither trims nor detects chords in mark-up', () => {
    expect(buildLyricsContent('  Am C [G]<br>')).toEqual({ markup: true, nodes: [t('  Am C [G]'), br] });
  });
});

describe('plain form', () => {
  it.each<[string, LyricsNode[]]>([
    ['A man', [chord('A'), t(' man')]],
    ['Am I', [chord('Am'), t(' I')]],
    ['Am, then', [chord('Am'), t(', then')]],
    ['(Am) Am? am Hm', [t('(Am) Am? am Hm')]],
    ['C/E/G and C/G', [t('C/E/G and '), chord('C/G')]],
    ['[Chorus]', [chord('Chorus')]],
    ['[Am]Hello', [chord('Am'), t('Hello')]],
    ['[]', [chord()]],
    ['[Am C G]', [chord('Am ', chord('C'), ' G')]],
    ['C[Am]', [t('C'), chord('Am')]],
    ['[Am]C', [chord('Am'), t('C')]],
    ['[Am] C', [chord('Am'), t(' '), chord('C')]],
    ['Am [C]', [chord('Am'), t(' '), chord('C')]],
    ['x < y & z', [t('x < y & z')]],
    ['Am\u200b', [t('Am\u200b')]],
    ['\n\n  \tAm\nla\r\nG\n\n', [chord('Am'), br, t('la'), br, chord('G'), br, br]],
    ['a\rb', [t('a\rb')]],
    ['[Linked lyrics file not found.]', [chord('Linked lyrics file not found.')]],
    ['<b>Am</b>', [t('<b>Am</b>')]],
  ])('%j', (text, nodes) => {
    expect(plainLyricsNodes(text)).toEqual(nodes);
  });
});

describe('character references', () => {
  it.each<[string, string]>([
    ['&amp;&lt;&gt;&quot;&apos;&nbsp;', '&<>"\'\u00a0'],
    ['&#60;&#x3C;&#X3c;&#062;', '<<<>'],
    ['&#60 &#x3E', '< >'],
    ['&amp;lt;', '&lt;'],
    ['&unknown; & &amp', '&unknown; & &amp'],
    ['&#0;&#xD800;&#x110000;&#99999999999;', '\ufffd\ufffd\ufffd\ufffd'],
    ['&#x80;&#150;', '€–'],
    ['&scedil;&Idot;&imath;&gbreve;', 'şİığ'],
    ['&constructor;&toString;', '&constructor;&toString;'],
  ])('%j → %j', (text, decoded) => {
    expect(decodeCharacterReferences(text)).toBe(decoded);
  });
});

describe('sanitizeLyricsMarkup', () => {
  it('honours line breaks, divisions and chord spans', () => {
    expect(sanitizeLyricsMarkup('<div><span class="chord-span">Am</span> la</div><div><br></div>x<br/>y<BR />z')).toEqual([
      div(chord('Am'), ' la'),
      div(br),
      t('x'),
      br,
      t('y'),
      br,
      t('z'),
    ]);
  });

  it('accepts the chord class in any quoting, with spaces around it', () => {
    for (const tag of ['<span class="chord-span">', "<span class='chord-span'>", '<span class=chord-span>', '<SPAN CLASS = " chord-span " >']) {
      expect(sanitizeLyricsMarkup(`${tag}C</span>`)).toEqual([chord('C')]);
    }
  });

  it('nests chord spans and divisions', () => {
    expect(sanitizeLyricsMarkup('<div><span class="chord-span">Am <span class="chord-span">C</span> G</span></div>')).toEqual([
      div(chord('Am ', chord('C'), ' G')),
    ]);
    expect(sanitizeLyricsMarkup('<div><div>a</div>b</div>')).toEqual([div(div('a'), 'b')]);
  });

  it('closes what is left open at the end', () => {
    expect(sanitizeLyricsMarkup('<div><span class="chord-span">Am<br>')).toEqual([div(chord('Am', br))]);
  });

  it('lets a division end close a chord span left open inside it', () => {
    expect(sanitizeLyricsMarkup('<div><span class="chord-span">Am</div>x')).toEqual([div(chord('Am')), t('x')]);
  });

  it('shows an end tag without its start tag as text', () => {
    expect(sanitizeLyricsMarkup('a</span>b</div>c')).toEqual([t('a</span>b</div>c')]);
    expect(sanitizeLyricsMarkup('<span class="chord-span"><div>x</span>y</div>')).toEqual([chord(div('x</span>y'))]);
  });

  it.each([
    '<span>x</span>',
    '<span class="chord">x</span>',
    '<span class="chord-span other">x</span>',
    '<span class="chord-span" onclick="alert(1)">x</span>',
    '<span class="chord-span" style="color:red">x</span>',
    '<div class="x">x</div>',
    '<div style="position:fixed">x</div>',
    '<br onload="alert(1)">',
    '<br class="chord-span">',
    '<div/>',
  ])('keeps %j out as text', (markup) => {
    expect(sanitizeLyricsMarkup(markup)).toEqual([t(markup)]);
  });

  it('shows foreign tags and decoded references as text only', () => {
    expect(sanitizeLyricsMarkup('<script>alert(1)</script><br>&lt;script&gt;x&#x3C;/script&#x3E;')).toEqual([
      t('<script>alert(1)</script>'),
      br,
      t('<script>x</script>'),
    ]);
    expect(sanitizeLyricsMarkup('&lt;br&gt;&#60;div&#62;')).toEqual([t('<br><div>')]);
  });
});

describe('appendLyricsNodes', () => {
  it('builds elements and text nodes, never parsing text as HTML', () => {
    const host = document.createElement('div');
    appendLyricsNodes(host, [div(chord('Am'), '<img src=x onerror=alert(1)>'), br, t('&amp;')]);
    expect(host.innerHTML).toBe(
      '<div><span class="chord-span">Am</span>&lt;img src=x onerror=alert(1)&gt;</div><br>&amp;amp;',
    );
    expect(host.querySelector('img')).toBeNull();
  });
});

describe('chords per line', () => {
  const chordCount = (nodes: readonly LyricsNode[]): number =>
    nodes.reduce((n, node) => n + (node.kind === 'chord' ? 1 : 0) + ('children' in node ? chordCount(node.children) : 0), 0);
  const textOf = (nodes: readonly LyricsNode[]): string =>
    nodes.map((n) => (n.kind === 'text' ? n.text : n.kind === 'br' ? '\n' : textOf(n.children))).join('');

  it('marks at most the bound in one line and shows the rest as plain text', () => {
    const content = buildLyricsContent('[Am]'.repeat(100000) + '\nC G\n')!;
    expect(chordCount(content.nodes)).toBe(MAX_CHORDS_PER_LINE + 2);  // the next line is marked again
    expect(textOf(content.nodes)).toBe('Am'.repeat(100000) + '\nC G\n');
    expect(content.nodes.length).toBeLessThan(MAX_CHORDS_PER_LINE + 10);  // the rest is one text node
  });

  it('counts each division and each line break as a new line in mark-up', () => {
    const span = '<span class="chord-span">D</span>';
    const content = buildLyricsContent(`<div>${span.repeat(300)}</div><div>${span.repeat(3)}</div>${span.repeat(300)}<br>${span}`)!;
    const [first, second] = content.nodes as { kind: 'div'; children: LyricsNode[] }[];
    expect(chordCount(first.children)).toBe(MAX_CHORDS_PER_LINE);
    expect(textOf(first.children)).toBe('D'.repeat(300));
    expect(chordCount(second.children)).toBe(3);
    expect(chordCount(content.nodes)).toBe(MAX_CHORDS_PER_LINE * 2 + 3 + 1);
  });

  it('marks at most the bound in the whole text', () => {
    const content = buildLyricsContent('[Am]\n'.repeat(100000))!;
    expect(chordCount(content.nodes)).toBe(MAX_CHORDS_PER_TEXT);
    expect(textOf(content.nodes)).toBe('Am\n'.repeat(100000));
  });

  it('leaves ordinary lyrics exactly as they were', () => {
    const text = '[Am] Ankara\'nın taşına bak\nC G\n';
    expect(buildLyricsContent(text)!.nodes).toEqual(plainLyricsNodes(text));
  });
});
