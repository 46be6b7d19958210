// The manual link: the user picks a lyrics file for the selected song, and every song of
// that name anywhere in the songs library gets it.
import { TEXT_FILTER_EXTENSION, TEXT_FILTER_NAME } from '../../i18n/fixedTexts';
import { text, type MessageTable } from '../../i18n/translations';
import { openDialog, type DialogFilter } from '../../platform/host';
import type { LibraryNode } from '../../core/libraryTypes';
import { libraryPathOf } from '../../core/helpers';
import { put } from '../persistence/jsonShape';
import type { LinkMap } from '../persistence/storageKeys';
import { applyLinkMap, LINKS_SYNC_FAILED, mergeLinks, type LinkStoreTarget } from './linkStore';

export const LYRICS_DIALOG_FILTERS: readonly DialogFilter[] = Object.freeze([
  { name: TEXT_FILTER_NAME, extensions: [TEXT_FILTER_EXTENSION] },
]);

// The same words in every language, Turkish too: the key's text, a blank, the quoted name.
export function linkLyricsDialogTitle(songName: string, translations: Readonly<MessageTable>): string {
  return `${text(translations, 'select_lyrics_for')} "${songName}"`;
}

// Files at any depth whose name (without extension, as the tree holds it) equals the given
// one under the plain lower-case mapping, so "IŞIK" and "ışık" stay apart.
export function songPathsNamed(tree: readonly LibraryNode[], name: string): string[] {
  const wanted = name.toLowerCase();
  const paths: string[] = [];
  const visit = (nodes: readonly LibraryNode[]) => {
    for (const node of nodes) {
      if (node.type === 'file' && node.name.toLowerCase() === wanted) paths.push(node.path);
      if (node.children) visit(node.children);
    }
  };
  visit(tree);
  return paths;
}

export interface LinkLyricsRun extends LinkStoreTarget {
  selectedItem: Pick<LibraryNode, 'name' | 'path'> | null;
  translations: Readonly<MessageTable>;
  // The songs tree in force.
  songsTree: readonly LibraryNode[];
  // The map in force at the moment of storing.
  getLinkMap(): Readonly<LinkMap>;
  // The folder the dialog starts in.
  defaultPath?: string;
}

// Answers the stored map, or null when nothing changed (no selection, cancelled dialog).
export async function handleLinkLyrics(run: LinkLyricsRun): Promise<LinkMap | null> {
  const item = run.selectedItem;
  if (!item || !item.path) return null;
  let chosen: unknown;
  try {
    chosen = await openDialog({
      multiple: false,
      title: linkLyricsDialogTitle(item.name, run.translations),
      defaultPath: run.defaultPath,
      filters: LYRICS_DIALOG_FILTERS.map((f) => ({ name: f.name, extensions: [...f.extensions] })),
    });
  } catch (error) {
    console.error('Link lyrics failed:', error);
    return null;
  }
  if (typeof chosen !== 'string' || chosen === '') return null;
  const lyricsPath = libraryPathOf(chosen);
  const links: LinkMap = {};
  for (const song of songPathsNamed(run.songsTree, item.name)) put(links, song, lyricsPath);
  const next = mergeLinks(run.getLinkMap(), links, 'replace');
  await applyLinkMap(next, run, { mirrorFailureText: LINKS_SYNC_FAILED });
  return next;
}
