import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';

import { patchTranslations, translationsFor } from '../../i18n/translations';
import type { FilterCriteria, UniqueOptions } from '../searchFilter';
import { FilterPanel, type FilterPanelProps, isApplyShortcut } from './FilterPanel';

beforeAll(() => patchTranslations());
afterEach(cleanup);

const OPTIONS: UniqueOptions = { ritim: ['SLOW', 'çiftetelli'], tempo: ['90', '120'], grup: ['POP'] };

function setup() {
  const onFilter = vi.fn<(criteria: FilterCriteria) => void>();
  const onClose = vi.fn();
  const props: FilterPanelProps = {
    onFilter, onClose, translations: translationsFor('en', 'desktop'), uniqueOptions: OPTIONS,
  };
  const view = render(<FilterPanel {...props} />);
  return { ...view, props, onFilter, onClose };
}

const box = (name: string) => document.getElementById(`filter-panel-${name}`) as HTMLElement;
const applyButton = () => screen.getByRole('button', { name: 'FILTER' });
const choose = (name: string, label: string) => {
  fireEvent.click(box(name).querySelector('.custom-select-trigger') as HTMLElement);
  fireEvent.click(screen.getByRole('option', { name: label }));
};
const tab = (shiftKey = false) => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Tab', shiftKey });

describe('isApplyShortcut', () => {
  it.each<[{ altKey: boolean; key: string; code?: string }, boolean]>([
    [{ altKey: true, key: 'f', code: 'KeyF' }, true],
    [{ altKey: true, key: 'F' }, true],
    [{ altKey: true, key: 'ƒ', code: 'KeyF' }, true],
    [{ altKey: false, key: 'f', code: 'KeyF' }, false],
    [{ altKey: true, key: 'g', code: 'KeyG' }, false],
  ])('%j gives %s', (event, expected) => {
    expect(isApplyShortcut(event)).toBe(expected);
  });
});

describe('FilterPanel', () => {
  it('shows its header, labels and buttons', () => {
    setup();
    expect(screen.getByText('SEARCH EXTRA INFO')).toBeTruthy();
    for (const label of ['KEY', 'RHYTHM', 'TEMPO', 'GROUP']) expect(screen.getByText(label)).toBeTruthy();
    expect(applyButton().className).toBe('info-panel-save-btn');
    expect(screen.getByText('×').className).toBe('close-btn');
  });

  it('focuses the key field on opening', () => {
    setup();
    expect(document.activeElement).toBe(box('ton'));
  });

  it('offers pick-only choices with an empty first one', () => {
    setup();
    expect(box('ritim').querySelector('input')).toBeNull();
    fireEvent.click(box('tempo').querySelector('.custom-select-trigger') as HTMLElement);
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['--', '90', '120']);
  });

  it('applies empty criteria when nothing was chosen', () => {
    const { onFilter, onClose } = setup();
    fireEvent.click(applyButton());
    expect(onFilter).toHaveBeenCalledWith({});
    expect(onClose).not.toHaveBeenCalled();
  });

  it('applies the chosen criteria, upper-cased with Turkish rules', () => {
    const { onFilter } = setup();
    choose('ton', 'LA');
    choose('ritim', 'çiftetelli');
    choose('grup', 'POP');
    fireEvent.click(applyButton());
    expect(onFilter).toHaveBeenCalledWith({ ton: 'LA', ritim: 'ÇİFTETELLİ', grup: 'POP' });
  });

  it('applies with Alt+F from any field', () => {
    const { onFilter } = setup();
    choose('tempo', '120');
    const notPrevented = fireEvent.keyDown(box('tempo'), { key: 'f', code: 'KeyF', altKey: true });
    expect(notPrevented).toBe(false);
    expect(onFilter).toHaveBeenCalledWith({ tempo: '120' });
  });

  it('does not apply with F alone', () => {
    const { onFilter } = setup();
    fireEvent.keyDown(box('ton'), { key: 'f', code: 'KeyF' });
    expect(onFilter).not.toHaveBeenCalled();
  });

  it.each(['Enter', ' '])('presses the apply button with %j', (key) => {
    const { onFilter } = setup();
    fireEvent.keyDown(applyButton(), { key });
    expect(onFilter).toHaveBeenCalledTimes(1);
  });

  it('ends the filter from the "×" button', () => {
    const { onFilter, onClose } = setup();
    fireEvent.click(screen.getByText('×'));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onFilter).not.toHaveBeenCalled();
  });

  it('starts empty again when opened anew', () => {
    const first = setup();
    choose('ton', 'DO');
    first.unmount();
    const second = setup();
    fireEvent.click(applyButton());
    expect(second.onFilter).toHaveBeenCalledWith({});
  });

  it('cycles the four fields and the apply button with Tab and Shift+Tab, skipping "×"', () => {
    setup();
    for (const name of ['ritim', 'tempo', 'grup']) {
      tab();
      expect(document.activeElement).toBe(box(name));
    }
    tab();
    expect(document.activeElement).toBe(applyButton());
    tab();
    expect(document.activeElement).toBe(box('ton'));
    tab(true);
    expect(document.activeElement).toBe(applyButton());
    tab(true);
    expect(document.activeElement).toBe(box('grup'));
  });
});
