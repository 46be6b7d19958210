// The one timing the library figures share, in the real window and in chromium: from the
// folder button's click to the second animation frame after the list holds new rows.

// Checks on every change of the document and every frame.
export function waitFor<T>(probe: () => T | null | undefined | false, timeoutMs = 120000): Promise<T> {
  return new Promise((resolve, reject) => {
    const started = performance.now();
    let done = false;
    const observer = new MutationObserver(() => check());
    const check = () => {
      if (done) return;
      const found = probe();
      if (found) {
        done = true;
        observer.disconnect();
        resolve(found);
      } else if (performance.now() - started > timeoutMs) {
        done = true;
        observer.disconnect();
        reject(new Error('timed out'));
      } else requestAnimationFrame(check);
    };
    observer.observe(document.body, { childList: true, subtree: true });
    check();
  });
}

const frame = () => new Promise<number>((r) => requestAnimationFrame(() => r(performance.now())));

// Choosing a root empties the list first, so the rows that stand before the click are gone
// once the new list is there.
export async function timeChoosingFolder(doc: Document): Promise<number> {
  const list = () => doc.querySelector('.directory-tree-container');
  const button = doc.querySelector<HTMLButtonElement>('.folder-select-btn');
  if (!button) throw new Error('no folder button');
  const before = list()?.querySelector('[data-path]') ?? null;
  const started = performance.now();
  button.click();
  await waitFor(() => !before?.isConnected && !doc.querySelector('.loading-indicator') && list()?.querySelector('[data-path]'));
  await frame();
  return (await frame()) - started;
}
