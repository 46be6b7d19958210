// The direction of a lyrics text, from its own script: the first letter of a line that is not a
// chord line, outside bracket chords. Chord lines follow the lyrics, so chords stay over their
// words; the interface's direction around the text plays no part.
import { BRACKET_CHORD_PATTERN, isChordLine } from './chords';

export type LyricsDirection = 'ltr' | 'rtl';

// Hebrew, Arabic, Syriac, Thaana, N'Ko and their presentation forms.
const RIGHT_TO_LEFT_LETTER = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/u;
const LETTER = /\p{L}/u;
const BRACKET_CHORDS = new RegExp(BRACKET_CHORD_PATTERN, 'g');
// Tags of the mark-up form are not lyrics.
const TAGS = /<[^>\n]*>/g;

export function lyricsDirection(text: string | null | undefined): LyricsDirection {
  if (!text) return 'ltr';
  for (const line of text.split(/\r?\n/)) {
    if (isChordLine(line)) continue;
    const words = line.replace(TAGS, ' ').replace(BRACKET_CHORDS, ' ');
    for (const ch of words) {
      if (RIGHT_TO_LEFT_LETTER.test(ch)) return 'rtl';
      if (LETTER.test(ch)) return 'ltr';
    }
  }
  return 'ltr';
}
