// The floating prompter and speed control over the lyrics area, within reach of a thumb: each
// part shrinks to an icon after 5 s untouched and grows back when touched. Also the double tap
// on a lyrics view that sends the lyrics to the top.
import { useCallback, useEffect, useRef, useState } from 'react';

import type { LibraryMode } from '../core/libraryTypes';
import { text, type MessageTable } from '../i18n/translations';
import type { Command } from '../model/commands';
import { formatSpeed, SPEED_MAX, SPEED_MIN, SPEED_STEP } from '../playback/playbackRules';

export const COLLAPSE_MS = 5000;
export const DOUBLE_TAP_MS = 300;
const PROMPTER_MIN = 1;
const PROMPTER_MAX = 10;
const PROMPTER_STEP = 0.5;

export interface FloatingState {
  mode: LibraryMode;
  isPrompterScrolling: boolean;
  isPlaying: boolean;
  songLoaded: boolean;
  searchOrFilter: boolean;
  isVolumeAdjusterOpen: boolean;
}

// Which of the control is drawn: the prompter part while it scrolls, the speed part while a
// song plays in songs mode.
export function floatingParts(s: FloatingState): { container: boolean; prompter: boolean; speed: boolean } {
  const container = (s.isPrompterScrolling && s.mode === 'lyrics')
    || ((s.mode === 'infra' || (s.searchOrFilter && s.songLoaded)) && (s.isPlaying || s.isPrompterScrolling) && !s.isVolumeAdjusterOpen);
  return { container, prompter: container && s.isPrompterScrolling, speed: container && s.isPlaying && s.mode === 'infra' };
}

// A second touch start within 300 ms of the one before; each touch is compared with its predecessor.
export const isDoubleTap = (last: number, now: number) => last > 0 && now - last < DOUBLE_TAP_MS;

const round = (n: number, digits: number) => Number(n.toFixed(digits));

// One part's collapse: awake for 5 s after each wake, then an icon; `rest` expands it without a timer.
function useCollapse() {
  const [collapsed, setCollapsed] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const wake = useCallback(() => {
    setCollapsed(false);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCollapsed(true), COLLAPSE_MS);
  }, []);
  const rest = useCallback(() => {
    setCollapsed(false);
    clearTimeout(timer.current);
    timer.current = undefined;
  }, []);
  useEffect(() => () => clearTimeout(timer.current), []);
  return { collapsed, wake, rest };
}

export interface FloatingControlProps extends FloatingState {
  translations: MessageTable;
  prompterSpeed: number;
  playbackRate: number;
  iconColor: string;
  dispatch: (command: Command) => void;
}

export function FloatingControl(p: FloatingControlProps) {
  const prompter = useCollapse();
  const speed = useCollapse();
  const { dispatch } = p;
  const speedAwake = p.isPlaying && p.mode === 'infra';

  const { wake: wakePrompter, rest: restPrompter } = prompter;
  useEffect(() => { if (p.isPrompterScrolling) wakePrompter(); else restPrompter(); }, [p.isPrompterScrolling, wakePrompter, restPrompter]);
  // Whatever changed the speed (this control, the A key, the settings window) wakes the part.
  const firstSpeed = useRef(true);
  useEffect(() => {
    if (firstSpeed.current) { firstSpeed.current = false; return; }
    if (p.isPrompterScrolling) prompter.wake();
  }, [p.prompterSpeed]);
  useEffect(() => { if (speedAwake) speed.wake(); else speed.rest(); }, [p.isPlaying, p.mode]);
  const firstRate = useRef(true);
  useEffect(() => {
    if (firstRate.current) { firstRate.current = false; return; }
    if (speedAwake) speed.wake();
  }, [p.playbackRate]);

  const parts = floatingParts(p);
  if (!parts.container) return null;
  const t = p.translations;
  const icon = (name: string, size: string, extra?: React.CSSProperties) =>
    <i className={`bi ${name}`} style={{ fontSize: size, color: p.iconColor, ...extra }} />;
  const setPrompterSpeed = (delta: number) => {
    dispatch({ type: 'setPrompterSpeed', speed: round(Math.min(PROMPTER_MAX, Math.max(PROMPTER_MIN, p.prompterSpeed + delta)), 1) });
    prompter.wake();
  };
  const setRate = (rate: number) => {
    dispatch({ type: 'setPlaybackRate', rate: round(Math.min(SPEED_MAX, Math.max(SPEED_MIN, rate)), 2) });
    speed.wake();
  };
  return (
    <div className="floating-touch-controller">
      {parts.prompter && (prompter.collapsed ? (
        <button type="button" className="ftc-part ftc-collapsed ftc-prompter" onClick={prompter.wake}>
          {icon('bi-chevron-double-up', '1.5rem')}
        </button>
      ) : (
        <div className="ftc-part ftc-prompter">
          <button type="button" className="ftc-top-btn" title={text(t, 'go_to_top', 'En Başa Dön')}
            onClick={() => dispatch({ type: 'resetPrompter' })}>
            <i className="bi bi-chevron-double-up" style={{ fontSize: '1.2rem' }} />
          </button>
          <span className="ftc-divider" />
          <div className="ftc-group">
            {icon('bi-chevron-double-up', '1rem', { marginRight: 4 })}
            <button type="button" className="ftc-btn" onClick={() => setPrompterSpeed(-PROMPTER_STEP)}>-</button>
            <span className="ftc-value ftc-prompter-speed">{p.prompterSpeed.toFixed(1)}</span>
            <button type="button" className="ftc-btn" onClick={() => setPrompterSpeed(PROMPTER_STEP)}>+</button>
          </div>
        </div>
      ))}
      {parts.speed && (speed.collapsed ? (
        <button type="button" className="ftc-part ftc-collapsed ftc-speed" onClick={speed.wake}>
          {icon('bi-speedometer2', '1.5rem')}
        </button>
      ) : (
        <div className="ftc-part ftc-speed">
          <div className="ftc-group">
            {icon('bi-speedometer2', '1.35rem', { marginRight: 4 })}
            <button type="button" className="ftc-btn" onClick={() => setRate(p.playbackRate - SPEED_STEP)}>-</button>
            <span className="ftc-value ftc-rate">{formatSpeed(p.playbackRate)}</span>
            <button type="button" className="ftc-btn" onClick={() => setRate(p.playbackRate + SPEED_STEP)}>+</button>
            <span className="ftc-divider ftc-divider-short" />
            <button type="button" className="ftc-reset" disabled={p.playbackRate === 1} onClick={() => setRate(1)}>Reset</button>
            <button type="button" className="ftc-btn ftc-restart" onClick={() => {
              dispatch({ type: 'restartSong' });
              if (!p.isPlaying) dispatch({ type: 'playPause' });
              speed.wake();
            }}>R</button>
          </div>
        </div>
      ))}
    </div>
  );
}

// The lyrics views' double tap (and a pointer's double click): the lyrics go to the top and the
// prompter stops. The time is the page's monotonic clock.
export function useLyricsDoubleTap(isLyricsView: (target: EventTarget | null) => boolean, toTop: () => void) {
  const lastTap = useRef(0);
  return {
    onTouchStart: (e: React.TouchEvent) => {
      if (!isLyricsView(e.target)) return;
      const now = performance.now();
      if (isDoubleTap(lastTap.current, now)) toTop();
      lastTap.current = now;
    },
    onDoubleClick: (e: React.MouseEvent) => { if (isLyricsView(e.target)) toTop(); },
  };
}
