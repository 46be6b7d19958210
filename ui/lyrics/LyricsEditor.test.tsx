import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { patchTranslations, translationsFor } from '../i18n/translations';
import { LyricsEditor, unmarkedText } from './LyricsEditor';

patchTranslations();
const en = translationsFor('en', 'desktop');
afterEach(cleanup);

function setUp(props: Partial<Parameters<typeof LyricsEditor>[0]> = {}) {
  const onSave = vi.fn();
  const onCancel = vi.fn();
  const view = render(<LyricsEditor initialContent={'[Am] gel\nC G'} onSave={onSave} onCancel={onCancel} translations={en} {...props} />);
  const content = view.container.querySelector('.lyrics-editor-content-inline') as HTMLElement;
  return { view, onSave, onCancel, content };
}

describe('LyricsEditor', () => {
  it('shows the text with chords marked and saves the plain text', () => {
    const { view, onSave, content } = setUp();
    expect([...content.querySelectorAll('.chord-span')].map((e) => e.textContent)).toEqual(['[Am]', 'C', 'G']);
    fireEvent.click(view.getByText('SAVE'));
    expect(onSave).toHaveBeenCalledWith(expect.any(String), '[Am] gel\nC G');
  });

  it('UPPER re-cases the text and leaves the chords; nothing is saved by it', () => {
    const { view, onSave, content } = setUp({ initialContent: 'Am C\ngel iki [Dm]' });
    fireEvent.click(view.getByText('UPPER'));
    expect(content.textContent).toBe('Am CGEL İKİ [Dm]');
    expect(onSave).not.toHaveBeenCalled();
  });

  it('takes every key ahead of the document: Escape cancels, other keys reach no shortcut', () => {
    const { onCancel } = setUp();
    const shortcut = vi.fn();
    document.addEventListener('keydown', shortcut, true);
    const m = new KeyboardEvent('keydown', { key: 'm', bubbles: true, cancelable: true });
    document.body.dispatchEvent(m);
    expect(shortcut).not.toHaveBeenCalled();
    expect(m.defaultPrevented).toBe(false);
    const esc = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    document.body.dispatchEvent(esc);
    expect(onCancel).toHaveBeenCalledOnce();
    expect(esc.defaultPrevented).toBe(true);
    document.removeEventListener('keydown', shortcut, true);
  });

  it('covered by a window, takes no key: the window hears the arrows and Escape, the editor is not cancelled', () => {
    const { onCancel } = setUp({ covered: true });
    const heard: string[] = [];
    const modal = (e: KeyboardEvent) => heard.push(e.key);
    window.addEventListener('keydown', modal);
    for (const key of ['ArrowDown', 'Escape']) document.body.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
    window.removeEventListener('keydown', modal);
    expect(heard).toEqual(['ArrowDown', 'Escape']);
    expect(onCancel).not.toHaveBeenCalled();
  });

  it('REMOVE CHORD on a bracket chord leaves its name as plain text, which the view does not mark', () => {
    const { view, onSave, content } = setUp({ initialContent: '[C] gel [Intro]' });
    const range = document.createRange();
    range.selectNodeContents(content.querySelector('.chord-span')!.firstChild!);
    getSelection()!.removeAllRanges();
    getSelection()!.addRange(range);
    fireEvent.click(view.container.querySelector('.chord-toggle')!);
    expect(content.querySelectorAll('.chord-span')).toHaveLength(1);
    fireEvent.click(view.getByText('SAVE'));
    expect(onSave).toHaveBeenCalledWith(expect.any(String), 'C\u200b gel [Intro]');
  });

  it.each([
    ['[C]', 'C\u200b'], ['[Chorus]', 'Chorus'], ['Am', 'Am\u200b'], ['[ Am ]', ' Am\u200b '], ['Hm', 'Hm'], ['[]', ''],
  ])('unmarking %j leaves %j', (chord, plain) => {
    expect(unmarkedText(chord)).toBe(plain);
  });

  it('toolbar presses keep the selection (their mouse-down does nothing)', () => {
    const { view } = setUp();
    const down = new MouseEvent('mousedown', { bubbles: true, cancelable: true });
    view.getByText('Bulk Chord').dispatchEvent(down);
    expect(down.defaultPrevented).toBe(true);
  });

  it('read-only: no tools, no SAVE, the notice over a text that cannot be changed', () => {
    const { view, content } = setUp({ readOnly: true, initialContent: '' });
    expect(view.queryByText('SAVE')).toBeNull();
    expect(view.queryByText('Bulk Chord')).toBeNull();
    expect(content.getAttribute('contenteditable')).toBe('false');
    expect(view.container.querySelector('.lyrics-editor-readonly-warning')?.textContent).toBe('No file linked, so you cannot edit');
  });
});
