// The touch colour picker: a saturation-and-brightness square beside a hue strip. It keeps no
// colour of its own: every pick goes to the owner at once, and the view follows what comes back.
import './colorPicker.css';

import { useEffect, useMemo, useRef, type CSSProperties, type RefObject } from 'react';

import { hsvOf, pickInSquare, pickOnStrip } from './colorConversions';

export interface ColorPickerProps {
  color: string;
  onChange(color: string): void;
  onClose(): void;
  x: number;
  y: number;
}

// While the user of it is shown: a mouse press outside the element (a tap makes one too).
export function useOutsideClick(ref: RefObject<HTMLElement | null>, callback: () => void): void {
  useEffect(() => {
    const onDown = (e: MouseEvent) => {
      const el = ref.current;
      if (el && !el.contains(e.target as Node)) callback();
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [ref, callback]);
}

type Pick = (clientX: number, clientY: number, box: DOMRect) => void;

// A press picks at once, then every move anywhere on the page until the release.
function startDrag(e: React.MouseEvent | React.TouchEvent, el: HTMLElement | null, pick: Pick) {
  if (!el) return;
  const at = (x: number, y: number) => pick(x, y, el.getBoundingClientRect());
  if ('touches' in e) {
    const first = e.touches[0];
    if (!first) return;
    at(first.clientX, first.clientY);
    const move = (t: TouchEvent) => { if (t.touches[0]) at(t.touches[0].clientX, t.touches[0].clientY); };
    const end = () => { document.removeEventListener('touchmove', move); document.removeEventListener('touchend', end); };
    document.addEventListener('touchmove', move);
    document.addEventListener('touchend', end);
    return;
  }
  e.preventDefault();
  at(e.clientX, e.clientY);
  const move = (m: MouseEvent) => at(m.clientX, m.clientY);
  const up = () => { document.removeEventListener('mousemove', move); document.removeEventListener('mouseup', up); };
  document.addEventListener('mousemove', move);
  document.addEventListener('mouseup', up);
}

export function ColorPicker({ color, onChange, onClose, x, y }: ColorPickerProps) {
  const popoverRef = useRef<HTMLDivElement>(null);
  const squareRef = useRef<HTMLDivElement>(null);
  const stripRef = useRef<HTMLDivElement>(null);
  const hsv = useMemo(() => hsvOf(color), [color]);
  // The drag reads the view of the moment, not the one of its press.
  const hsvRef = useRef(hsv);
  hsvRef.current = hsv;
  const changeRef = useRef(onChange);
  changeRef.current = onChange;
  useOutsideClick(popoverRef, onClose);

  const pickSquare: Pick = (cx, cy, box) => changeRef.current(pickInSquare(hsvRef.current, cx - box.left, cy - box.top, box.width, box.height));
  const pickStrip: Pick = (_cx, cy, box) => changeRef.current(pickOnStrip(hsvRef.current, cy - box.top, box.height));

  // The colour only ever reaches the page as style properties.
  const square: CSSProperties = { backgroundColor: `hsl(${hsv.h}, 100%, 50%)` };
  return (
    <div ref={popoverRef} className="color-picker-popover" style={{ left: `${x}px`, top: `${y}px` }}>
      <div ref={squareRef} className="color-picker-saturation" style={square}
        onMouseDown={(e) => startDrag(e, squareRef.current, pickSquare)}
        onTouchStart={(e) => startDrag(e, squareRef.current, pickSquare)}>
        <div className="color-picker-saturation-white" />
        <div className="color-picker-saturation-black" />
        <div className="color-picker-saturation-pointer" style={{ left: `${hsv.s * 100}%`, top: `${(1 - hsv.v) * 100}%` }} />
      </div>
      <div className="color-picker-controls">
        <div ref={stripRef} className="color-picker-hue"
          onMouseDown={(e) => startDrag(e, stripRef.current, pickStrip)}
          onTouchStart={(e) => startDrag(e, stripRef.current, pickStrip)}>
          <div className="color-picker-hue-pointer" style={{ top: `${(hsv.h / 360) * 100}%` }} />
        </div>
      </div>
    </div>
  );
}
