import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';

import { patchTranslations } from '../i18n/translations';
import { HELP_BOOK_CONTENT } from './content';
import { HelpBook, HELP_WELCOME_TEXT, HELP_WELCOME_TITLE, type HelpBookProps } from './HelpBook';
import { SHOW_HELP_ON_STARTUP_KEY } from './helpRules';
import type { HelpBookContent } from './types';

beforeAll(() => patchTranslations());
beforeEach(() => localStorage.clear());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const small: HelpBookContent = {
  en: {
    desktop: [
      { id: 'one', title: 'One', icon: 'bi-gear', sections: [{ subtitle: 'Head', content: 'a <b>bold</b><br><img src=x onerror="boom()">' }] },
      { id: 'two', title: 'Two long title', menuTitle: 'Two', icon: 'bi-search', sections: [{ proTip: 'Only a tip' }] },
      { id: 'three', title: 'Three', icon: 'bi-palette', sections: [{ subtitle: 'S', content: 'x' }] },
    ],
    tablet: [],
  },
};

function open(props: Partial<HelpBookProps> = {}) {
  const onClose = vi.fn();
  const all: HelpBookProps = { onClose, lang: 'en', platform: 'desktop', highlightColor: '#ff0055', infraColor: '#00ff66', content: small, ...props };
  const view = render(<HelpBook {...all} />);
  return { ...view, onClose, rerenderWith: (p: Partial<HelpBookProps>) => view.rerender(<HelpBook {...all} {...p} />) };
}

const title = () => document.querySelector('.help-content-title')?.textContent;
const active = () => document.querySelector('.help-sidebar-item.active')?.textContent;
const checkbox = () => screen.getByRole('checkbox') as HTMLInputElement;
const key = (k: string) => act(() => { fireEvent.keyDown(window, { key: k }); });

