import { cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { BRACKET_CHORD_PATTERN, markChordsInText } from './chords';
import { buildLyricsContent, isLyricsMarkup } from './chordsMarkup';
import { LyricsView } from './LyricsView';

vi.mock('./chordsMarkup', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./chordsMarkup')>();
  return { ...actual, buildLyricsContent: vi.fn(actual.buildLyricsContent) };
});

const span = (inner: string) => `<span class="chord-span">${inner}</span>`;

function view(lyrics: string | null | undefined) {
  const { container } = render(<LyricsView lyrics={lyrics} />);
  return container;
}

const block = (container: HTMLElement) => container.firstElementChild as HTMLElement;

// The plain form as the text pipeline it stands for: escape, bracket chords, bare chords, line breaks.
function plainPipeline(text: string): string {
  const escaped = text.replace(/^\s+/, '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const bracketed = escaped.replace(new RegExp(BRACKET_CHORD_PATTERN, 'g'), (m) => span(m.slice(1, -1)));
  return markChordsInText(bracketed).replace(/\r?\n/g, '<br>');
}

let alert: ReturnType<typeof vi.fn>;

beforeEach(() => {
  alert = vi.fn();
  vi.stubGlobal('alert', alert);
});

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.mocked(buildLyricsContent).mockClear();
});

describe('LyricsView, empty', () => {
  it.each([undefined, null, ''])('renders nothing for %j', (lyrics) => {
    expect(view(lyrics).innerHTML).toBe('');
  });
});

describe('LyricsView, plain form', () => {
  it.each([['Am C\nBlue morning', 'ltr'], ['Am C\nيا ليل', 'rtl']])('%j keeps the direction of its own script: %s', (lyrics, dir) => {
    expect(block(view(lyrics)).getAttribute('dir')).toBe(dir);
  });

  it('renders one block with the lyrics classes, line height and left padding', () => {
    const el = block(view('la la'));
    expect(el.tagName).toBe('DIV');
    expect(el.className).toBe('lyrics-content html-content');
    expect(el.style.lineHeight).toBe('1.6');
    expect(el.style.paddingLeft).toBe('30px');
    expect(el.style.color).toBe('');
    expect(el.getAttribute('contenteditable')).toBeNull();
    expect(el.parentElement!.children).toHaveLength(1);
  });

  it.each<[string, string]>([
    ['A man', `${span('A')} man`],
    ['Am I', `${span('Am')} I`],
    ['Am, then', `${span('Am')}, then`],
    ['(Am) Am? am Hm', '(Am) Am? am Hm'],
    ['C/E/G', 'C/E/G'],
    ['C/G', span('C/G')],
    ['Am C G', `${span('Am')} ${span('C')} ${span('G')}`],
    ['Am!x', `${span('Am')}!x`],
    ['[Chorus]', span('Chorus')],
    ['[Am]Hello', `${span('Am')}Hello`],
    ['[]', span('')],
    ['[Am C G]', span(`Am ${span('C')} G`)],
    ['C[Am]', `C${span('Am')}`],
    ['[Am]C', `${span('Am')}C`],
    ['x < y & z', 'x &lt; y &amp; z'],
    ['Am\u200b', 'Am\u200b'],
    ['\n\n  \t Am\nla  la\n\n', `${span('Am')}<br>la  la<br><br>`],
    ['a\r\nb\rc', 'a<br>b\rc'],
    ['[Linked lyrics file not found.]', span('Linked lyrics file not found.')],
    ['Bb/D Dm7/C# Gm/Bb, E7#9.', `${span('Bb/D')} ${span('Dm7/C#')} ${span('Gm/Bb')}, ${span('E7#9')}.`],
  ])('%j', (lyrics, html) => {
    expect(block(view(lyrics)).innerHTML).toBe(html);
  });

  // Four hundred renders: a machine busy with other work gets a minute.
  it('agrees with the text pipeline on many mixed texts', { timeout: 60_000 }, () => {
    const fragments = ['A', 'Am', 'C', 'G7', 'C/G', 'Bb', 'Hm', 'am', ' ', '  ', '\t', '\n', '\r\n', '\r', ',', '.', '!', '?',
      '(', ')', '[', ']', '[Am]', 'x', 'la', '&', '<', '>', '"', '\u200b', '/', '#', 'b', '7', '-', '<br', '</span>'];
    let seed = 12345;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    for (let n = 0; n < 400; n++) {
      let text = '';
      const count = 1 + Math.floor(next() * 14);
      for (let i = 0; i < count; i++) text += fragments[Math.floor(next() * fragments.length)];
      if (isLyricsMarkup(text)) continue;
      const container = view(text);
      expect([text, block(container).innerHTML]).toEqual([text, plainPipeline(text)]);
      cleanup();
    }
  });

  it('shows tags in plain text as text', () => {
    const container = view('<script>alert(1)</script> <img src=x onerror="alert(2)"> <b onclick=alert(3)>Am</b>');
    expect(block(container).textContent).toBe('<script>alert(1)</script> <img src=x onerror="alert(2)"> <b onclick=alert(3)>Am</b>');
    expect(container.querySelectorAll('script, img, b')).toHaveLength(0);
  });
});

