import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState, type KeyboardEvent } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { CustomSelect, type CustomSelectProps } from './CustomSelect';

afterEach(cleanup);

const OPTIONS = ['', 'DO', 'RE', 'MI'];

// Controlled as callers use it; an outer React listener tells what the widget passes on.
function Harness(props: Partial<CustomSelectProps> & { onOuterKey?: (key: string) => void }) {
  const { onOuterKey, onChange, ...rest } = props;
  const [value, setValue] = useState(props.value ?? '');
  return (
    <div onKeyDown={(e: KeyboardEvent) => onOuterKey?.(e.key)}>
      <CustomSelect
        options={OPTIONS}
        placeholder="--"
        {...rest}
        value={value}
        onChange={(v) => {
          setValue(v);
          onChange?.(v);
        }}
      />
      <button type="button">elsewhere</button>
    </div>
  );
}

const container = () => document.querySelector('.custom-select-container') as HTMLElement;
const isOpen = () => container().getAttribute('data-open') === 'true';
const optionTexts = (cls: string) =>
  [...document.querySelectorAll(`.custom-select-option.${cls}`)].map((el) => el.textContent);
const press = (el: Element, key: string) => fireEvent.keyDown(el, { key });
const flushTimers = () => act(() => new Promise((r) => setTimeout(r, 0)));

describe('CustomSelect, not editable', () => {
  it.each<[string, string, boolean, boolean]>([
    ['list closed', 'i', false, true],
    ['list closed', 'İ', false, true],
    ['list closed', 'ı', false, true],
    ['list closed', 'Escape', false, true],
    ['list closed', 'ArrowDown', true, false],
    ['list closed', ' ', true, false],
    ['list closed', 'PageDown', true, false],
    ['list closed', 'End', true, false],
    ['list closed', 'a', false, false],
    ['list closed', 'Tab', false, false],
    ['list open', 'Escape', true, false],
    ['list open', 'I', false, true],
    ['list open', 'Home', true, false],
  ])('%s: %j prevented %s, passed on %s', (state, key, prevented, passed) => {
    const outer = vi.fn();
    render(<Harness onOuterKey={outer} />);
    if (state === 'list open') fireEvent.click(screen.getByText('--'));
    const notPrevented = press(container(), key);
    expect(!notPrevented).toBe(prevented);
    expect(outer).toHaveBeenCalledTimes(passed ? 1 : 0);
  });

  it.each<[string, string[], string | null, boolean]>([
    // keys, chosen value (null: none), open afterwards
    ['value not among the options opens on the first', ['Enter'], null, true],
    ['Enter chooses the highlighted option', ['Enter', 'ArrowDown', 'ArrowDown', 'Enter'], 'RE', false],
    ['ArrowDown opens, a second one moves', ['ArrowDown', 'ArrowDown', 'Enter'], 'DO', false],
    ['ArrowUp on the first option closes without choosing', ['ArrowDown', 'ArrowUp'], null, false],
    ['the highlight stops at the last option', ['ArrowDown', ...Array(9).fill('ArrowDown'), 'Enter'], 'MI', false],
    ['Escape closes the open list', ['ArrowDown', 'Escape'], null, false],
    ['Space does nothing more', ['ArrowDown', ' ', 'PageUp', 'Home', 'End', 'PageDown'], null, true],
  ])('%s', (_name, keys, chosen, openAfter) => {
    const onChange = vi.fn();
    render(<Harness value="FA" onChange={onChange} />);
    for (const key of keys) press(container(), key);
    if (chosen === null) expect(onChange).not.toHaveBeenCalled();
    else expect(onChange).toHaveBeenCalledExactlyOnceWith(chosen);
    expect(isOpen()).toBe(openAfter);
  });

  it('opens on the current value, marks it selected and focuses the container', async () => {
    render(<Harness value="RE" />);
    fireEvent.click(screen.getByText('RE'));
    await flushTimers();
    expect(optionTexts('highlighted')).toEqual(['RE']);
    expect(optionTexts('selected')).toEqual(['RE']);
    expect(document.activeElement).toBe(container());
  });

  it('chooses with the mouse without losing the focus, and closes on an outside press', async () => {
    const onChange = vi.fn();
    render(<Harness value="DO" onChange={onChange} />);
    fireEvent.click(screen.getByText('DO'));
    await flushTimers();
    const mi = screen.getByText('MI');
    fireEvent.mouseEnter(mi);
    expect(optionTexts('highlighted')).toEqual(['MI']);
    expect(fireEvent.mouseDown(mi)).toBe(false);
    fireEvent.click(mi);
    expect(onChange).toHaveBeenCalledExactlyOnceWith('MI');
    expect(isOpen()).toBe(false);
    expect(document.activeElement).toBe(container());

    fireEvent.click(screen.getByText('MI'));
    expect(isOpen()).toBe(true);
    fireEvent.mouseDown(screen.getByText('elsewhere'));
    expect(isOpen()).toBe(false);
    expect(onChange).toHaveBeenCalledTimes(1);
  });

  it.each<[string, Partial<CustomSelectProps>, string]>([
    ['empty value shows the placeholder', { value: '' }, '--'],
    ['the map names the empty value', { value: '', displayMap: { '': 'All Keys' } }, 'All Keys'],
    ['an empty map entry falls back to the value', { value: 'RE', displayMap: { RE: '' } }, 'RE'],
    ['a mapped value shows its label', { value: 'RE', displayMap: { RE: 'Re' } }, 'Re'],
  ])('%s', (_name, props, label) => {
    render(<Harness {...props} />);
    expect(document.querySelector('.custom-select-trigger')?.textContent).toBe(label);
  });

  it('is inert while disabled', () => {
    const onChange = vi.fn();
    render(<Harness disabled onChange={onChange} className="extra" />);
    const c = container();
    expect(c.className).toBe('custom-select-container extra disabled');
    expect(c.tabIndex).toBe(-1);
    expect(c.style.opacity).toBe('0.5');
    expect(c.style.pointerEvents).toBe('none');
    fireEvent.click(screen.getByText('--'));
    press(c, 'Enter');
    expect(isOpen()).toBe(false);
  });
});

