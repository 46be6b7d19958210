import { describe, expect, it } from 'vitest';

import { baseNameOf, linkKeyOf, normalizeLinkName } from './normalizeLinkName';

// The steps written out one by one, to hold the foldForSearch-based version to them.
function stepByStep(name: string): string {
  let s = name.replace(/[İI]/g, 'i');
  s = s.toLowerCase();
  s = s.replace(/ğ/g, 'g').replace(/ü/g, 'u').replace(/ş/g, 's').replace(/ı/g, 'i').replace(/ö/g, 'o').replace(/ç/g, 'c');
  s = s.replace(/^[\d\s-]+/, '');
  s = s.replace(/(?:\s-)?\s(?:kopya|copy)(?:\s\d+)?$/i, '');
  return s.replace(/[^a-z0-9]/g, '');
}

describe('normalizeLinkName', () => {
  it.each([
    ['01 - Gül Pembe', 'gulpembe'],
    ['Gül Pembe - Kopya', 'gulpembe'],
    ['Gül Pembe copy 2', 'gulpembe'],
    ['İSTANBUL', 'istanbul'],
    ['Işık', 'isik'],
    ['Ah-Vah (Live)', 'ahvahlive'],
    ['Song -copy', 'songcopy'],
    ['Kopya', 'kopya'],
  ])('%s gives %s', (name, key) => {
    expect(normalizeLinkName(name)).toBe(key);
  });

  it.each([
    ['İ', 'i'], ['I', 'i'], ['Ş', 's'], ['Ç', 'c'], ['Ğ', 'g'], ['Ö', 'o'], ['Ü', 'u'],
    ['ı', 'i'], ['ş', 's'], ['ç', 'c'], ['ğ', 'g'], ['ö', 'o'], ['ü', 'u'],
  ])('folds the Turkish letter %s to %s', (letter, folded) => {
    expect(normalizeLinkName(`A${letter}B`)).toBe(`a${folded}b`);
  });

  it('gives one key for a name in capitals and in small letters', () => {
    expect(normalizeLinkName('ÇİĞDEM ÖZÜŞIK')).toBe('cigdemozusik');
    expect(normalizeLinkName('çiğdem özüşık')).toBe('cigdemozusik');
    expect(normalizeLinkName('ISPARTA')).toBe(normalizeLinkName('ısparta'));
  });

  it.each([
    ['Song - Kopya', 'song'],
    ['Song - kopya 3', 'song'],
    ['Song kopya', 'song'],
    ['Song KOPYA', 'song'],
    ['Song Copy', 'song'],
    ['Song - COPY 12', 'song'],
    ['Song copy 2', 'song'],
    ['Song  copy', 'song'],
  ])('removes the copy suffix of %s', (name, key) => {
    expect(normalizeLinkName(name)).toBe(key);
  });

  it.each([
    ['Song-Kopya', 'songkopya'],
    ['Song copy2', 'songcopy2'],
    ['Song copy 2 live', 'songcopy2live'],
    ['Kopya Song', 'kopyasong'],
    ['Song Kopya - 2', 'songkopya2'],
  ])('leaves a suffix that does not end the name as a copy: %s', (name, key) => {
    expect(normalizeLinkName(name)).toBe(key);
  });

  it('removes only a leading run of digits, white space and hyphens', () => {
    expect(normalizeLinkName('  - 12 -- 3 Song 4')).toBe('song4');
    expect(normalizeLinkName('07.Song')).toBe('song');
    expect(normalizeLinkName('Song 07')).toBe('song07');
  });

  it('can end empty', () => {
    expect(normalizeLinkName('')).toBe('');
    expect(normalizeLinkName('123 - 456')).toBe('');
    expect(normalizeLinkName('Песня')).toBe('');
    expect(normalizeLinkName('歌')).toBe('');
    expect(normalizeLinkName('(!)')).toBe('');
  });

  it('agrees with the steps taken one by one', () => {
    const names = [
      '01 - Gül Pembe', 'Gül Pembe - Kopya', 'İSTANBUL', 'Işık', 'I\u0307stanbul', 'Ah-Vah (Live)', 'Song -copy', 'Kopya',
      'ÇAĞRI ÜŞÜDÜ', 'Ölü Ozan Copy 9', ' 9 - İzmir\tkopya', 'Straße', 'Café', 'ǅemal',
    ];
    for (const name of names) expect(normalizeLinkName(name), name).toBe(stepByStep(name));
  });
});

describe('baseNameOf and linkKeyOf', () => {
  it('drops only the last extension', () => {
    expect(baseNameOf('a.b.txt')).toBe('a.b');
    expect(baseNameOf('Song.MP3')).toBe('Song');
    expect(baseNameOf('Song')).toBe('Song');
  });

  it('keeps a name that is all extension whole', () => {
    expect(baseNameOf('.txt')).toBe('.txt');
    expect(linkKeyOf('.txt')).toBe('txt');
  });

  it('keys a file name', () => {
    expect(linkKeyOf('01 - Gül Pembe.txt')).toBe('gulpembe');
    expect(linkKeyOf('Gül Pembe - Kopya.mp3')).toBe('gulpembe');
  });
});
