import { describe, expect, it } from 'vitest';

import { formatShortcutBlocks, helpContentNodes, parseHelpMarkup, type HelpNode } from './helpMarkup';

const t = (text: string): HelpNode => ({ kind: 'text', text });

describe('formatShortcutBlocks', () => {
  it.each([
    ['bolds each line label with its colon', '<pre class="help-shortcuts">Alt+F: filter\nTab: next</pre>',
      '<pre class="help-shortcuts"><b>Alt+F:</b> filter\n<b>Tab:</b> next</pre>'],
    ['takes the longest run before the first colon only', '<pre class="help-shortcuts">A: b: c</pre>',
      '<pre class="help-shortcuts"><b>A:</b> b: c</pre>'],
    ['leaves lines without a colon and lines starting with one', '<pre class="help-shortcuts">plain\n: x</pre>',
      '<pre class="help-shortcuts">plain\n: x</pre>'],
    ['leaves text outside the blocks alone', 'Key: x <pre class="help-shortcuts">K: y</pre> Z: w',
      'Key: x <pre class="help-shortcuts"><b>K:</b> y</pre> Z: w'],
    ['ends each block at the nearest end tag', '<pre class="help-shortcuts">A: 1</pre>B: 2</pre>',
      '<pre class="help-shortcuts"><b>A:</b> 1</pre>B: 2</pre>'],
    ['needs the exact opening', '<pre class="other">A: 1</pre>', '<pre class="other">A: 1</pre>'],
  ])('%s', (_name, input, output) => expect(formatShortcutBlocks(input)).toBe(output));
});

describe('parseHelpMarkup', () => {
  it('turns the allowed forms into nodes', () => {
    const nodes = parseHelpMarkup(
      '<b><i class="bi bi-gear"></i> Settings:</b> x<br><i class="bi bi-folder-plus" style="margin: 0 8px; font-size: 1.2em;"></i>'
      + '<span style="font-weight: 400; color: #ffffff;">note</span><span style="font-weight: bold; font-size: 1rem; margin: 0 4px;">EN</span>',
    );
    expect(nodes).toEqual([
      { kind: 'b', children: [{ kind: 'icon', name: 'bi-gear', large: false }, t(' Settings:')] },
      t(' x'), { kind: 'br' }, { kind: 'icon', name: 'bi-folder-plus', large: true },
      { kind: 'span', style: 'note', children: [t('note')] },
      { kind: 'span', style: 'badge', children: [t('EN')] },
    ]);
  });

  it.each([
    ['an unknown element', '<img src=x onerror=alert(1)>hi'],
    ['a known element with other attributes', '<b class="x">a</b>'],
    ['a script', '<script>x()</script>'],
    ['an icon class that is no icon name', '<i class="bi bi-x y"></i>'],
    ['a span with another style', '<span style="color: red">a</span>'],
    ['an end tag without its start', 'a</b>b'],
    ['entities, as written', 'a &amp; b'],
  ])('keeps %s as text', (_name, input) => expect(parseHelpMarkup(input)).toEqual([t(input)]));

  it('closes elements left open at the end, and a wrong end tag stays text', () => {
    expect(parseHelpMarkup('<b>a</span>b')).toEqual([{ kind: 'b', children: [t('a</span>b')] }]);
  });

  it('shows a section without content as nothing, and a shortcut block with its bold labels', () => {
    expect(helpContentNodes(undefined)).toEqual([]);
    expect(helpContentNodes('<pre class="help-shortcuts">Space: play</pre>')).toEqual([
      { kind: 'shortcuts', children: [{ kind: 'b', children: [t('Space:')] }, t(' play')] },
    ]);
  });
});
