// The header logo: three lines of text in the lyrics colour and the song note in the upper right.
import { NOTE_PATH } from './NoteIcon';

// Rounded bars at 55 %, 40 % and the full width of the 486-wide drawing.
export const LOGO_BARS_PATH =
  'M30 90H237A30 30 0 0 1 237 150H30A30 30 0 0 1 30 90Z ' +
  'M30 196H164A30 30 0 0 1 164 256H30A30 30 0 0 1 30 196Z ' +
  'M30 302H456A30 30 0 0 1 456 362H30A30 30 0 0 1 30 302Z';

// Places the note right of the short bars and above the long one.
export const LOGO_NOTE_TRANSFORM = 'translate(272 40) scale(0.9)';

export interface AppLogoProps {
  lyricsColor: string;
  infraColor: string;
}

export function AppLogo({ lyricsColor, infraColor }: AppLogoProps) {
  return (
    <svg className="logo-image" width={35} height={35} viewBox="0 0 486 362" aria-hidden="true" focusable="false">
      <path d={LOGO_BARS_PATH} fill={lyricsColor} fillRule="nonzero" />
      <path d={NOTE_PATH} transform={LOGO_NOTE_TRANSFORM} fill={infraColor} fillRule="nonzero" />
    </svg>
  );
}
