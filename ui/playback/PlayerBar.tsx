// The player bar at the foot of the main panel.
import './playback.css';

import { memo, useLayoutEffect, useMemo, useRef } from 'react';

import { text, type MessageTable } from '../i18n/translations';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { RangeSlider } from '../widgets/RangeSlider';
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

// What the bar shows: it renders again only when one of these changes, not at every time
// update (the time shows whole seconds, the seek slider its steps).
interface ShownBar {
  t: Readonly<MessageTable>;
  className?: string;
  name: string;
  canPlay: boolean;
  isPlaying: boolean;
  tempo: string;
  time: string;
  length: string;
  progress: number;
  seekable: boolean;
  seekStep: number;
  volume: number;
  transpose: string;
  downOff: boolean;
  upOff: boolean;
  on: Handlers;
}

interface Handlers {
  playPause: () => void;
  seek: (value: number) => void;
  volume: (value: number) => void;
  down: () => void;
  up: () => void;
}

// The seek slider's place in its own steps: a time update within the same step changes nothing on screen.
export const shownProgress = (progress: number, step = SEEK_SLIDER_STEP): number => Math.round(progress / step) / (1 / step);

export function PlayerBar(p: PlayerBarProps) {
  // The handlers the view holds stay the same; each calls the latest props' own.
  const latest = useRef(p);
  useLayoutEffect(() => { latest.current = p; });
  const on = useMemo<Handlers>(() => ({
    playPause: () => latest.current.onPlayPause(),
    seek: (value) => latest.current.onSeek(value),
    volume: (value) => latest.current.onVolumeChange(value),
    down: () => latest.current.onTransposeChange(-1),
    up: () => latest.current.onTransposeChange(1),
  }), []);
  const isFile = p.nowPlayingItem?.type === 'file';
  const rules = p.rules ?? DESKTOP_RULES;
  // Unbounded buttons need only a song: the range check alone stops them.
  const off = rules.transposeBounded
    ? transposeButtonsDisabled(p.currentTranspose, p.listAutoPlayRuns, p.transposeRange)
    : { down: !p.nowPlayingItem, up: !p.nowPlayingItem };
  const time = formatTime(p.currentTime);
  return (
    <PlayerBarView t={p.translations} className={p.className} name={p.nowPlayingItem?.name ?? ''}
      canPlay={!rules.playNeedsItem || !!p.nowPlayingItem || !!p.selectedItem} isPlaying={p.isPlaying} tempo={songTempo(p.fileInfo)}
      time={time} length={formatTime(p.duration)} progress={isFile ? shownProgress(p.progress, rules.seekStep) : 0}
      seekable={!!p.nowPlayingItem && (!rules.seekNeedsDuration || hasUsableDuration(p.duration))} seekStep={rules.seekStep} volume={p.userVolume}
      transpose={transposeLabel(p.currentTranspose)} downOff={off.down} upOff={off.up} on={on} />
  );
}

const PlayerBarView = memo(function PlayerBarView(v: ShownBar) {
  const t = v.t;
  return (
    <div className={`main-panel-player${v.className ? ` ${v.className}` : ''}`}>
      <button type="button" className="control-button" title={text(t, 'play_pause')}
        disabled={!v.canPlay} onClick={v.on.playPause}>
        <i className={`bi ${v.isPlaying ? 'bi-pause-circle' : 'bi-play-circle'}`}
          style={{ color: v.isPlaying ? '#cccddb' : '#9798b5' }} />
      </button>
      <div className="player-song-name-wrapper" title={v.name} style={{ color: '#F8FF78' }}>
        {v.name}
      </div>
      <span className="time-display song-bpm-display" style={{ color: '#00FF66', fontWeight: 600, minWidth: 55, marginRight: 10 }}>
        <i className="bi bi-music-note" style={{ color: '#00FF66', fontSize: '1rem' }} />:{v.tempo}
      </span>
      <div className="progress-container">
        <span className="time-display">{v.time}</span>
        <RangeSlider className="progress-slider" min={0} max={100} step={v.seekStep} value={v.progress} disabled={!v.seekable}
          fillPercent={v.progress} onValue={v.on.seek} />
        <span className="time-display">{v.length}</span>
      </div>
      <div className="player-right-controls volume-container">
        <i className="bi bi-volume-up" />
        <div className="volume-slider-wrapper">
          <RangeSlider className="volume-slider" min={0} max={100} step={1} value={v.volume}
            fillPercent={v.volume} onValue={v.on.volume} />
        </div>
        <span className="volume-percent">{v.volume}%</span>
      </div>
      <div className="transpose-wrapper transpose-container">
        <button type="button" className="transpose-btn" title={text(t, 'transpose_down')}
          disabled={v.downOff} onClick={v.on.down}>-</button>
        <span className="transpose-display">{v.transpose}</span>
        <button type="button" className="transpose-btn" title={text(t, 'transpose_up')}
          disabled={v.upOff} onClick={v.on.up}>+</button>
      </div>
    </div>
  );
});
