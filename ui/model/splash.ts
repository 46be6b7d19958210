// The static splash of the host page: faded out 2,500 ms after the layout starts, removed 500 ms later.
export const SPLASH_FADE_DELAY_MS = 2500;
export const SPLASH_REMOVE_DELAY_MS = 500;

declare global {
  interface Window {
    // Set by a test harness before the page starts; the program never sets it.
    __LYROVA_SPLASH_SCALE__?: unknown;
  }
}

// The factor (0 to 1) for the splash's times: 1 unless a harness shortened them.
export function splashScale(): number {
  const s = typeof window === 'undefined' ? undefined : window.__LYROVA_SPLASH_SCALE__;
  return typeof s === 'number' && s >= 0 && s <= 1 ? s : 1;
}

export function scheduleSplashRemoval(doc: Document = document): () => void {
  const scale = splashScale();
  let removeTimer: ReturnType<typeof setTimeout> | undefined;
  const fadeTimer = setTimeout(() => {
    doc.getElementById('splash-screen')?.classList.add('fade-out');
    removeTimer = setTimeout(() => doc.getElementById('splash-screen')?.remove(), SPLASH_REMOVE_DELAY_MS * scale);
  }, SPLASH_FADE_DELAY_MS * scale);
  return () => {
    clearTimeout(fadeTimer);
    if (removeTimer) clearTimeout(removeTimer);
  };
}
