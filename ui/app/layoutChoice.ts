import { osType } from '../platform/host';

export type LayoutMode = 'loading' | 'desktop' | 'tablet';

export const LAYOUT_CHOICE_DELAY_MS = 2000;

// The touch layout only on mobile systems; anything else, or no value, gets the desktop.
export function chooseLayout(readOsType: () => string = osType): 'desktop' | 'tablet' {
  try {
    const type = readOsType();
    return type === 'ios' || type === 'android' ? 'tablet' : 'desktop';
  } catch {
    return 'desktop';
  }
}
