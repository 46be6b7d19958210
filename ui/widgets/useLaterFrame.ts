// In the software-painted window everything that changed in one frame is repainted as one
// rectangle around it all: a time at the top of the window that changed in the frame of the
// player bar's at the bottom repainted the whole window once a second. Such a value is shown
// two frames later, on its own.
import { useEffect, useState } from 'react';

export function useLaterFrame<T>(value: T): T {
  const [shown, setShown] = useState(value);
  useEffect(() => {
    if (Object.is(value, shown)) return;
    // Without frames (a hidden page) it is shown at once: nothing is painted then anyway.
    if (typeof requestAnimationFrame !== 'function') return setShown(value);
    let second = 0;
    const first = requestAnimationFrame(() => { second = requestAnimationFrame(() => setShown(value)); });
    return () => { cancelAnimationFrame(first); cancelAnimationFrame(second); };
  }, [value, shown]);
  return shown;
}
