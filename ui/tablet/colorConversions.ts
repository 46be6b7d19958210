// The colour arithmetic of the touch colour picker: six-digit colour texts, red-green-blue
// channels of 0 to 255 and hue (degrees), saturation and value (0 to 1).
export interface Rgb { r: number; g: number; b: number }
export interface Hsv { h: number; s: number; v: number }

const SIX_DIGITS = /^#?([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i;

// Anything but an optional "#" and six hexadecimal digits is black: short forms and names too.
export function hexToRgb(text: string): Rgb {
  const m = SIX_DIGITS.exec(typeof text === 'string' ? text : '');
  if (!m) return { r: 0, g: 0, b: 0 };
  return { r: parseInt(m[1], 16), g: parseInt(m[2], 16), b: parseInt(m[3], 16) };
}

export function rgbToHsv({ r, g, b }: Rgb): Hsv {
  const [rr, gg, bb] = [r / 255, g / 255, b / 255];
  const max = Math.max(rr, gg, bb);
  const min = Math.min(rr, gg, bb);
  const d = max - min;
  let h = 0;
  // Ties between the largest channels go to red, then green.
  if (d !== 0) {
    if (max === rr) h = (gg - bb) / d + (gg < bb ? 6 : 0);
    else if (max === gg) h = (bb - rr) / d + 2;
    else h = (rr - gg) / d + 4;
  }
  return { h: h * 60, s: max === 0 ? 0 : d / max, v: max };
}

export function hsvToRgb({ h, s, v }: Hsv): Rgb {
  const i = Math.floor(h / 60);
  const f = h / 60 - i;
  const p = v * (1 - s);
  const q = v * (1 - f * s);
  const t = v * (1 - (1 - f) * s);
  const sextants: [number, number, number][] = [[v, t, p], [q, v, p], [p, v, t], [p, q, v], [t, p, v], [v, p, q]];
  const [r, g, b] = sextants[((i % 6) + 6) % 6];
  return { r: Math.round(r * 255), g: Math.round(g * 255), b: Math.round(b * 255) };
}

const hex2 = (n: number) => Math.max(0, Math.min(255, Math.round(n))).toString(16).padStart(2, '0');
export const rgbToHex = ({ r, g, b }: Rgb): string => `#${hex2(r)}${hex2(g)}${hex2(b)}`;

export const hsvOf = (colour: string): Hsv => rgbToHsv(hexToRgb(colour));
export const hexOf = (hsv: Hsv): string => rgbToHex(hsvToRgb(hsv));

// The picker's height and its gap to the swatch: below when enough room remains, else above.
export const PICKER_HEIGHT_PX = 170;
export const PICKER_GAP_PX = 5;

export interface SwatchBox { left: number; top: number; bottom: number }

export function pickerPlacement(box: SwatchBox, viewportHeight: number): { x: number; y: number } {
  const below = viewportHeight - box.bottom > PICKER_HEIGHT_PX;
  return { x: box.left, y: below ? box.bottom + PICKER_GAP_PX : box.top - PICKER_HEIGHT_PX - PICKER_GAP_PX };
}

const clamp01 = (n: number) => Math.min(1, Math.max(0, n));

// A pointer on the square picks saturation and value, on the strip the hue; outside the box
// the nearest edge counts.
export function pickInSquare(hsv: Hsv, x: number, y: number, width: number, height: number): string {
  return hexOf({ h: hsv.h, s: clamp01(x / width), v: 1 - clamp01(y / height) });
}

export function pickOnStrip(hsv: Hsv, y: number, height: number): string {
  return hexOf({ h: clamp01(y / height) * 360, s: hsv.s, v: hsv.v });
}
