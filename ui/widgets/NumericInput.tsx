// A number field between a minus and a plus button. Typing hands the field's own change
// event to onChange; the buttons hand an event-like record of the same shape.
import './widgets.css';

import type { ChangeEvent, InputHTMLAttributes } from 'react';

// The button record's target also carries the further properties given to the widget.
export interface NumericChange {
  target: { name: string; value: string; type: string };
}

type FieldProps = Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'value' | 'onChange' | 'min' | 'max' | 'step' | 'className' | 'type' | 'size'
>;

export interface NumericInputProps extends FieldProps {
  sizeClass?: 'standard' | 'large';
  value: number | string;
  min?: number;
  max?: number;
  step?: number;
  onChange: (event: NumericChange) => void;
  className?: string;
}

// Empty text counts as 0; anything else not numeric is NaN.
export function numberInForce(value: number | string): number {
  return value === '' ? 0 : Number(value);
}

// Two decimals at most, no trailing zeros; a non-number shows as typed. An emptied field stays
// empty: a number field reports a lone "-" as empty, and showing 0 there would turn the minus
// typed next into "05".
export function shownValue(value: number | string): string {
  if (value === '') return '';
  const n = numberInForce(value);
  if (Number.isNaN(n)) return String(value);
  return String(Number(n.toFixed(2)));
}

export function NumericInput({
  sizeClass = 'standard',
  value,
  min,
  max,
  step = 1,
  onChange,
  className,
  ...field
}: NumericInputProps) {
  const n = numberInForce(value);

  // A step that would leave the range does nothing; the value is never clamped to the bound.
  const stepBy = (delta: number) => {
    const next = n + delta;
    if (Number.isNaN(next)) return;
    if (min !== undefined && next < min) return;
    if (max !== undefined && next > max) return;
    onChange({ target: { ...field, name: field.name ?? '', value: String(next), type: 'number' } });
  };

  return (
    <div className={`numeric-input-wrapper ${sizeClass}`}>
      <button
        type="button"
        className="numeric-input-btn"
        disabled={min !== undefined && n <= min}
        onClick={() => stepBy(-step)}
      >
        -
      </button>
      <input
        {...field}
        type="number"
        className={className}
        min={min}
        max={max}
        step={step}
        value={shownValue(value)}
        onChange={(e: ChangeEvent<HTMLInputElement>) => onChange(e)}
      />
      <button
        type="button"
        className="numeric-input-btn"
        disabled={max !== undefined && n >= max}
        onClick={() => stepBy(step)}
      >
        +
      </button>
    </div>
  );
}
