import { describe, expect, it } from 'vitest';

import { convertLineCasing, convertTextCasing, trimLyricsText, type CasingMode } from './casing';

describe('convertLineCasing', () => {
  it.each<[string, CasingMode, string]>([
    // Turkish letters
    ['gel', 'upper', 'GEL'],
    ['iki', 'upper', 'İKİ'],
    ['ılık', 'upper', 'ILIK'],
    ['İSTANBUL\'DA [Am] GECE', 'normal', 'İstanbul\'da [Am] gece'],
    ['ILIK İKİ', 'normal', 'Ilık iki'],
    // English: a plain capital I always becomes the dotless ı
    ['TIME AFTER TIME', 'normal', 'Tıme after tıme'],
    ['time after time', 'upper', 'TİME AFTER TİME'],
    // chords untouched
    ['Am C G7', 'upper', 'Am C G7'],
    ['Am C G7', 'normal', 'Am C G7'],
    ['(Am) C/G, Dm7.', 'normal', '(Am) C/G, Dm7.'],
    ['[Am]', 'upper', '[Am]'],
    ['[Am]gel [Dm7/F]git', 'upper', '[Am]GEL [Dm7/F]GİT'],
    ['[Em] ELA GÖZLÜM [am]', 'normal', '[Em] Ela gözlüm [am]'],
    // the capital goes to the first Turkish or a-z letter of the first segment that has one
    ['âşık', 'normal', 'âŞık'],
    ['123 ÇOK', 'normal', '123 Çok'],
    ['[Am] 12 [C] ŞEN', 'normal', '[Am] 12 [C] Şen'],
    ['ÉTÉ', 'normal', 'éTé'],
    // a chord token keeps its case on any line, and gives a NORMAL line its capital
    ['Am x2', 'upper', 'Am X2'],
    ['Intro: Am', 'upper', 'INTRO: Am'],
    ['Intro: Am', 'normal', 'Intro: Am'],
    ['nakarat Am F/C bitti', 'upper', 'NAKARAT Am F/C BİTTİ'],
    ['Am x2', 'normal', 'Am x2'],
    ['A GIRL', 'normal', 'A gırl'],
    ['bir Em, iki', 'upper', 'BİR Em, İKİ'],
    ['bam bam', 'upper', 'BAM BAM'],
    ['', 'upper', ''],
    ['   ', 'normal', '   '],
  ])('%s (%s) -> %s', (line, mode, expected) => {
    expect(convertLineCasing(line, mode)).toBe(expected);
  });
});

describe('convertTextCasing', () => {
  it.each<[string, CasingMode, string]>([
    ['Am C\r\ngel\r\n', 'upper', 'Am C\nGEL\n'],
    ['ALREADY\r\nUPPER', 'upper', 'ALREADY\nUPPER'],
    ['bir\niki\n\nüç', 'normal', 'Bir\nİki\n\nÜç'],
    ['a\rb', 'upper', 'A\rB'],
  ])('%j (%s)', (input, mode, expected) => {
    expect(convertTextCasing(input, mode)).toBe(expected);
  });
});

describe('trimLyricsText', () => {
  it.each([
    ['\n\n  Am\nsöz  \n\n', 'Am\nsöz'],
    ['line\n', 'line'],
    ['\t\u00a0\r\n', ''],
    ['   ', ''],
    ['\ufeffx', 'x'],
    ['x\u200b', 'x\u200b'],
    ['inner  \n\n  space', 'inner  \n\n  space'],
  ])('%j -> %j', (input, expected) => {
    expect(trimLyricsText(input)).toBe(expected);
  });
});
