import { describe, expect, it } from 'vitest';

import { gainFromLevelText, levelTextOf } from './eqLevels';

describe('the transposed level field', () => {
  it.each([[1.15, '1'], [1, '0'], [0.05, '-10'], [0.1, '-10'], [12, '10'], [10, '10'], [2, '3'], [Number.NaN, '-10']])(
    'gain %s shows %s', (gain, shown) => expect(levelTextOf(gain)).toBe(shown));

  it.each<[string, number | null]>([['12', 10], ['-3', 10 ** -0.3], ['', null], ['-', null], ['x', null], ['4dB', 10 ** 0.4]])(
    'typing %j gives gain %s', (typed, gain) => {
      const g = gainFromLevelText(typed);
      if (gain === null) expect(g).toBeNull();
      else expect(g).toBeCloseTo(gain, 12);
    });
});