describe('LyricsView, mark-up form', () => {
  it('sets the lyrics text colour on its block and keeps the program’s own tags', () => {
    const el = block(view('<div><span class="chord-span">Am</span>  la</div>\r\n<div><br></div>\nx<br>'));
    expect(el.className).toBe('lyrics-content html-content');
    expect(el.style.lineHeight).toBe('1.6');
    expect(el.style.paddingLeft).toBe('30px');
    expect(el.style.color).toBe('var(--lyrics-text-color)');
    expect(el.innerHTML).toBe(`<div>${span('Am')}  la</div><div><br></div>x<br>`);
  });

  it('neither trims nor marks chords', () => {
    expect(block(view('  Am C [G]<br>')).innerHTML).toBe('  Am C [G]<br>');
  });

  it('takes a text holding a literal end tag as mark-up', () => {
    const el = block(view('<b>x</b> <span class="chord-span">Am</span> y</span> <div>z</div>'));
    expect(el.innerHTML).toBe(`&lt;b&gt;x&lt;/b&gt; ${span('Am')} y&lt;/span&gt; <div>z</div>`);
  });
});

// Every element in the view is a division, a line break or a chord span, and none has
// any attribute but a chord span's class.
function expectInert(container: HTMLElement) {
  const root = block(container);
  expect([...root.attributes].map((a) => a.name).sort()).toEqual(['class', 'dir', 'style']);
  for (const el of root.querySelectorAll('*')) {
    expect(['DIV', 'BR', 'SPAN']).toContain(el.tagName);
    const names = [...el.attributes].map((a) => a.name);
    if (el.tagName === 'SPAN') {
      expect(names).toEqual(['class']);
      expect(el.className).toBe('chord-span');
    } else {
      expect(names).toEqual([]);
    }
  }
  expect(document.querySelector('script, style, img, a, iframe, svg, object, embed, link, meta, form, input')).toBeNull();
  expect(alert).not.toHaveBeenCalled();
}

