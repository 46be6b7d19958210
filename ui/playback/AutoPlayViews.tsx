// The auto-play header (mode, folder count and time) and the queue list of the list auto-play view.
import './fades.css';

import { useEffect, useRef } from 'react';

import type { LibraryNode } from '../core/libraryTypes';
import { AUTO_PLAY_BADGE_LIST, AUTO_PLAY_BADGE_POTPOURRI } from '../i18n/fixedTexts';
import { text, type MessageTable } from '../i18n/translations';
import { songCountText } from './songCount';
import { NoteIcon } from '../widgets/artwork/NoteIcon';
import { useLaterFrame } from '../widgets/useLaterFrame';
import type { QueueInfo } from './autoPlay';
import { countdownText, formatTime } from './playbackRules';

export interface AutoPlayHeaderProps {
  translations: Readonly<MessageTable>;
  queueInfo: QueueInfo;
  currentTime: number;
  duration: number;
  countdown: boolean;
  nowPlayingItem: LibraryNode | null;
  isPotbori: boolean;
}

// The header is far from the player bar: its time changes a frame after the bar's (see useLaterFrame).
export function AutoPlayHeader(p: AutoPlayHeaderProps) {
  const t = p.translations;
  const time = useLaterFrame(p.countdown ? countdownText(p.duration, p.currentTime) : formatTime(p.currentTime));
  return (
    <div className="autoplay-header">
      <div className="autoplay-header-left">
        <i className="bi bi-collection-play" />
        <span className="autoplay-mode" style={{ color: '#00FF66' }}>{p.isPotbori ? AUTO_PLAY_BADGE_POTPOURRI : AUTO_PLAY_BADGE_LIST}</span>
        <span>{text(t, 'auto_play', 'Otomatik Çal')}</span>
        {p.queueInfo.count > 0 && (
          <>
            <span className="separator">|</span>
            <span className="autoplay-song-count">{songCountText(t, p.queueInfo.count)}</span>
          </>
        )}
      </div>
      {!p.isPotbori && p.nowPlayingItem && (
        <div className="autoplay-header-right song-time-display">
          <span className="time-values-container" dir="ltr">
            <span className="time-value-current">{time}</span>
            {' / '}<span className="time-value-total">{formatTime(p.duration)}</span>
          </span>
        </div>
      )}
    </div>
  );
}

export interface AutoPlayQueueProps {
  queue: readonly LibraryNode[];
  selectedItem: LibraryNode | null;
  onItemSelect: (item: LibraryNode) => void;
  listIconSize: number;
  onPlayPauseToggle: () => void;
  focusedQueueItemPath: string | null;
  // A touch end on a row acts as its click (the touch layout), its default prevented.
  actOnTouchEnd?: boolean;
}

export function AutoPlayQueue(p: AutoPlayQueueProps) {
  const listRef = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const path = p.focusedQueueItemPath ?? p.selectedItem?.path;
    const row = path ? listRef.current?.querySelector(`[data-queue-path="${CSS.escape(path)}"]`) : null;
    row?.scrollIntoView?.({ block: 'nearest', behavior: 'smooth' });
  }, [p.focusedQueueItemPath, p.selectedItem]);
  return (
    <div className="autoplay-queue-container">
      <div className="autoplay-queue-list" ref={listRef}>
        {p.queue.map((song) => {
          const playing = song.path === p.selectedItem?.path;
          const focused = song.path === p.focusedQueueItemPath;
          return (
            <button type="button" key={song.path} data-queue-path={song.path}
              className={`autoplay-queue-item${playing ? ' selected' : ''}${focused ? ' focused' : ''}`}
              onClick={() => (playing ? p.onPlayPauseToggle() : p.onItemSelect(song))}
              onTouchEnd={p.actOnTouchEnd ? (e) => { e.preventDefault(); if (playing) p.onPlayPauseToggle(); else p.onItemSelect(song); } : undefined}>
              {playing ? <i className="bi bi-volume-up now-playing-icon" />
                : <NoteIcon size={p.listIconSize - 2} color="var(--infra-icon-color)" />}
              <span className="queue-item-name">{song.name}</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
