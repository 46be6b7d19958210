import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { layoutTranslationSupplement, translationsFor } from '../i18n/translations';
import { TABLET_DEFAULT_SETTINGS, type Settings } from '../settings/settingsRecord';
import { TabletSettingsWindow } from './TabletSettingsWindow';

afterEach(cleanup);

const en = { ...translationsFor('en', 'tablet'), ...layoutTranslationSupplement.en };

function open(settings: Settings = TABLET_DEFAULT_SETTINGS) {
  const calls = { onSave: vi.fn(), onApplyDefaults: vi.fn(), onResetData: vi.fn(), onClose: vi.fn() };
  render(<TabletSettingsWindow settings={settings} translations={en} defaults={TABLET_DEFAULT_SETTINGS} {...calls} />);
  fireEvent.click(document.querySelector('.help-sidebar-item[data-section="list"]')!);
  return calls;
}

const swatch = (label: string) => document.querySelector(`.settings-section:not([hidden]) button.settings-color-input[aria-label="${label}"]`) as HTMLButtonElement;
const hex = (label: string) => document.querySelector(`.settings-section:not([hidden]) input.settings-hex-input[aria-label="${label}"]`) as HTMLInputElement;
const picker = () => document.querySelector('.color-picker-popover') as HTMLElement | null;
const box = (el: Element, r: { left: number; top: number; width: number; height: number }) => {
  el.getBoundingClientRect = () => ({ ...r, right: r.left + r.width, bottom: r.top + r.height, x: r.left, y: r.top, toJSON: () => r }) as DOMRect;
};

describe('the touch settings window', () => {
  it('draws a swatch in place of the native chooser, filled with the copy\'s colour', () => {
    open();
    const s = swatch('Line Highlight Color');
    expect(s.type).toBe('button');
    expect(s.style.backgroundColor).toBe('rgb(163, 0, 158)');
    expect(document.querySelector('input[type="color"]')).toBeNull();
    expect(document.querySelector('.settings-window--tablet')).not.toBeNull();
  });

  it('opens the picker 5 px below a swatch high up and above one near the bottom', () => {
    open();
    const s = swatch('Line Highlight Color');
    box(s, { left: 300, top: 200, width: 40, height: 25 });
    fireEvent.click(s);
    expect([picker()!.style.left, picker()!.style.top]).toEqual(['300px', '230px']);
    box(s, { left: 300, top: window.innerHeight - 125, width: 40, height: 25 });
    fireEvent.mouseDown(document.body);
    expect(picker()).toBeNull();
    fireEvent.click(s);
    expect(picker()!.style.top).toBe(`${window.innerHeight - 125 - 175}px`);
  });

  it('a pick goes into the working copy only, and the save commits it', () => {
    const calls = open();
    fireEvent.click(swatch('Line Highlight Color'));
    const square = picker()!.querySelector('.color-picker-saturation')!;
    box(square, { left: 0, top: 0, width: 250, height: 200 });
    fireEvent.mouseDown(square, { clientX: 0, clientY: 100 });
    fireEvent.mouseUp(document);
    expect(hex('Line Highlight Color').value).toBe('#808080');
    expect(swatch('Line Highlight Color').style.backgroundColor).toBe('rgb(128, 128, 128)');
    expect(picker()).not.toBeNull();
    expect(calls.onSave).not.toHaveBeenCalled();
    fireEvent.click(document.querySelector('.settings-btn.save')!);
    expect(calls.onSave.mock.calls[0][0].highlightColor).toBe('#808080');
  });

  it('a drag keeps picking until the release, the edge beyond the square included', () => {
    open();
    fireEvent.click(swatch('Text Color'));
    const square = picker()!.querySelector('.color-picker-saturation')!;
    box(square, { left: 10, top: 10, width: 250, height: 200 });
    fireEvent.mouseDown(square, { clientX: 10, clientY: 10 });
    fireEvent.mouseMove(document, { clientX: 999, clientY: -50 });
    expect(hex('Text Color').value).toBe('#ff0000');
    fireEvent.mouseUp(document);
    fireEvent.mouseMove(document, { clientX: 10, clientY: 500 });
    expect(hex('Text Color').value).toBe('#ff0000');
  });

  it('presses inside the picker keep it and the window open; another swatch moves it there', () => {
    const calls = open();
    fireEvent.click(swatch('Text Color'));
    fireEvent.mouseDown(picker()!);
    fireEvent.click(picker()!);
    expect(picker()).not.toBeNull();
    expect(calls.onClose).not.toHaveBeenCalled();
    const other = swatch('Songs Icon Color');
    fireEvent.mouseDown(other);
    fireEvent.click(other);
    expect(other.parentElement!.querySelector('.color-picker-popover')).not.toBeNull();
  });

  it('Escape closes the window with the copy dropped', () => {
    const calls = open();
    fireEvent.click(swatch('Text Color'));
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(calls.onClose).toHaveBeenCalled();
    expect(calls.onSave).not.toHaveBeenCalled();
  });

  it('a typed colour that is no colour is shown as black in the picker and never becomes style text', () => {
    open({ ...TABLET_DEFAULT_SETTINGS, listTextColor: 'red; background: url(x)' });
    const s = swatch('Text Color');
    expect(s.getAttribute('style') ?? '').not.toContain('url');
    fireEvent.click(s);
    const pointer = picker()!.querySelector('.color-picker-saturation-pointer') as HTMLElement;
    expect([pointer.style.left, pointer.style.top]).toEqual(['0%', '100%']);
  });
});
