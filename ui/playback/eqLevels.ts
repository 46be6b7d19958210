// The equaliser panel's transposed-level field: whole decibels of the stored factor, on the
// layout's scale (10·log10 on the desktop, 20·log10 on the touch layout).
export const LEVEL_MIN_DB = -10;
export const LEVEL_MAX_DB = 10;
export type LevelScale = 10 | 20;

const clampLevel = (d: number) => Math.min(LEVEL_MAX_DB, Math.max(LEVEL_MIN_DB, d));

export function levelTextOf(gain: number, scale: LevelScale = 10): string {
  if (!Number.isFinite(gain) || gain <= 0.1) return String(LEVEL_MIN_DB);
  if (gain >= 10) return String(LEVEL_MAX_DB);
  return String(clampLevel(Math.floor(scale * Math.log10(gain) + 0.5)));
}

// The factor for a typed level, or null while the text is not a whole number yet.
export function gainFromLevelText(text: string, scale: LevelScale = 10): number | null {
  if (text === '' || text === '-') return null;
  const n = Number.parseInt(text, 10);
  if (!Number.isFinite(n)) return null;
  return 10 ** (clampLevel(n) / scale);
}

// A − or + press: the field's text as a whole number (0 when it is none) one step on, within the bounds.
export function steppedLevelGain(text: string, delta: 1 | -1, scale: LevelScale = 10): number {
  const n = Number.parseInt(text, 10);
  return 10 ** (clampLevel((Number.isFinite(n) ? n : 0) + delta) / scale);
}

export const sliderPercent = (value: number, min: number, max: number) => `${((value - min) / (max - min)) * 100}%`;
