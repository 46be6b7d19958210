import { describe, expect, it } from 'vitest';

import { lyricsDirection } from './lyricsDirection';

describe('lyricsDirection', () => {
  it.each([
    ['', 'ltr'],
    ['Am C G\nBlue morning', 'ltr'],
    ["[Am] Ankara'nın taşına bak", 'ltr'],
    ['Am C\nيا ليل', 'rtl'],
    ['[Am] يا ليل [C] يا عين', 'rtl'],
    ['   \n12 34\nשלום', 'rtl'],
    ['<b>Intro</b> سلام', 'ltr'],
    ['<i>(2)</i> سلام', 'rtl'],
    ['Am C G', 'ltr'],
  ])('%j reads %s', (text, dir) => {
    expect(lyricsDirection(text)).toBe(dir);
  });
});
