// A range input that renders again only when what it shows changes. React writes `type` and
// `name` on an input at every update it gets; a slider the song's time re-renders four times
// a second would be written to, restyled and repainted for nothing.
import { memo, type CSSProperties } from 'react';

export interface RangeSliderProps {
  className: string;
  min: number;
  max: number;
  step: number;
  value: number;
  // The fill, as the CSS variable the slider's style reads (e.g. --progress-percent) and its share.
  fillVar: string;
  fillPercent: number;
  disabled?: boolean;
  onValue: (value: number) => void;
}

export const RangeSlider = memo(function RangeSlider(p: RangeSliderProps) {
  return (
    <input type="range" className={p.className} min={p.min} max={p.max} step={p.step} value={p.value} disabled={p.disabled}
      style={{ [p.fillVar]: `${p.fillPercent}%` } as CSSProperties}
      onChange={(e) => p.onValue(Number(e.target.value))} />
  );
});
