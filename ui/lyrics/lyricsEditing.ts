// Opening the lyrics editor for an item and saving what it holds. The file to edit follows the
// rule of the lyrics panel (the item's own ".txt" in lyrics mode, else its link); an audio file
// is never opened or written, and only a ".txt" file of one-byte-based text is ever written.
import { isAudioPath, isLyricsPath } from '../core/constants';
import { decodeTextWithFallback, isWideOrBinaryText, samePath } from '../core/helpers';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import { text, type MessageTable } from '../i18n/translations';
import type { LibraryLock } from '../library/libraryLock';
import { readFile, writeTextFile } from '../platform/host';
import { lyricsPathFor } from './lyricsLoading';
import type { EditedFileShape, LyricsState } from './lyricsStore';
import { trimLyricsText } from './casing';

export type EditorOpening = Pick<LyricsState,
  'isEditingLyrics' | 'editorInitialContent' | 'isEditorReadOnly' | 'editorReadOnlyReason' | 'editedItem' | 'editedFile' | 'editedFileShape'>;

export interface OpenEditorInput {
  item: LibraryNode | null;
  mode: LibraryMode;
  linkMap: Readonly<Record<string, string>>;
  lyricsToDisplay: string | null;
  read?: (path: string) => Promise<Uint8Array>;
}

const readOnly = (reason: EditorOpening['editorReadOnlyReason'], content: string, item: LibraryNode | null, file: string | null): EditorOpening => ({
  isEditingLyrics: true, editorInitialContent: content, isEditorReadOnly: true, editorReadOnlyReason: reason, editedItem: item, editedFile: file,
  editedFileShape: null,
});

// The line end most of the file's lines use (LF when it has none), and whether the text after its
// last non-blank character holds one.
export function fileShapeOf(text: string): EditedFileShape {
  const crlf = text.match(/\r\n/g)?.length ?? 0;
  const lf = (text.match(/\n/g)?.length ?? 0) - crlf;
  const tail = /\s*$/.exec(text)?.[0] ?? '';
  return { lineEnd: crlf > lf ? '\r\n' : '\n', finalLineEnd: tail.includes('\n') };
}

// Null when there is nothing to open (no file item with a path).
export async function planEditorOpening(input: OpenEditorInput): Promise<EditorOpening | null> {
  const { item } = input;
  if (!item || item.type !== 'file' || !item.path) return null;
  const file = lyricsPathFor(item, input.mode, input.linkMap);
  if (!file) return readOnly('unlinked', '', null, null);
  const shown = input.lyricsToDisplay ?? '';
  if (isAudioPath(file) || !isLyricsPath(file)) return readOnly('notText', shown, null, null);
  let bytes: Uint8Array;
  try {
    bytes = await (input.read ?? readFile)(file);
  } catch (error) {
    // Saving the shown text over a file we could not read might replace lyrics never seen.
    console.error('Edit lyrics fetch failed:', error);
    return readOnly('unreadable', shown, null, null);
  }
  if (isWideOrBinaryText(bytes)) return readOnly('notText', shown, null, null);
  const decoded = decodeTextWithFallback(bytes, file);
  return {
    isEditingLyrics: true, editorInitialContent: trimLyricsText(decoded),
    isEditorReadOnly: false, editorReadOnlyReason: null, editedItem: item, editedFile: file, editedFileShape: fileShapeOf(decoded),
  };
}

export const READ_ONLY_FALLBACKS = {
  unreadable: 'This lyrics file could not be read, so it cannot be edited.',
  notText: 'This file is not plain text that can be saved safely, so it cannot be edited.',
} as const;

export function readOnlyMessageFor(t: Readonly<MessageTable>, reason: EditorOpening['editorReadOnlyReason']): string | undefined {
  if (reason === 'unreadable') return text(t, 'editor_unreadable_warning', READ_ONLY_FALLBACKS.unreadable);
  if (reason === 'notText') return text(t, 'editor_not_text_warning', READ_ONLY_FALLBACKS.notText);
  return undefined;
}

// ---- saving -------------------------------------------------------------------------------------

// The tree with the node of `path` given `content`; the same tree object when no node matches.
export function withNodeContent(tree: LibraryNode[], path: string, content: string): LibraryNode[] {
  let changed = false;
  const walk = (nodes: LibraryNode[]): LibraryNode[] => nodes.map((node) => {
    if (node.path && samePath(node.path, path)) { changed = true; return { ...node, content }; }
    if (node.children) {
      const children = walk(node.children);
      if (children !== node.children && changed) return { ...node, children };
    }
    return node;
  });
  const next = walk(tree);
  return changed ? next : tree;
}

export interface SaveLyricsInput {
  state: Pick<LyricsState, 'editedFile' | 'editedItem' | 'isEditorReadOnly'> & Partial<Pick<LyricsState, 'editorInitialContent' | 'editedFileShape'>>;
  plainText: string;
  translations: Readonly<MessageTable>;
  lock: Pick<LibraryLock, 'whenFree'>;
  write?: (path: string, text: string) => Promise<void>;
  alert(text: string): void;
}

// 'unchanged': the text is what the editor opened with, so nothing was written.
export type SaveOutcome = { kind: 'nothing' } | { kind: 'unchanged' } | { kind: 'saved'; file: string; item: LibraryNode | null; text: string }
  | { kind: 'failed' };

// The editor's text (lines joined with LF) as the file holds its lines.
export function textForFile(plainText: string, shape: EditedFileShape | null | undefined): string {
  if (!shape) return plainText;
  let out = shape.lineEnd === '\n' ? plainText : plainText.replace(/\r?\n/g, '\r\n');
  if (shape.finalLineEnd && out !== '' && !out.endsWith('\n')) out += shape.lineEnd;
  return out;
}

export async function saveEditedLyrics(input: SaveLyricsInput): Promise<SaveOutcome> {
  const { editedFile: file, editedItem: item, isEditorReadOnly, editorInitialContent, editedFileShape } = input.state;
  if (!file || isEditorReadOnly) return { kind: 'nothing' };
  // The editor shows CR LF pairs as line breaks and gives them back as LF.
  if (editorInitialContent !== undefined && input.plainText === editorInitialContent.replace(/\r\n/g, '\n')) return { kind: 'unchanged' };
  const fail = (error: unknown): SaveOutcome => {
    console.error('Lyrics save failed:', error);
    input.alert(text(input.translations, 'save_error', 'Save error!'));
    return { kind: 'failed' };
  };
  if (!isLyricsPath(file)) return fail(new Error(`"${file}" is not a lyrics file`));
  if (input.plainText.includes('\0')) return fail(new Error('the text holds a NUL character'));
  // A library-wide run may be rewriting this very file: the save lands after it.
  await input.lock.whenFree();
  const written = textForFile(input.plainText, editedFileShape);
  try {
    await (input.write ?? writeTextFile)(file, written);
  } catch (error) {
    return fail(error);
  }
  return { kind: 'saved', file, item, text: written };
}
