import { describe, expect, it } from 'vitest';

import {
  BRACKET_CHORD_PATTERN,
  CHORD_TOKEN_PATTERN,
  findChordTokens,
  isChordLine,
  isChordToken,
  markChordsInMarkup,
  markChordsInText,
  splitBracketChords,
  splitChords,
  trimLeadingWhitespace,
  trimWhitespace,
} from './chords';

const span = (chord: string) => `<span class="chord-span">${chord}</span>`;
// The chords marked in a text, in order.
const marked = (text: string) => findChordTokens(text).map((m) => m.token);

describe('chord tokens', () => {
  it.each([
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'Am', 'Amin', 'Amaj7', 'CM7', 'Cdim7', 'Caug', 'Csus2sus4', 'Dadd9', 'C#m7b5',
    'E7#9', 'Ab+5', 'C-5', 'C13', 'Cmm', 'Bb/D', 'Dm7/C#', 'Gm/Bb', 'C/G',
    'Bb', 'F#', 'Eb', 'G#m', 'Bbm7', 'Am7', 'Dsus4', 'Dsus', 'Esus2', 'Cadd', 'Calt', 'C7alt', 'Fmaj9', 'FM9', 'Abmaj7',
    'Cm7b5', 'C9b13', 'C7#11', 'C+5-9', 'C6', 'C69', 'Cmaj13#11', 'C/Bb', 'Am/G', 'D/F#', 'G7/B', 'Cm/Eb', 'F#m7/C#',
    'C/Gm7', 'Cminmaj7', 'Cmaj', 'Cmin', 'Cdim', 'CMm', 'C7sus4', 'Ab5', 'A1234567890',
  ])('%s is a chord', (word) => {
    expect(isChordToken(word)).toBe(true);
  });

  it.each([
    'am', 'Hm', 'H', 'H7', 'Bbb', 'C##', 'Cb#', 'Add', 'Dim', 'Dmj', 'C/g', 'C/E/G', 'C/', '/C', 'E7(9)', 'Am?', 'Am,', 'Am.',
    'Amaj7x', 'Cm7b', 'C#b', 'C+', 'C-', 'Cx', 'Cmajor', 'Cminor', 'Csu', 'Cad', 'Cal', 'Cau', 'Cdi', 'Cmi', 'Cma',
    'A man', ' A', 'A ', '', 'c', 'Em/', 'Ab+', 'A/b', 'Amazing', 'Dad', 'Ema', 'Cm7/', 'C7b', 'C7#', 'CbM?', 'Ç', 'Ｃ',
    'C\u200b', 'C/G\u200b',
  ])('%j is not a chord', (word) => {
    expect(isChordToken(word)).toBe(false);
  });

  it('is a composable source without anchors or capture groups', () => {
    expect(CHORD_TOKEN_PATTERN.startsWith('^')).toBe(false);
    const wrapped = new RegExp(`^(x)(${CHORD_TOKEN_PATTERN})$`).exec('xDm7/C#');
    expect(wrapped?.slice(1)).toEqual(['x', 'Dm7/C#']);
  });

  it('answers quickly on long runs of digits and atoms', () => {
    const long = `A${'1'.repeat(20000)}`;
    const started = performance.now();
    expect(isChordToken(`${long}x`)).toBe(false);
    expect(isChordToken(`C${'b5#9+3-1'.repeat(2000)}?`)).toBe(false);
    expect(marked(`${long}x ${long}?`)).toEqual([]);
    expect(performance.now() - started).toBeLessThan(1000);
  });
});

describe('boundaries in running text', () => {
  it.each<[string, string[]]>([
    ['A man', ['A']],
    ['Am I', ['Am']],
    ['Am C G', ['Am', 'C', 'G']],
    ['Am  C\tG\nD', ['Am', 'C', 'G', 'D']],
    ['Am, C. D; E: F!', ['Am', 'C', 'D', 'E', 'F']],
    ['Am!x', ['Am']],
    ['Am?', []],
    ['(Am)', []],
    ['Am)', []],
    ['"Am"', []],
    ["Am'", []],
    ['am Hm', []],
    ['C/E/G', []],
    ['C/G', ['C/G']],
    ['xAm', []],
    ['Amx', []],
    ['Am\u200b', []],
    ['\u200bAm', []],
    ['Am\u00a0C\u3000D\u2028E\ufeffF', ['Am', 'C', 'D', 'E', 'F']],
    ['Am\r\nC', ['Am', 'C']],
    ['Am-C', []],
    ['Am/', []],
    ['>Am<', []],
    ['Bu bir Em şarkı', ['Em']],
    ['Ama Da De Bu', []],
  ])('%j marks %j', (text, chords) => {
    expect(marked(text)).toEqual(chords);
  });

  it('gives token offsets without the character before', () => {
    expect(findChordTokens('x Am C')).toEqual([
      { start: 2, end: 4, token: 'Am' },
      { start: 5, end: 6, token: 'C' },
    ]);
  });

  it('takes the characters outside a run as its edges', () => {
    expect(findChordTokens('Am C G', 'text', { before: '>', after: '<' }).map((m) => m.token)).toEqual(['C']);
    expect(findChordTokens('Am C G', 'markup', { before: '>', after: '<' }).map((m) => m.token)).toEqual(['Am', 'C', 'G']);
    expect(findChordTokens('Am', 'text', { before: ' ', after: ',' }).map((m) => m.token)).toEqual(['Am']);
    // A token that runs on into the neighbour is not this run's.
    expect(findChordTokens('x A', 'text', { after: 'm' })).toEqual([]);
    expect(findChordTokens('m C', 'text', { before: 'A' }).map((m) => m.token)).toEqual(['C']);
  });

  it('splits a run into text and chords, keeping the character before in the text', () => {
    expect(splitChords('Am I sing G, then Hm')).toEqual([
      { kind: 'chord', text: 'Am' },
      { kind: 'text', text: ' I sing ' },
      { kind: 'chord', text: 'G' },
      { kind: 'text', text: ', then Hm' },
    ]);
    expect(splitChords('')).toEqual([]);
    expect(splitChords('no chords')).toEqual([{ kind: 'text', text: 'no chords' }]);
  });
});

