// A range input that renders again only when what it shows changes. React writes `type` and
// `name` on an input at every update it gets; a slider the song's time re-renders four times
// a second would be written to, restyled and repainted for nothing.
import { memo, type CSSProperties } from 'react';

// The fill up to a share ("37.5%"), as the size of the track's highlight layer. Not a custom
// property: the window's engine kept memory at every change of one a range input reads, about
// 1.6 MB a minute for the seek slider of a playing song.
export const sliderFill = (share: string): CSSProperties => ({ backgroundSize: `${share} 100%` });

export interface RangeSliderProps {
  className: string;
  min: number;
  max: number;
  step: number;
  value: number;
  // The fill's share, in percent.
  fillPercent: number;
  disabled?: boolean;
  onValue: (value: number) => void;
}

export const RangeSlider = memo(function RangeSlider(p: RangeSliderProps) {
  return (
    <input type="range" className={p.className} min={p.min} max={p.max} step={p.step} value={p.value} disabled={p.disabled}
      style={sliderFill(`${p.fillPercent}%`)}
      onChange={(e) => p.onValue(Number(e.target.value))} />
  );
});
