import { describe, expect, it } from 'vitest';

import {
  blankSlot, checkTarget, editorFieldsOf, elementVolume, formatGainDb, granularLevel, granularPosition, knownTempoOf, normaliseSet,
  previewRateOf, readStoredSet, restartDelayMs, savedTransposeGain, setFolderSounds, slotRate, soundNameOf, stepTargetText, transposeLevelDbOf,
} from './slotRules';

const full = { name: 'Intro', path: '/s/intro.wav', volume: 70, loop: true, originalBpm: 100, targetBpm: 110, gain: 2.5, transpose: 1, transposeVolumeGain: 1.15, bpmSync: false };

describe('stored sets are read as exactly five slots', () => {
  const blanks = (n: number) => Array.from({ length: n }, blankSlot);
  it.each<[string, unknown, unknown]>([
    ['five whole slots keep every member', [full, full, full, full, full], [full, full, full, full, full]],
    ['three slots and two blanks', [full, full, full], [full, full, full, ...blanks(2)]],
    ['seven slots: the first five', [full, full, full, full, full, { ...full, name: 'Six' }, full], [full, full, full, full, full]],
    ['an empty list: five blanks', [], blanks(5)],
    ['null and a number in the list become empty slots', [null, full, 3, 'x', []], [blankSlot(), full, blankSlot(), blankSlot(), blankSlot()]],
    ['members of the wrong type take their defaults', [{ name: 7, path: '/a.wav', volume: 'loud', loop: 'yes', originalBpm: '120', gain: null, transpose: 'up' }],
      [{ name: 'a', path: '/a.wav', volume: 50, loop: false, transpose: 0, transposeVolumeGain: 1 }, ...blanks(4)]],
    ['an older slot without transposition members', [{ name: 'Old', path: '/o.mp3', volume: 40, loop: false }],
      [{ name: 'Old', path: '/o.mp3', volume: 40, loop: false, transpose: 0, transposeVolumeGain: 1 }, ...blanks(4)]],
    ['out-of-range volume and transposition are held in range', [{ ...full, volume: 250, transpose: 9 }], [{ ...full, volume: 100, transpose: 6 }, ...blanks(4)]],
    ['the empty text counts as no name or path', [{ ...full, name: '', path: '' }], [{ ...full, name: null, path: null }, ...blanks(4)]],
    ['no list', { 0: full }, null],
    ['a text', 'five', null],
  ])('%s', (_name, stored, expected) => {
    expect(normaliseSet(stored)).toEqual(expected);
  });

  it.each<[string, string | null, string]>([
    ['absent', null, 'absent'], ['does not parse', '[{', 'unparsable'], ['an object', '{"a":1}', 'notList'], ['a list', '[]', 'set'],
  ])('stored text %s', (_name, textValue, kind) => {
    expect(readStoredSet(textValue).kind).toBe(kind);
  });
});

describe('rates and levels', () => {
  it.each<[string, number | undefined, number | undefined, number]>([
    ['target over original', 120, 132, 1.1],
    ['no original', undefined, 132, 1],
    ['no target', 120, undefined, 1],
    ['zero original', 0, 120, 1],
    ['negative target', 120, -5, 1],
    ['lowest editor tempo over a fast original: held at 0.25', 400, 20, 0.25],
    ['highest editor tempo over a slow original: held at 4', 20, 400, 4],
    ['exactly 4', 100, 400, 4],
    ['exactly 0.25', 80, 20, 0.25],
    ['a typed 1000 over 100 is held at 4', 100, 1000, 4],
  ])('%s', (_name, originalBpm, targetBpm, rate) => {
    expect(slotRate({ originalBpm, targetBpm })).toBeCloseTo(rate, 10);
  });

  it('element volume and granular level', () => {
    expect(elementVolume({ volume: 50, gain: 6 })).toBeCloseTo(0.998, 3);
    expect(elementVolume({ volume: 80, gain: 6 })).toBe(1);
    expect(elementVolume({ volume: 0, gain: 10 })).toBe(0);
    expect(20 * Math.log10(granularLevel({ volume: 50, gain: 0, transposeVolumeGain: 1 }))).toBeCloseTo(-6.02, 2);
    expect(granularLevel({ volume: 50 })).toBe(0.5);
  });

  it.each<[string, number, number, number, boolean, number]>([
    ['a whole pass at rate 2', 2, 0, 2, false, 1000],
    ['the rest of the pass', 2, 1.5, 1, true, 500],
    ['4 ms before the end becomes 10 ms', 2, 1.996, 1, true, 10],
    ['a rate read as 0 counts as 1', 2, 0, 0, false, 2000],
    ['an unknown length', NaN, 0, 1, false, 10],
  ])('restart delay: %s', (_name, duration, position, rate, fromCurrent, ms) => {
    expect(restartDelayMs(duration, position, rate, fromCurrent)).toBeCloseTo(ms, 6);
  });

  it('granular position wraps at the sound length and is 0 while unknown', () => {
    expect(granularPosition(10.9, 10, 1, 1.7, 2)).toBeCloseTo(0.6);
    expect(granularPosition(11, 10, 2, 0, 1.5)).toBeCloseTo(0.5);
    expect(granularPosition(11, 10, 1, 0, 0)).toBe(0);
  });
});

