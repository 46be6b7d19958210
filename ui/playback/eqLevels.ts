// The equaliser panel's transposed-level field: whole power decibels of the stored factor.
export const LEVEL_MIN_DB = -10;
export const LEVEL_MAX_DB = 10;

export function levelTextOf(gain: number): string {
  if (!Number.isFinite(gain) || gain <= 0.1) return String(LEVEL_MIN_DB);
  if (gain >= 10) return String(LEVEL_MAX_DB);
  const d = Math.floor(10 * Math.log10(gain) + 0.5);
  return String(Math.min(LEVEL_MAX_DB, Math.max(LEVEL_MIN_DB, d)));
}

// The factor for a typed level, or null while the text is not a whole number yet.
export function gainFromLevelText(text: string): number | null {
  if (text === '' || text === '-') return null;
  const n = Number.parseInt(text, 10);
  if (!Number.isFinite(n)) return null;
  return 10 ** (Math.min(LEVEL_MAX_DB, Math.max(LEVEL_MIN_DB, n)) / 10);
}

export const sliderPercent = (value: number, min: number, max: number) => `${((value - min) / (max - min)) * 100}%`;