describe('marking mark-up', () => {
  it.each<[string, string]>([
    ['Am C G', `${span('Am')} ${span('C')} ${span('G')}`],
    ['A man', `${span('A')} man`],
    ['Am, then', `${span('Am')}, then`],
    ['x &lt; y &amp; z', 'x &lt; y &amp; z'],
    ['Am<br>C', 'Am<br>C'],
    ['<div>Am</div>', '<div>Am</div>'],
    ['C (Am) Am? am Hm', `${span('C')} (Am) Am? am Hm`],
    ['Am\u200b C', `Am\u200b ${span('C')}`],
  ])('in text context %j', (input, output) => {
    expect(markChordsInText(input)).toBe(output);
  });

  it.each<[string, string]>([
    ['Am<br>C', `${span('Am')}<br>${span('C')}`],
    ['<div>Am</div><div>G7 la</div>', `<div>${span('Am')}</div><div>${span('G7')} la</div>`],
    ['Am C G', `${span('Am')} ${span('C')} ${span('G')}`],
    ['&gt;Am', '&gt;Am'],
    ['Am&lt;', 'Am&lt;'],
    ['Am?<br>', 'Am?<br>'],
  ])('in mark-up context %j', (input, output) => {
    expect(markChordsInMarkup(input)).toBe(output);
  });

  it('never marks a candidate inside a tag', () => {
    expect(markChordsInMarkup('<x title= A >B<br>')).toBe(`<x title= A >${span('B')}<br>`);
    expect(markChordsInText('<x y= C z> D')).toBe(`<x y= C z> ${span('D')}`);
    // A ">" ahead with no "<" before it reads as the end of a tag.
    expect(markChordsInMarkup('<br> A > B')).toBe(`<br> A > ${span('B')}`);
  });
});

describe('bracket chords', () => {
  it('splits text and bracket chords, the first "]" ending each', () => {
    expect(splitBracketChords('[Am]Hello [C]world[]')).toEqual([
      { kind: 'bracket', text: 'Am', raw: '[Am]' },
      { kind: 'text', text: 'Hello ' },
      { kind: 'bracket', text: 'C', raw: '[C]' },
      { kind: 'text', text: 'world' },
      { kind: 'bracket', text: '', raw: '[]' },
    ]);
    expect(splitBracketChords('[[Am]]')).toEqual([
      { kind: 'bracket', text: '[Am', raw: '[[Am]' },
      { kind: 'text', text: ']' },
    ]);
    expect(splitBracketChords('[Chorus x2] go')).toEqual([
      { kind: 'bracket', text: 'Chorus x2', raw: '[Chorus x2]' },
      { kind: 'text', text: ' go' },
    ]);
  });

  it('never spans lines', () => {
    expect(splitBracketChords('[Am\nC]')).toEqual([{ kind: 'text', text: '[Am\nC]' }]);
    expect(splitBracketChords('[Am\r\nC]')).toEqual([{ kind: 'text', text: '[Am\r\nC]' }]);
    expect(splitBracketChords('no [open')).toEqual([{ kind: 'text', text: 'no [open' }]);
    // A carriage return alone is no line break.
    expect(splitBracketChords('[A\rB]')).toEqual([{ kind: 'bracket', text: 'A\rB', raw: '[A\rB]' }]);
  });

  it('exposes its pattern as source text', () => {
    expect('x [G] y'.replace(new RegExp(BRACKET_CHORD_PATTERN, 'g'), '*')).toBe('x * y');
  });
});

describe('isChordLine', () => {
  it.each<[string, boolean]>([
    ['[Am] [C] G7', true],
    ['Am C (G)', true],
    ['Am C x2', false],
    ['| Am | C |', false],
    ['Am C then', false],
    ['Am', true],
    ['  Am   C  ', true],
    ['\tC/G Dm7/C# Bb\u00a0F', true],
    ['Am, C. G!', true],
    ['Am? (C)', true],
    ['C/E/G', false],
    ['[Chorus]', false],
    ['Hm', false],
    ['am c g', false],
    ['', false],
    ['   \t ', false],
    ['\u200b', false],
    ['Am\u200b C', false],
    ['A man', false],
    ['...', true],
    ['Am - C', false],
    ['Am|C', false],
    ['[Am][C]', false],
    ['(Am)(C)', false],
  ])('%j → %s', (line, expected) => {
    expect(isChordLine(line)).toBe(expected);
  });
});

describe('whitespace', () => {
  it('trims exactly the whitespace of the chord rules', () => {
    const all = ' \t\n\r\v\f\u00a0\u1680\u2000\u2005\u200a\u202f\u205f\u3000\u2028\u2029\ufeff';
    expect(trimWhitespace(`${all}Am${all}`)).toBe('Am');
    expect(trimLeadingWhitespace(`${all}Am `)).toBe('Am ');
    expect(trimWhitespace('\u200bAm\u200b')).toBe('\u200bAm\u200b');
  });
});
