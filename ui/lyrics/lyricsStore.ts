// The lyrics panel and the prompter: the item whose lyrics stay shown, the shown text, and
// whether the prompter runs.
import { createStore, type Store } from '../core/store';
import type { LibraryNode } from '../core/libraryTypes';

export interface LyricsState {
  lockedLyricsItem: LibraryNode | null;
  lyricsToDisplay: string | null;
  isPrompterScrolling: boolean;
  isPrompterSpeedIndicatorVisible: boolean;
}

export type LyricsStore = Store<LyricsState>;

export const createLyricsStore = (): LyricsStore => createStore<LyricsState>({
  lockedLyricsItem: null, lyricsToDisplay: null, isPrompterScrolling: false, isPrompterSpeedIndicatorVisible: false,
});
