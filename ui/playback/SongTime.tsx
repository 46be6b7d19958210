// The loaded song's time for the lyrics panel header: the elapsed time, or "-" and the time
// left with the countdown setting, then "/" and the duration; nothing while the length is unknown.
import { useLaterFrame } from '../widgets/useLaterFrame';
import { countdownText, formatTime, hasUsableDuration } from './playbackRules';

// The header is far from the player bar: its time changes a frame after the bar's (see useLaterFrame).
export function SongTime(p: { currentTime: number; duration: number; countdown: boolean }) {
  const time = useLaterFrame(p.countdown ? countdownText(p.duration, p.currentTime) : formatTime(p.currentTime));
  if (!hasUsableDuration(p.duration)) return null;
  return (
    // Times read left to right in every language; the minus of the countdown stays in front.
    <span className="song-time" dir="ltr" style={{ whiteSpace: 'nowrap' }}>
      <span style={{ color: '#00FF66' }}>{time}</span>
      <span style={{ color: 'var(--highlight-text-color)', opacity: 0.7, margin: '0 2px' }}>/</span>
      <span style={{ color: 'var(--highlight-text-color)' }}>{formatTime(p.duration)}</span>
    </span>
  );
}
