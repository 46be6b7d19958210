// The player bar at the foot of the main panel.
import './playback.css';

import type { CSSProperties } from 'react';

import { text, type MessageTable } from '../i18n/translations';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { formatTime, hasUsableDuration, SEEK_SLIDER_STEP, transposeButtonsDisabled, transposeLabel } from './playbackRules';

export interface PlayerBarProps {
  translations: Readonly<MessageTable>;
  nowPlayingItem: LibraryNode | null;
  selectedItem: LibraryNode | null;
  fileInfo: FileInfo | undefined;
  isPlaying: boolean;
  currentTime: number;
  duration: number;
  progress: number;
  userVolume: number;
  currentTranspose: number;
  listAutoPlayRuns: boolean;
  // The layout's transposition range (6 without one).
  transposeRange?: number;
  onPlayPause: () => void;
  onSeek: (value: number) => void;
  onVolumeChange: (value: number) => void;
  onTransposeChange: (delta: 1 | -1) => void;
  // Added to the bar's own class, e.g. the volume adjuster's player.
  className?: string;
  // The layout's rules for the seek step and the buttons (the desktop's without them).
  rules?: Readonly<PlayerBarRules>;
}

export interface PlayerBarRules {
  seekStep: number;
  // The seek slider waits for a known length, and the play button for a song or a selection.
  seekNeedsDuration: boolean;
  playNeedsItem: boolean;
  // The transposition buttons stop at the range's ends and during list auto-play.
  transposeBounded: boolean;
}

const DESKTOP_RULES: Readonly<PlayerBarRules> = { seekStep: SEEK_SLIDER_STEP, seekNeedsDuration: true, playNeedsItem: true, transposeBounded: true };

// The measured tempo, else an older tempo tag that holds a point.
export function songTempo(info: FileInfo | undefined): string {
  const raw = info?.bpm ?? (info?.tempo?.includes('.') ? info.tempo : undefined);
  const n = raw === undefined ? NaN : parseFloat(raw);
  return Number.isFinite(n) && n > 0 ? String(Math.round(n)) : '--';
}

export function PlayerBar(p: PlayerBarProps) {
  const t = p.translations;
  const isFile = p.nowPlayingItem?.type === 'file';
  const progress = isFile ? p.progress : 0;
  const rules = p.rules ?? DESKTOP_RULES;
  const seekable = !!p.nowPlayingItem && (!rules.seekNeedsDuration || hasUsableDuration(p.duration));
  // Unbounded buttons need only a song: the range check alone stops them.
  const transposeOff = rules.transposeBounded
    ? transposeButtonsDisabled(p.currentTranspose, p.listAutoPlayRuns, p.transposeRange)
    : { down: !p.nowPlayingItem, up: !p.nowPlayingItem };
  return (
    <div className={`main-panel-player${p.className ? ` ${p.className}` : ''}`}>
      <button type="button" className="control-button" title={text(t, 'play_pause')}
        disabled={rules.playNeedsItem && !p.nowPlayingItem && !p.selectedItem} onClick={p.onPlayPause}>
        <i className={`bi ${p.isPlaying ? 'bi-pause-circle' : 'bi-play-circle'}`}
          style={{ color: p.isPlaying ? '#cccddb' : '#9798b5' }} />
      </button>
      <div className="player-song-name-wrapper" title={p.nowPlayingItem?.name ?? ''} style={{ color: '#F8FF78' }}>
        {p.nowPlayingItem?.name ?? ''}
      </div>
      <span className="time-display song-bpm-display" style={{ color: '#00FF66', fontWeight: 600, minWidth: 55, marginRight: 10 }}>
        <i className="bi bi-music-note" style={{ color: '#00FF66', fontSize: '1rem' }} />:{songTempo(p.fileInfo)}
      </span>
      <div className="progress-container">
        <span className="time-display">{formatTime(p.currentTime)}</span>
        <input type="range" className="progress-slider" min={0} max={100} step={rules.seekStep} value={progress} disabled={!seekable}
          style={{ '--progress-percent': `${progress}%` } as CSSProperties}
          onChange={(e) => p.onSeek(Number(e.target.value))} />
        <span className="time-display">{formatTime(p.duration)}</span>
      </div>
      <div className="player-right-controls volume-container">
        <i className="bi bi-volume-up" />
        <div className="volume-slider-wrapper">
          <input type="range" className="volume-slider" min={0} max={100} step={1} value={p.userVolume}
            style={{ '--volume-percent': `${p.userVolume}%` } as CSSProperties}
            onChange={(e) => p.onVolumeChange(Number(e.target.value))} />
        </div>
        <span className="volume-percent">{p.userVolume}%</span>
      </div>
      <div className="transpose-wrapper transpose-container">
        <button type="button" className="transpose-btn" title={text(t, 'transpose_down')}
          disabled={transposeOff.down} onClick={() => p.onTransposeChange(-1)}>-</button>
        <span className="transpose-display">{transposeLabel(p.currentTranspose)}</span>
        <button type="button" className="transpose-btn" title={text(t, 'transpose_up')}
          disabled={transposeOff.up} onClick={() => p.onTransposeChange(1)}>+</button>
      </div>
    </div>
  );
}
