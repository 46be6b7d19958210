// A range input that renders again only when what it shows changes. React writes `type` and
// `name` on an input at every update it gets; a slider the song's time re-renders four times
// a second would be written to, restyled and repainted for nothing.
import { memo, useLayoutEffect, useRef, type CSSProperties } from 'react';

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
  // Told the track's width in pixels, and again whenever it changes.
  onWidth?: (px: number) => void;
}

export const RangeSlider = memo(function RangeSlider(p: RangeSliderProps) {
  const ref = useRef<HTMLInputElement>(null);
  const { onWidth } = p;
  useLayoutEffect(() => {
    const el = ref.current;
    if (!onWidth || !el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(() => onWidth(el.clientWidth));
    observer.observe(el);
    return () => observer.disconnect();
  }, [onWidth]);
  return (
    <input ref={ref} type="range" className={p.className} min={p.min} max={p.max} step={p.step} value={p.value} disabled={p.disabled}
      style={{ [p.fillVar]: `${p.fillPercent}%` } as CSSProperties}
      onChange={(e) => p.onValue(Number(e.target.value))} />
  );
});
