// The lyrics panel: a header with the item's icon, name and song time, then the
// scrolling lyrics view, or the empty placeholder.
import './lyrics.css';

import type { ReactNode, RefObject } from 'react';

import { text, toUpperInvariant, type MessageTable } from '../i18n/translations';
import { NoteIcon } from '../widgets/artwork/NoteIcon';
import { isLyricsPath } from '../core/constants';
import type { LibraryNode } from '../core/libraryTypes';
import type { Settings } from '../settings/settingsRecord';
import { LyricsView } from './LyricsView';

export interface LyricsPanelProps {
  translations: Readonly<MessageTable>;
  settings: Settings;
  mode: 'lyrics' | 'infra';
  lyricsSourceItem: LibraryNode | null;
  lyricsToDisplay: string | null;
  infraLyricsMap: Readonly<Record<string, string>>;
  headerInfoLine?: string | null;
  songTime?: ReactNode;  // the elapsed and total time of a loaded song, from playback
  songViewRef: RefObject<HTMLDivElement | null>;
  prompterSpeed?: number | null;  // shown while the speed indicator is visible
  editor?: ReactNode;  // the lyrics editor, shown in place of the view while it is open
  // The message of an unlinked song; the touch tables name it differently.
  noLyricsLinkedKey?: 'no_lyrics_linked_simple' | 'no_lyrics_linked';
}

export function LyricsPanel(p: LyricsPanelProps) {
  const item = p.lyricsSourceItem?.type === 'file' ? p.lyricsSourceItem : null;
  const iconSize = p.settings.listIconSize;
  const unlinkedSong = item && p.mode === 'infra' && !Object.hasOwn(p.infraLyricsMap, item.path) && !isLyricsPath(item.path);
  return (
    <>
      {item && (
        <div className="main-panel-header">
          <div className="main-panel-header-row">
            {isLyricsPath(item.path)
              ? <i className="bi bi-file-earmark-text" style={{ fontSize: iconSize, color: 'var(--lyrics-text-color)' }} />
              : <NoteIcon size={iconSize - 2} color="var(--lyrics-text-color)" />}
            <h2 className="main-panel-header-title" title={item.name}>{item.name}</h2>
            {p.headerInfoLine && <span className="main-panel-header-extra-info">{p.headerInfoLine}</span>}
            {p.songTime && <span className="main-panel-header-time">{p.songTime}</span>}
          </div>
          {unlinkedSong && (
            <div className="no-lyrics-indicator" style={{ paddingInlineStart: iconSize + 6 }}>
              ({text(p.translations, p.noLyricsLinkedKey ?? 'no_lyrics_linked_simple')})
            </div>
          )}
        </div>
      )}
      {p.editor ? <div className="lyrics-editor-host">{p.editor}</div> : (
      <div className="song-view" ref={p.songViewRef} tabIndex={-1}>
        {item ? (
          <LyricsView lyrics={p.lyricsToDisplay} />
        ) : (
          <div className="no-song-selected">
            <i className={`bi ${p.mode === 'lyrics' ? 'bi-file-earmark-text' : 'bi-music-note-beamed'}`} />
          </div>
        )}
      </div>
      )}
      {p.prompterSpeed != null && (
        <div className="playback-speed-indicator" style={{ marginBottom: 10 }}>
          <i className="bi bi-chevron-double-up" style={{ color: '#00FF66' }} />{' '}
          {toUpperInvariant(text(p.translations, 'prompter_speed', 'Sayfa Kaydırma Hızı'))}:{' '}
          <span className="speed-value" style={{ color: '#00FF66' }}>{p.prompterSpeed.toFixed(1)}</span>
        </div>
      )}
    </>
  );
}
