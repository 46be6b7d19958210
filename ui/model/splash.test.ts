import { afterEach, describe, expect, it, vi } from 'vitest';

import { scheduleSplashRemoval, splashScale } from './splash';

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

  it.each([[undefined, 1], [0, 0], [0.5, 0.5], [2, 1], [-1, 1], ['0', 1], [Number.NaN, 1]])(
    'a harness value %j scales the splash times by %j', (value, scale) => {
      window.__LYROVA_SPLASH_SCALE__ = value;
      try {
        expect(splashScale()).toBe(scale);
      } finally {
        delete window.__LYROVA_SPLASH_SCALE__;
      }
    });

  it('the shortest splash still fades before it goes', () => {
    vi.useFakeTimers();
    window.__LYROVA_SPLASH_SCALE__ = 0;
    try {
      document.body.innerHTML = '<div id="splash-screen"></div><div id="root"></div>';
      scheduleSplashRemoval();
      expect(document.getElementById('splash-screen')!.classList.contains('fade-out')).toBe(false);
      vi.advanceTimersByTime(0);
      expect(document.getElementById('splash-screen')!.classList.contains('fade-out')).toBe(true);
      vi.runOnlyPendingTimers();
      expect(document.getElementById('splash-screen')).toBeNull();
    } finally {
      delete window.__LYROVA_SPLASH_SCALE__;
    }
  });
});
