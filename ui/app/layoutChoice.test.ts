import { afterEach, describe, expect, it, vi } from 'vitest';

import { chooseLayout } from './layoutChoice';
import { scheduleSplashRemoval } from './splash';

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

describe('splash removal', () => {
  afterEach(() => vi.useRealTimers());

  it('fades after 2,500 ms and goes 500 ms later', () => {
    vi.useFakeTimers();
    document.body.innerHTML = '<div id="splash-screen"></div><div id="root"></div>';
    scheduleSplashRemoval();
    vi.advanceTimersByTime(2499);
    expect(document.getElementById('splash-screen')!.classList.contains('fade-out')).toBe(false);
    vi.advanceTimersByTime(1);
    expect(document.getElementById('splash-screen')!.classList.contains('fade-out')).toBe(true);
    vi.advanceTimersByTime(499);
    expect(document.getElementById('splash-screen')).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(document.getElementById('splash-screen')).toBeNull();
  });
});
