// The lyrics panel, the prompter and the lyrics editor: the item whose lyrics stay shown, the
// shown text, whether the prompter runs, and what the editor was opened for.
import { createStore, type Store } from '../core/store';
import type { LibraryNode } from '../core/libraryTypes';

// Why an open editor cannot save: a song without lyrics, a file that did not read, or a file
// that is not text this program may rewrite (UTF-16, UTF-32, NUL bytes, not ".txt").
export type EditorReadOnlyReason = 'unlinked' | 'unreadable' | 'notText';

export interface LyricsState {
  // The item whose lyrics stay shown, looked up through the library's path index.
  lockedLyricsPath: string | null;
  lyricsToDisplay: string | null;
  isPrompterScrolling: boolean;
  isPrompterSpeedIndicatorVisible: boolean;
  isEditingLyrics: boolean;
  editorInitialContent: string;
  isEditorReadOnly: boolean;
  editorReadOnlyReason: EditorReadOnlyReason | null;
  // A save writes to this file and updates this item, wherever the selection has moved since.
  editedItem: LibraryNode | null;
  editedFile: string | null;
  // How the edited file ends its lines, and whether its text ended with a line end: a save
  // with edits writes them so again.
  editedFileShape: EditedFileShape | null;
  // A save is waiting for a library-wide run or for its write.
  isSavingLyrics: boolean;
}

export interface EditedFileShape {
  lineEnd: '\n' | '\r\n';
  finalLineEnd: boolean;
}

export type LyricsStore = Store<LyricsState>;

export const CLOSED_EDITOR = {
  isEditingLyrics: false, editorInitialContent: '', isEditorReadOnly: false, editorReadOnlyReason: null,
  editedItem: null, editedFile: null, editedFileShape: null, isSavingLyrics: false,
} as const satisfies Partial<LyricsState>;

export const createLyricsStore = (): LyricsStore => createStore<LyricsState>({
  lockedLyricsPath: null, lyricsToDisplay: null, isPrompterScrolling: false, isPrompterSpeedIndicatorVisible: false,
  ...CLOSED_EDITOR,
});
