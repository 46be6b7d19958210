// Casing and trimming of lyrics text. Chords keep their exact letters: a chord line and every
// bracket chord pass through unchanged; the rest follows the Turkish rules (i/İ, ı/I).
import { turkishLower, turkishUpper } from '../core/helpers';
import { isChordLine, splitBracketChords, trimWhitespace } from './chords';

export type CasingMode = 'upper' | 'normal';

// The letters that may become a line's one capital in NORMAL: a to z and the Turkish ones.
const CAPITAL_CANDIDATE = /[a-zçğıöşü]/;

export function convertLineCasing(line: string, mode: CasingMode): string {
  if (isChordLine(line)) return line;
  const segments = splitBracketChords(line);
  let capitalised = false;
  return segments.map((segment) => {
    if (segment.kind === 'bracket') return segment.raw;
    if (mode === 'upper') return turkishUpper(segment.text);
    const lower = turkishLower(segment.text);
    if (capitalised) return lower;
    const at = lower.search(CAPITAL_CANDIDATE);
    if (at < 0) return lower;
    capitalised = true;
    return lower.slice(0, at) + turkishUpper(lower[at]) + lower.slice(at + 1);
  }).join('');
}

// Lines cut at CR LF or LF and joined with LF, so a CR LF file always comes out different.
export function convertTextCasing(text: string, mode: CasingMode): string {
  return text.split(/\r?\n/).map((line) => convertLineCasing(line, mode)).join('\n');
}

// Blank space (line breaks included) before the first and after the last character.
export function trimLyricsText(text: string): string {
  return trimWhitespace(text);
}