describe('CustomSelect, editable', () => {
  const field = () => document.querySelector('.custom-select-trigger input') as HTMLInputElement;

  it('passes every keystroke on and keeps typed text on Enter', () => {
    const onChange = vi.fn();
    render(<Harness editable id="grup" onChange={onChange} />);
    const input = field();
    expect(input.id).toBe('grup');
    expect(container().id).toBe('');
    expect(container().tabIndex).toBe(-1);
    input.focus();
    fireEvent.change(input, { target: { value: 'a' } });
    fireEvent.change(input, { target: { value: 'ab' } });
    expect(onChange.mock.calls).toEqual([['a'], ['ab']]);
    fireEvent.click(input);
    expect(isOpen()).toBe(true);
    press(input, 'Enter');
    expect(onChange).toHaveBeenCalledTimes(2);
    expect(input.value).toBe('ab');
    expect(isOpen()).toBe(false);
    expect(document.activeElement).not.toBe(input);
  });

  it('chooses the second option with ArrowDown, ArrowDown, Enter and leaves the field', async () => {
    const onChange = vi.fn();
    render(<Harness editable value="XY" options={['A', 'B', 'C']} onChange={onChange} />);
    const input = field();
    input.focus();
    press(input, 'ArrowDown');
    await flushTimers();
    expect(document.activeElement).toBe(input);
    press(input, 'ArrowDown');
    press(input, 'Enter');
    expect(onChange).toHaveBeenCalledExactlyOnceWith('B');
    expect(document.activeElement).not.toBe(input);
  });

  it('ArrowUp on the first option closes and leaves the focus in the field', () => {
    const onChange = vi.fn();
    render(<Harness editable options={['A', 'B']} onChange={onChange} />);
    const input = field();
    input.focus();
    press(input, 'ArrowDown');
    press(input, 'ArrowUp');
    expect(isOpen()).toBe(false);
    expect(document.activeElement).toBe(input);
    expect(onChange).not.toHaveBeenCalled();
  });

  it.each<[string, boolean, boolean]>([
    ['ArrowDown', true, false],
    ['ArrowUp', true, false],
    ['Enter', true, false],
    ['Escape', true, false],
    ['i', false, true],
    ['a', false, true],
    ['Tab', false, true],
  ])('%j: prevented %s, passed on %s', (key, prevented, passed) => {
    const outer = vi.fn();
    render(<Harness editable onOuterKey={outer} />);
    expect(!press(field(), key)).toBe(prevented);
    expect(outer).toHaveBeenCalledTimes(passed ? 1 : 0);
  });

  it('Tab and Escape close the list', () => {
    render(<Harness editable />);
    for (const key of ['Tab', 'Escape']) {
      fireEvent.click(field());
      expect(isOpen()).toBe(true);
      press(field(), key);
      expect(isOpen()).toBe(false);
    }
  });

  it.each<[string | undefined, string]>([
    ['Tag', 'Tag'],
    [undefined, '--'],
  ])('placeholder %s is empty while focused and %s after', (placeholder, after) => {
    render(<CustomSelect editable options={[]} value="" onChange={() => {}} placeholder={placeholder} />);
    const input = field();
    expect(input.placeholder).toBe(placeholder ?? '');
    fireEvent.focus(input);
    expect(input.placeholder).toBe('');
    fireEvent.blur(input);
    expect(input.placeholder).toBe(after);
  });
});

describe('CustomSelect ref', () => {
  it('reaches the container', () => {
    const ref = { current: null as HTMLDivElement | null };
    render(<CustomSelect ref={ref} options={[]} value="" onChange={() => {}} />);
    expect(ref.current).toBe(container());
    // An empty list opens and Enter chooses nothing.
    press(container(), 'Enter');
    expect(isOpen()).toBe(true);
    press(container(), 'Enter');
    expect(isOpen()).toBe(true);
  });
});
