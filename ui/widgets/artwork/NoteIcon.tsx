// The beamed pair of eighth notes that stands for a song. Its outline is shared with the
// logo and with public/icons/note.svg, which the help book uses as a mask.
import type { CSSProperties } from 'react';

export const NOTE_WIDTH = 238;
export const NOTE_HEIGHT = 264;

// Two tilted heads, two stems and a slanting beam, all wound the same way so the
// non-zero rule fills their overlaps.
export const NOTE_PATH =
  'M10.14 239.79A52 36 -20 1 0 107.86 204.21A52 36 -20 1 0 10.14 239.79Z ' +
  'M136.14 207.79A52 36 -20 1 0 233.86 172.21A52 36 -20 1 0 136.14 207.79Z ' +
  'M91 60V210H108V60Z M217 20V178H234V20Z M91 36V80L234 44V0Z';

export interface NoteIconProps {
  size?: number;
  color?: string;
  style?: CSSProperties;
}

export function NoteIcon({ size = 16, color = 'currentColor', style }: NoteIconProps) {
  return (
    <svg
      width={size}
      height={Math.round((size * NOTE_HEIGHT) / NOTE_WIDTH)}
      viewBox={`0 0 ${NOTE_WIDTH} ${NOTE_HEIGHT}`}
      style={{ ...style, flexShrink: 0 }}
      aria-hidden="true"
      focusable="false"
    >
      <path d={NOTE_PATH} fill={color} fillRule="nonzero" />
    </svg>
  );
}
