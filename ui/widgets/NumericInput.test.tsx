import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { NumericInput, shownValue, type NumericChange, type NumericInputProps } from './NumericInput';

afterEach(cleanup);

const buttons = () => screen.getAllByRole('button') as HTMLButtonElement[];
const field = () => document.querySelector('input') as HTMLInputElement;

describe('shownValue', () => {
  it.each<[number | string, string]>([
    [1.5, '1.5'],
    ['2.00', '2'],
    [0.1 + 0.2, '0.3'],
    ['', ''],
    [-3.456, '-3.46'],
    ['abc', 'abc'],
  ])('%j shows as %j', (value, shown) => {
    expect(shownValue(value)).toBe(shown);
  });
});

describe('NumericInput', () => {
  it('renders a wrapper with the size class, two plain buttons and the field', () => {
    render(
      <form onSubmit={() => { throw new Error('submitted'); }}>
        <NumericInput sizeClass="large" value={3} onChange={() => {}} className="settings-input" id="size" />
      </form>,
    );
    const wrapper = document.querySelector('.numeric-input-wrapper');
    expect(wrapper?.className).toBe('numeric-input-wrapper large');
    const [minus, plus] = buttons();
    expect([minus.textContent, plus.textContent]).toEqual(['-', '+']);
    expect([minus.type, plus.type]).toEqual(['button', 'button']);
    expect(minus.className).toBe('numeric-input-btn');
    expect(field().className).toBe('settings-input');
    expect(field().id).toBe('size');
    expect(minus.id).toBe('');
    fireEvent.click(plus);
  });

  it.each<[string, Partial<NumericInputProps>, boolean, boolean]>([
    // minus disabled, plus disabled
    ['at max', { value: 10, max: 10 }, false, true],
    ['at min', { value: 1, min: 1 }, true, false],
    ['below min', { value: 0, min: 1, max: 10 }, true, false],
    ['open range', { value: 1e6 }, false, false],
    ['near max', { value: 9.8, step: 0.5, max: 10 }, false, false],
    ['not a number', { value: 'x', min: 0, max: 1 }, false, false],
  ])('%s: minus disabled %s, plus disabled %s', (_name, props, minusOff, plusOff) => {
    render(<NumericInput value={0} onChange={() => {}} {...props} />);
    const [minus, plus] = buttons();
    expect([minus.disabled, plus.disabled]).toEqual([minusOff, plusOff]);
  });

  it.each<[string, Partial<NumericInputProps>, 0 | 1, string | null]>([
    // button (0 minus, 1 plus), new value or null for no call
    ['a step within the range', { value: 5, step: 0.5, max: 10 }, 1, '5.5'],
    ['a step that would leave the range', { value: 9.8, step: 0.5, max: 10 }, 1, null],
    ['a step down to the bound', { value: 1.5, step: 0.5, min: 1 }, 0, '1'],
    ['unrounded sum', { value: 0.1, step: 0.2 }, 1, String(0.1 + 0.2)],
    ['empty text counts as 0', { value: '', min: -5 }, 0, '-1'],
    ['not a number', { value: 'x' }, 1, null],
  ])('%s', (_name, props, button, next) => {
    const onChange = vi.fn();
    render(<NumericInput value={0} onChange={onChange} name="speed" data-k="v" {...props} />);
    fireEvent.click(buttons()[button]);
    if (next === null) {
      expect(onChange).not.toHaveBeenCalled();
    } else {
      expect(onChange).toHaveBeenCalledExactlyOnceWith({
        target: { name: 'speed', 'data-k': 'v', value: next, type: 'number' },
      });
    }
  });

  it('gives an empty name when none was given', () => {
    const onChange = vi.fn();
    render(<NumericInput value={1} onChange={onChange} />);
    fireEvent.click(buttons()[1]);
    expect(onChange.mock.calls[0][0].target).toEqual({ name: '', value: '2', type: 'number' });
  });

  it('passes the field change event unchanged and keeps the buttons of a disabled field working', () => {
    // Read at call time: the controlled field goes back to its value afterwards.
    const seen: unknown[] = [];
    const onChange = vi.fn((e: NumericChange) => {
      seen.push([e.target === field(), e.target.name, e.target.value, e.target.type]);
    });
    render(<NumericInput value={4} max={5} onChange={onChange} name="w" disabled />);
    expect(field().disabled).toBe(true);
    expect(field().type).toBe('number');
    fireEvent.change(field(), { target: { value: '7' } });
    fireEvent.click(buttons()[1]);
    expect(seen).toEqual([
      [true, 'w', '7', 'number'],
      [false, 'w', '5', 'number'],
    ]);
  });
});