describe('loading files', () => {
  it.each<[string, string]>([
    ['/s/Intro.mp3', 'Intro'], ['C:\\Sounds\\Horn.v2.wav', 'Horn.v2'], ['/s/.wav', 'Unknown'], ['/s/noext', 'noext'],
  ])('name of %s', (path, name) => { expect(soundNameOf(path)).toBe(name); });

  it.each<[string, object | undefined, number | null]>([
    ['bpm', { bpm: '128.000' }, 128], ['tempo when bpm is empty', { bpm: '', tempo: '96 slow' }, 96],
    ['a word without digits', { tempo: 'Slow' }, null], ['zero', { bpm: '0.000' }, null], ['no record', undefined, null],
  ])('known tempo: %s', (_name, info, tempo) => { expect(knownTempoOf(info)).toBe(tempo); });

  it('a set folder gives its own sound files in natural order, five at most', () => {
    const f = (name: string, isDirectory = false) => ({ name, isDirectory });
    expect(setFolderSounds([f('10.wav'), f('2.wav'), f('notes.txt'), f('sub.wav', true), f('1.WAV')])).toEqual(['1.WAV', '2.wav', '10.wav']);
    expect(setFolderSounds(['g', 'a', 'f', 'b', 'e', 'c', 'd'].map((n) => f(`${n}.mp3`)))).toEqual(['a.mp3', 'b.mp3', 'c.mp3', 'd.mp3', 'e.mp3']);
  });
});

describe('sound editor', () => {
  it.each<[string, 1 | -1, string]>([
    ['20.005', -1, '20.000'], ['399.995', 1, '400.000'], ['abc', 1, '120.000'], ['abc', -1, '120.000'],
    ['120.000', 1, '120.010'], ['20.000', -1, '20.000'],
  ])('target %s stepped by %i gives %s', (from, step, to) => { expect(stepTargetText(from, step)).toBe(to); });

  it.each<[string, number | null]>([
    ['120.000', 120], ['20', 20], ['400', 400], [' 98.5 ', 98.5], ['19.999', null], ['401', null], ['1000', null],
    ['0', null], ['-5', null], ['12abc', null], ['', null],
  ])('target text %j saves as %s', (textValue, value) => {
    const check = checkTarget(textValue);
    expect(check.ok ? check.value : null).toBe(value);
  });

  it('preview rate follows only within 0.25 to 4', () => {
    expect(previewRateOf('400', 100)).toBe(4);
    expect(previewRateOf('401', 100)).toBeNull();
    expect(previewRateOf('x', 100)).toBeNull();
  });

  it('transposition level in whole decibels of 10 × log10; gain text', () => {
    expect(transposeLevelDbOf(1.15)).toBe(1);
    expect(transposeLevelDbOf(undefined)).toBe(0);
    expect(transposeLevelDbOf(10 ** 0.25)).toBe(3);
    expect([formatGainDb(0), formatGainDb(-2.5), formatGainDb(6)]).toEqual(['0.0', '-2.5', '+6.0']);
  });
});

describe('editor fields', () => {
  it('a slot without a tempo opens at 120 and saves 120 over 120', () => {
    const f = editorFieldsOf({ name: 'x', path: '/x.wav', volume: 50, loop: false });
    expect([f.originalBpm, f.targetText, f.loop, f.transposeLevelDb]).toEqual([120, '120.000', false, 0]);
    expect(checkTarget(f.targetText)).toEqual({ ok: true, value: 120 });
  });

  it.each<[string, number | undefined, number, boolean, number]>([
    ['unchanged 1.15 stays 1.15', 1.15, 1, false, 1.15],
    ['moved to +1 dB gives 10^(1/10)', 1.15, 1, true, 10 ** 0.1],
    ['no factor, unchanged: 1', undefined, 0, false, 1],
    ['moved to -3 dB', 1, -3, true, 10 ** -0.3],
  ])('level factor: %s', (_name, factor, db, changed, saved) => {
    expect(savedTransposeGain({ name: 'x', path: '/x.wav', volume: 50, loop: false, transposeVolumeGain: factor }, db, changed)).toBeCloseTo(saved, 10);
  });
});
