// Which item's lyrics are shown, and reading them: the item's own file in lyrics mode,
// else its linked file; three attempts 100 ms apart; an audio target is never read.
import { text, type MessageTable } from '../i18n/translations';
import { isAudioPath, isLyricsPath } from '../core/constants';
import { readTextWithFallback } from '../core/helpers';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import { isTooLargeLyricsFile, unreadableFileNotice } from '../library/libraryReader';

export const LYRICS_READ_ATTEMPTS = 3;
export const LYRICS_RETRY_DELAY_MS = 100;

// While a filter is applied the selection is shown; otherwise the locked file, else the selection.
export function lyricsSourceOf(p: { isFilterActive: boolean; selectedItem: LibraryNode | null; lockedLyricsItem: LibraryNode | null }) {
  if (p.isFilterActive) return p.selectedItem;
  return p.lockedLyricsItem ?? p.selectedItem;
}

// The file to read for an item, or none when the item carries its own text or has no link.
export function lyricsPathFor(item: LibraryNode, mode: LibraryMode, infraLyricsMap: Readonly<Record<string, string>>): string | null {
  if (mode === 'lyrics' && isLyricsPath(item.path)) return item.path;
  return infraLyricsMap[item.path] ?? null;
}

// The text the library read left in a lyrics file's own node, when it holds one worth showing
// before the file is read again: none for a file past the bound or one that could not be read.
export function knownLyricsOf(item: LibraryNode | null, mode: LibraryMode, infraLyricsMap: Readonly<Record<string, string>>): string | undefined {
  if (!item || item.type !== 'file' || item.content === undefined) return undefined;
  const path = lyricsPathFor(item, mode, infraLyricsMap);
  if (path !== item.path || isTooLargeLyricsFile(path)) return undefined;
  if (item.content === unreadableFileNotice(path.slice(path.lastIndexOf('/') + 1))) return undefined;
  return item.content;
}

export interface ReadLyricsDeps {
  read?: (path: string) => Promise<string>;
  sleep?: (ms: number) => Promise<void>;
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export async function readLyricsForItem(
  item: LibraryNode | null,
  mode: LibraryMode,
  infraLyricsMap: Readonly<Record<string, string>>,
  translations: Readonly<MessageTable>,
  deps: ReadLyricsDeps = {},
): Promise<string | null> {
  if (!item || item.type !== 'file' || !item.path) return null;
  const path = lyricsPathFor(item, mode, infraLyricsMap);
  if (!path) return item.content ?? null;
  // Reading it whole would hold the page for seconds and its view would never paint.
  if (isTooLargeLyricsFile(path)) return `[${text(translations, 'lyrics_file_too_large')}]`;
  if (isAudioPath(path)) {
    console.warn(`Attempted to read binary audio file as lyrics: "${path}". Skipping.`);
    return null;
  }
  const read = deps.read ?? readTextWithFallback;
  const sleep = deps.sleep ?? pause;
  for (let attempt = 1; attempt <= LYRICS_READ_ATTEMPTS; attempt++) {
    try {
      return await read(path);
    } catch (e) {
      console.warn(`Attempt ${attempt} to read lyrics failed for path "${path}"`, e);
      if (attempt < LYRICS_READ_ATTEMPTS) await sleep(LYRICS_RETRY_DELAY_MS);
    }
  }
  return `[${text(translations, 'linked_lyrics_not_found')}]`;
}

// Trimmed; an empty text counts as none.
export function textToDisplay(lyrics: string | null): string | null {
  const trimmed = lyrics?.trim() ?? '';
  return trimmed === '' ? null : trimmed;
}