describe('HelpBook', () => {
  it('opens on the first chapter, lists menu titles and heads the page with the title', () => {
    open();
    expect(title()).toBe('One');
    expect([...document.querySelectorAll('.help-sidebar-item')].map((b) => b.textContent)).toEqual(['One', 'Two', 'Three']);
    fireEvent.click(screen.getByText('Two'));
    expect(title()).toBe('Two long title');
    expect(document.querySelector('.help-content-page')?.getAttribute('data-category')).toBe('two');
  });

  it('draws the markup as elements and anything else as text', () => {
    open();
    const body = document.querySelector('.help-section-content')!;
    expect(body.querySelector('b')?.textContent).toBe('bold');
    expect(body.querySelector('img')).toBeNull();
    expect(body.textContent).toContain('<img src=x onerror="boom()">');
  });

  it('shows a tip-only section with no heading, an empty body and the tip box', () => {
    open();
    fireEvent.click(screen.getByText('Two'));
    const section = document.querySelector('.help-content-section')!;
    expect(section.querySelector('.help-content-subtitle')).toBeNull();
    expect(section.querySelector('.help-section-content')?.textContent).toBe('');
    expect(section.querySelector('.help-pro-tip')?.textContent).toBe('Only a tip');
    expect(section.querySelector('.help-pro-tip .bi-lightbulb')).not.toBeNull();
  });

  it('moves with Down and Up, wrapping at both ends, and scrolls the new button into view after a tick', () => {
    vi.useFakeTimers();
    const scrolled: unknown[] = [];
    const original = Element.prototype.scrollIntoView;
    Element.prototype.scrollIntoView = function (this: Element, options?: unknown) { scrolled.push([this.textContent, options]); };
    onTestFinished(() => { Element.prototype.scrollIntoView = original; });
    open();
    key('ArrowUp');
    expect(active()).toBe('Three');
    expect(scrolled).toEqual([]);
    act(() => { vi.runAllTimers(); });
    expect(scrolled).toEqual([['Three', { behavior: 'smooth', block: 'start' }]]);
    key('ArrowDown');
    act(() => { vi.runAllTimers(); });
    expect(active()).toBe('One');
    expect(scrolled[1]).toEqual(['One', { behavior: 'smooth', block: 'end' }]);
    key('ArrowDown');
    expect(title()).toBe('Two long title');
  });

  it('asks to close on Escape, the close button and the backdrop, never on a click inside', () => {
    const { onClose } = open();
    fireEvent.click(document.querySelector('.help-book-window')!);
    fireEvent.click(screen.getByText('One', { selector: '.help-content-title' }));
    expect(onClose).not.toHaveBeenCalled();
    key('Escape');
    fireEvent.click(screen.getByText('×'));
    fireEvent.click(document.querySelector('.help-book-backdrop')!);
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('takes the keyboard focus from the page behind and gives it back when it closes', () => {
    const behind = document.createElement('button');
    document.body.appendChild(behind);
    onTestFinished(() => behind.remove());
    behind.focus();
    const { unmount } = open();
    expect(document.activeElement?.classList.contains('help-book-window')).toBe(true);
    fireEvent.click(screen.getByText('Two'));
    unmount();
    expect(document.activeElement).toBe(behind);
  });

  it('keeps Tab and Shift+Tab among its own controls', () => {
    open();
    const stops = [...document.querySelectorAll<HTMLElement>('.help-book-window button, .help-book-window input')];
    const tab = (shiftKey = false) => fireEvent.keyDown(document.activeElement!, { key: 'Tab', shiftKey });
    tab(true);
    expect(document.activeElement).toBe(stops[stops.length - 1]);
    tab();
    expect(document.activeElement).toBe(stops[0]);
    expect(stops[0].textContent).toBe('×');
    stops[1].focus();
    expect(tab()).toBe(true);  // in between, the browser moves on by itself
    expect(document.activeElement).toBe(stops[1]);
  });

  it('removes its key handler when it closes', () => {
    const { onClose, unmount } = open();
    unmount();
    key('Escape');
    expect(onClose).not.toHaveBeenCalled();
  });

  it.each([
    ['the box', () => fireEvent.click(checkbox())],
    ['the label', () => fireEvent.click(screen.getByText("Don't show on startup"))],
    ['the row', () => fireEvent.click(document.querySelector('.help-dont-show-again-wrapper')!)],
  ])('toggles the start-up choice once per click on %s and stores it at once', (_name, click) => {
    open();
    expect(checkbox().checked).toBe(false);
    click();
    expect(checkbox().checked).toBe(true);
    expect(localStorage.getItem(SHOW_HELP_ON_STARTUP_KEY)).toBe('false');
    click();
    expect(checkbox().checked).toBe(false);
    expect(localStorage.getItem(SHOW_HELP_ON_STARTUP_KEY)).toBe('true');
  });

  it.each([['false', true], ['true', false], [null, false], ['no', false]] as const)(
    'shows the stored %j as ticked: %s', (stored, ticked) => {
      if (stored !== null) localStorage.setItem(SHOW_HELP_ON_STARTUP_KEY, stored);
      open();
      expect(checkbox().checked).toBe(ticked);
    },
  );

  it('shows the welcome page in Turkish when there are no chapters, and Up and Down do nothing', () => {
    const { onClose } = open({ platform: 'tablet' });
    expect(screen.getByText(HELP_WELCOME_TITLE)).toBeTruthy();
    expect(screen.getByText(HELP_WELCOME_TEXT)).toBeTruthy();
    key('ArrowDown');
    expect(document.querySelector('.help-sidebar-item')).toBeNull();
    key('Escape');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('keeps the shown chapter when the language changes, and reads that language\'s labels', () => {
    const { rerenderWith } = open({ content: HELP_BOOK_CONTENT });
    fireEvent.click(screen.getByText('Transpose (Pitch Change)', { selector: '.help-sidebar-item *' }));
    rerenderWith({ lang: 'tr' });
    expect(title()).toBe('Transpoze (Perde Değişimi)');
    expect(document.querySelector('.help-book-title')?.textContent).toBe('YARDIM');
    expect(screen.getByText('Başlangıçta gösterme')).toBeTruthy();
    expect(document.querySelector('.help-content-subtitle')?.getAttribute('lang')).toBe('tr');
  });

  it('lists the Turkish link chapter by its short title and heads it with the full one', () => {
    open({ content: HELP_BOOK_CONTENT, lang: 'tr' });
    fireEvent.click(screen.getByText('Şarkı-Söz Bağlama ve Eşleştirme'));
    expect(title()).toBe('Şarkı-Söz Bağlama & Otomatik Eşleştirme');
  });

  it('takes the English book for a language it does not know, and the tablet book for the tablet', () => {
    open({ content: HELP_BOOK_CONTENT, lang: 'xx', platform: 'tablet' });
    expect(screen.getByText('Screen Icons and Functions')).toBeTruthy();
    expect(document.querySelector('.help-book-title')?.textContent).toBe('HELP');
  });
});
