// The static splash of the host page: faded out 2,500 ms after the layout starts, removed 500 ms later.
export const SPLASH_FADE_DELAY_MS = 2500;
export const SPLASH_REMOVE_DELAY_MS = 500;

export function scheduleSplashRemoval(doc: Document = document): () => void {
  let removeTimer: ReturnType<typeof setTimeout> | undefined;
  const fadeTimer = setTimeout(() => {
    doc.getElementById('splash-screen')?.classList.add('fade-out');
    removeTimer = setTimeout(() => doc.getElementById('splash-screen')?.remove(), SPLASH_REMOVE_DELAY_MS);
  }, SPLASH_FADE_DELAY_MS);
  return () => {
    clearTimeout(fadeTimer);
    if (removeTimer) clearTimeout(removeTimer);
  };
}
