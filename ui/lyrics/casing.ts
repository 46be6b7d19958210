// Casing and trimming of lyrics text. Chords keep their exact letters: a chord line and every
// bracket chord pass through unchanged; the rest follows the Turkish rules (i/İ, ı/I).
import { turkishLower, turkishUpper } from '../core/helpers';
import { isChordLine, splitBracketChords, splitChords, trimWhitespace } from './chords';

export type CasingMode = 'upper' | 'normal';

// The letters that may become a line's one capital in NORMAL: a to z and the Turkish ones.
const CAPITAL_CANDIDATE = /[a-zçğıöşü]/;

// A chord token keeps its letters wherever it stands ("Am x2" must not become A major), and in
// NORMAL a line that starts with one has its capital already.
export function convertLineCasing(line: string, mode: CasingMode): string {
  if (isChordLine(line)) return line;
  let capitalised = false;
  const plain = (text: string) => {
    if (mode === 'upper') return turkishUpper(text);
    const lower = turkishLower(text);
    if (capitalised) return lower;
    const at = lower.search(CAPITAL_CANDIDATE);
    if (at < 0) return lower;
    capitalised = true;
    return lower.slice(0, at) + turkishUpper(lower[at]) + lower.slice(at + 1);
  };
  return splitBracketChords(line).map((segment) => {
    if (segment.kind === 'bracket') return segment.raw;
    return splitChords(segment.text).map((part) => {
      if (part.kind === 'text') return plain(part.text);
      capitalised = true;
      return part.text;
    }).join('');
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
