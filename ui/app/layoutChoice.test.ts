import { describe, expect, it } from 'vitest';

import { chooseLayout } from './layoutChoice';

describe('layout choice', () => {
  it.each([
    ['android', 'tablet'],
    ['ios', 'tablet'],
    ['windows', 'desktop'],
    ['linux', 'desktop'],
    ['macos', 'desktop'],
    ['', 'desktop'],
  ])('OS type %j gives the %s layout', (type, layout) => {
    expect(chooseLayout(() => type)).toBe(layout);
  });

  it('a missing OS value gives the desktop layout', () => {
    expect(chooseLayout(() => { throw new Error('missing'); })).toBe('desktop');
    expect(chooseLayout()).toBe('desktop');  // jsdom has no host values
  });
});
