import { describe, expect, it } from 'vitest';

import type { LyricsNode } from './chordsMarkup';
import {
  appendNodes, bulkMarkChordNodes, casingNodes, domToNodes, editorNodesFor, markOccurrences, serializeEditor,
} from './editorContent';

// A compact picture of nodes: chords in [[ ]], breaks as |, divisions in { }.
function picture(nodes: readonly LyricsNode[]): string {
  return nodes.map((n) => {
    if (n.kind === 'text') return n.text;
    if (n.kind === 'br') return '|';
    if (n.kind === 'chord') return `[[${picture(n.children)}]]`;
    return `{${picture(n.children)}}`;
  }).join('');
}

function element(html: string): HTMLElement {
  const div = document.createElement('div');
  // Test fixtures only: the program never parses file text as HTML.
  div.innerHTML = html;
  return div;
}

function rendered(nodes: readonly LyricsNode[]): HTMLElement {
  const div = document.createElement('div');
  appendNodes(div, nodes);
  return div;
}

describe('serializeEditor', () => {
  it.each([
    ['', ''],
    ['abc', 'abc'],
    ['abc<br>', 'abc'],
    ['abc<br><br>', 'abc\n'],
    ['a<br>b', 'a\nb'],
    ['a<br><br>b', 'a\n\nb'],
    // what the editing surface makes when Enter is pressed
    ['abc<div>def</div>', 'abc\ndef'],
    ['abc<div>def</div><div><br></div>', 'abc\ndef\n'],
    ['<div>abc</div><div><br></div><div>x</div>', 'abc\n\nx'],
    ['<div>abc<br></div><div>x</div>', 'abc\nx'],
    ['abc<br><div>x</div>', 'abc\nx'],
    ['<div></div>a', 'a'],
    ['<p>one</p><p>two</p>', 'one\ntwo'],
    // marks are not text
    ['<span class="chord-span">Am</span> C<br>söz', 'Am C\nsöz'],
    ['<span class="chord-span">Am</span>\u200b', 'Am\u200b'],
    ['<b>bold</b> &lt;Intro&gt;', 'bold <Intro>'],
  ])('%j -> %j', (html, expected) => {
    expect(serializeEditor(element(html))).toBe(expected);
  });
});

describe('opening and saving unchanged text gives the same text', () => {
  it.each([
    'Am C\nsöz',
    '[Am] Ankara\'nın taşına bak\nC G\n\nGözlerin [Em7/G]ışıl',
    '<Intro> Am & C > D',
    'Tom &amp; Jerry <Chorus>\n<br>&lt;b&gt;',
    'a\n\n\nb',
    'lone\rCR',
    'Am\u200b stays unmarked',
  ])('%j', (textValue) => {
    expect(serializeEditor(rendered(editorNodesFor(textValue)))).toBe(textValue);
  });

  it('CR LF pairs come back as LF', () => {
    expect(serializeEditor(rendered(editorNodesFor('a\r\nb')))).toBe('a\nb');
  });
});

describe('editorNodesFor', () => {
  it.each([
    ['Am C\nsöz', '[[Am]] [[C]]|söz'],
    ['[Am]gel [C]git', '[[[Am]]]gel [[[C]]]git'],
    ['[Am]C x', '[[[Am]]][[C]] x'],
    ['Hm Am.', 'Hm [[Am]].'],
    ['Am\u200b', 'Am\u200b'],
    // Tags and entities are the file's own characters: shown and saved as they are.
    ['<Intro> Am', '<Intro> [[Am]]'],
    ['x<br>y', 'x<br>y'],
    ['Tom &amp; Jerry <Chorus>', 'Tom &amp; Jerry <Chorus>'],
    ['<div>a</div><span class="chord-span">Am</span><script>x</script>', '<div>a</div><span class="chord-span">Am</span><script>x</script>'],
  ])('%j -> %s', (textValue, expected) => {
    expect(picture(editorNodesFor(textValue))).toBe(expected);
  });
});

describe('chord tools', () => {
  it('Bulk Chord removes every mark and marks brackets and bare chords afresh', () => {
    const div = element('<span class="chord-span">Hm</span> Am <span class="chord-span">gel</span> [C]');
    expect(picture(bulkMarkChordNodes(domToNodes(div)))).toBe('Hm [[Am]] gel [[[C]]]');
  });

  it('marking a word marks its other whole-word occurrences outside chords', () => {
    const nodes = domToNodes(element('<span class="chord-span">Hm</span> Hm, xHm Hm|<br>Hm'));
    expect(picture(markOccurrences(nodes, 'Hm'))).toBe('[[Hm]] [[Hm]], xHm Hm||[[Hm]]');
    expect(picture(markOccurrences(nodes, '  '))).toBe(picture(nodes));
  });

  it.each([
    ['upper', 'gel iki\nAm C\n[Am] ılık', 'GEL İKİ|Am C|[[[Am]]] ILIK'],
    ['normal', 'İSTANBUL\'DA [Am] GECE', 'İstanbul\'da [[[Am]]] gece'],
  ] as const)('%s of the text', (mode, textValue, expected) => {
    expect(picture(casingNodes(textValue, mode))).toBe(expected);
  });
});