describe('LyricsView, hostile mark-up', () => {
  it.each<[string, string]>([
    ['<script>alert(1)</script><br>', '<script>alert(1)</script>'],
    ['<SCRIPT SRC=//x.example/a.js></SCRIPT></div>', '<SCRIPT SRC=//x.example/a.js></SCRIPT></div>'],
    ['<img src=x onerror=alert(1)><br>', '<img src=x onerror=alert(1)>'],
    ['<img src="x" onerror="alert(1)"/></span>', '<img src="x" onerror="alert(1)"/></span>'],
    ['<a href="javascript:alert(1)">tap</a><br>', '<a href="javascript:alert(1)">tap</a>'],
    ['<a href="jav&#x61;script:alert(1)">tap</a><br>', '<a href="javascript:alert(1)">tap</a>'],
    ['<style>body{display:none}</style><br>', '<style>body{display:none}</style>'],
    ['<div style="position:fixed;inset:0">x</div>', '<div style="position:fixed;inset:0">x</div>'],
    ['<div onclick="alert(1)">x</div>', '<div onclick="alert(1)">x</div>'],
    ['<span class="chord-span" onclick="alert(1)">Am</span>', '<span class="chord-span" onclick="alert(1)">Am</span>'],
    ['<span class="chord-span" style="color:red">Am</span>', '<span class="chord-span" style="color:red">Am</span>'],
    ['<span onmouseover=alert(1) class="chord-span">Am</span>', '<span onmouseover=alert(1) class="chord-span">Am</span>'],
    ['<br onload=alert(1)><br>', '<br onload=alert(1)>'],
    ['<svg onload=alert(1)><br>', '<svg onload=alert(1)>'],
    ['<iframe srcdoc="&lt;script&gt;alert(1)&lt;/script&gt;"></iframe><br>', '<iframe srcdoc="<script>alert(1)</script>"></iframe>'],
    ['&lt;script&gt;alert(1)&lt;/script&gt;<br>', '<script>alert(1)</script>'],
    ['&#x3C;script&#x3E;alert(1)&#x3C;/script&#x3E;<br>', '<script>alert(1)</script>'],
    ['&#60;img src=x onerror=alert(1)&#62;<br>', '<img src=x onerror=alert(1)>'],
    ['&amp;lt;script&amp;gt;<br>', '&lt;script&gt;'],
    ['&lt;br&gt;&lt;span class="chord-span"&gt;x<br>', '<br><span class="chord-span">x'],
    ['<scr<br>ipt>alert(1)</scr<br>ipt>', '<script>alert(1)</script>'],
    ['<!-- <br> --><![CDATA[x]]><br>', '<!--  --><![CDATA[x]]>'],
    ['<img src=x onerror=alert(1)</div>', '<img src=x onerror=alert(1)</div>'],
    ['<math><mi xlink:href="javascript:alert(1)">x</mi></math><br>', '<math><mi xlink:href="javascript:alert(1)">x</mi></math>'],
    ['<div><span class="chord-span">Am<div>unclosed<br>', 'Amunclosed'],
    ['<span class="chord-span"><span class="chord-span">C</span></span><div><div>x</div></div>', 'Cx'],
    ['<input autofocus onfocus=alert(1)><br>', '<input autofocus onfocus=alert(1)>'],
    ['<meta http-equiv="refresh" content="0;url=javascript:alert(1)"><br>', '<meta http-equiv="refresh" content="0;url=javascript:alert(1)">'],
    ['<link rel=stylesheet href=//x.example/a.css><br>', '<link rel=stylesheet href=//x.example/a.css>'],
  ])('%j is inert and shown as text', (lyrics, text) => {
    const container = view(lyrics);
    expectInert(container);
    expect(block(container).textContent).toBe(text);
  });

  it('keeps nested allowed tags as elements', () => {
    const el = block(view('<div><span class="chord-span">Am <span class="chord-span">C</span></span><br></div>'));
    expect(el.innerHTML).toBe(`<div>${span(`Am ${span('C')}`)}<br></div>`);
  });

  it('closes unclosed allowed tags and shows stray end tags as text', () => {
    const el = block(view('<div><span class="chord-span">Am<br>la</span>x</span></div></div>y'));
    expect(el.innerHTML).toBe(`<div>${span('Am<br>la')}x&lt;/span&gt;</div>&lt;/div&gt;y`);
  });

  it('is just as inert in the plain form', () => {
    const container = view('<img src=x onerror=alert(1)> &#x3C;script&#x3E; <a href="javascript:alert(1)">[Am]</a>');
    expectInert(container);
    expect(block(container).textContent).toBe('<img src=x onerror=alert(1)> &#x3C;script&#x3E; <a href="javascript:alert(1)">Am</a>');
  });
});

describe('LyricsView, remembering', () => {
  it('works the content out again only when the text changes', () => {
    const { container, rerender } = render(<LyricsView lyrics="Am la" />);
    rerender(<LyricsView lyrics="Am la" />);
    rerender(<LyricsView lyrics="Am la" />);
    expect(buildLyricsContent).toHaveBeenCalledTimes(1);
    rerender(<LyricsView lyrics="G la" />);
    expect(buildLyricsContent).toHaveBeenCalledTimes(2);
    expect(block(container).innerHTML).toBe(`${span('G')} la`);
  });
});
