import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

import { patchTranslations, translationsFor } from '../../i18n/translations';
import type { FileInfo, LibraryNode } from '../../core/libraryTypes';
import type { UniqueOptions } from '../searchFilter';
import { FileInfoPanel, type FileInfoPanelProps, workingCopyOf } from './FileInfoPanel';
import { REFOCUS_DELAY_MS } from './panelFocus';

beforeAll(() => patchTranslations());
afterEach(cleanup);

const en = () => translationsFor('en', 'desktop');
const LYRICS: LibraryNode = { name: 'Gül.txt', type: 'file', path: '/lib/Gül.txt' };
const OTHER: LibraryNode = { name: 'Yol.txt', type: 'file', path: '/lib/Yol.txt' };
const SONG: LibraryNode = { name: 'Gül.mp3', type: 'file', path: '/songs/Gül.mp3' };
const OPTIONS: UniqueOptions = { ritim: ['SLOW', 'WALTZ'], tempo: ['90'], grup: ['POP'] };

function setup(overrides: Partial<FileInfoPanelProps> = {}) {
  const onSave = vi.fn<FileInfoPanelProps['onSave']>();
  const onClose = vi.fn();
  const props: FileInfoPanelProps = {
    selectedItem: LYRICS,
    fileInfos: {},
    onSave,
    onClose,
    translations: en(),
    uniqueOptions: OPTIONS,
    mode: 'lyrics',
    ...overrides,
  };
  const view = render(<FileInfoPanel {...props} />);
  return { ...view, props, onSave, onClose };
}

const input = (name: string) => document.getElementById(`info-panel-${name}`) as HTMLInputElement;
const keyBox = () => document.getElementById('info-panel-ton') as HTMLElement;
const saveButton = () => screen.getByRole('button', { name: 'SAVE' });
const tab = (shiftKey = false) => fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Tab', shiftKey });
const chooseKey = (note: string) => {
  fireEvent.click(keyBox().querySelector('.custom-select-trigger') as HTMLElement);
  fireEvent.click(screen.getByRole('option', { name: note }));
};

describe('workingCopyOf', () => {
  it('empties a measured tempo and keeps everything else', () => {
    const info: FileInfo = { ton: 'LA', tempo: '120.5', bpm: '120.500', volumeGain: 2 };
    expect(workingCopyOf(info)).toEqual({ ton: 'LA', tempo: '', bpm: '120.500', volumeGain: 2 });
    expect(info.tempo).toBe('120.5');
  });

  it('gives an empty record for a file without one', () => {
    expect(workingCopyOf(undefined)).toEqual({});
  });

  it.each([
    ['96.5', '', ''], ['96 abc', '96 abc', '96'], ['97', '97', '97'], ['SLOW', 'SLOW', 'SLOW'], ['95,6', '95,6', '95'],
  ])('the tempo %s opens as %s on the desktop and as %s on the touch layout', (tempo, desktop, tablet) => {
    expect(workingCopyOf({ tempo }).tempo).toBe(desktop);
    expect(workingCopyOf({ tempo }, true).tempo).toBe(tablet);
  });
});

describe('FileInfoPanel', () => {
  it('draws its close button on the desktop only', () => {
    const { unmount } = setup();
    expect(document.querySelector('.close-btn')).not.toBeNull();
    unmount();
    setup({ variant: 'tablet' });
    expect(document.querySelector('.close-btn')).toBeNull();
  });

  it('shows the header and the four labels in lyrics mode', () => {
    setup();
    expect(screen.getByText('EXTRA INFORMATION')).toBeTruthy();
    for (const label of ['KEY', 'RHYTHM', 'TEMPO', 'GROUP']) expect(screen.getByText(label)).toBeTruthy();
    expect(document.querySelector('.info-panel .info-panel-header .close-btn')?.textContent).toBe('×');
    expect(document.querySelectorAll('.info-panel-body .info-row')).toHaveLength(4);
  });

  it('offers an empty first choice and the twelve notes for the key', () => {
    setup();
    fireEvent.click(keyBox().querySelector('.custom-select-trigger') as HTMLElement);
    const options = screen.getAllByRole('option').map((o) => o.textContent);
    expect(options).toEqual(['--', 'DO', 'DO#', 'RE', 'RE#', 'MI', 'FA', 'FA#', 'SOL', 'SOL#', 'LA', 'LA#', 'SI']);
  });

  it('shows a measured tempo as empty and saves it as ""', () => {
    const { onSave } = setup({ fileInfos: { [LYRICS.path]: { ton: 'MI', tempo: '120.5', bass: 3 } } });
    expect(input('tempo').value).toBe('');
    fireEvent.click(saveButton());
    expect(onSave).toHaveBeenCalledWith(LYRICS.path, { ton: 'MI', tempo: '', bass: 3 });
  });

  it('stores typed text upper-cased with Turkish rules', () => {
    const { onSave } = setup();
    fireEvent.change(input('ritim'), { target: { value: 'slow' } });
    fireEvent.change(input('grup'), { target: { value: 'istanbul' } });
    fireEvent.change(input('tempo'), { target: { value: 'ılık' } });
    expect(input('grup').value).toBe('İSTANBUL');
    fireEvent.click(saveButton());
    expect(onSave).toHaveBeenCalledWith(LYRICS.path, { ritim: 'SLOW', grup: 'İSTANBUL', tempo: 'ILIK' });
  });

  it('saves a chosen key with the path and the whole record, then closes itself', () => {
    const stored: FileInfo = { ritim: 'WALTZ', volumeGain: 1.5, playbackRate: 1.1, extraSounds: [] };
    const { onSave, onClose } = setup({ fileInfos: { [LYRICS.path]: stored } });
    chooseKey('SOL#');
    fireEvent.click(saveButton());
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(onSave).toHaveBeenCalledWith(LYRICS.path, { ...stored, ton: 'SOL#' });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSave.mock.invocationCallOrder[0]).toBeLessThan(onClose.mock.invocationCallOrder[0]);
    expect(stored).not.toHaveProperty('ton');
  });

  it.each(['Enter', ' '])('presses the save button with %j', (key) => {
    const { onSave, onClose } = setup();
    fireEvent.keyDown(saveButton(), { key });
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('closes without saving from the "×" button', () => {
    const { onSave, onClose } = setup();
    fireEvent.change(input('grup'), { target: { value: 'pop' } });
    fireEvent.click(screen.getByText('×'));
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSave).not.toHaveBeenCalled();
  });

  it('shows only key and group in songs mode and keeps the stored rhythm and tempo', () => {
    const stored: FileInfo = { ton: 'RE', ritim: 'SLOW', tempo: '96', grup: 'POP', bpm: '96.000' };
    const { onSave } = setup({ mode: 'infra', selectedItem: SONG, fileInfos: { [SONG.path]: stored } });
    expect(screen.queryByText('RHYTHM')).toBeNull();
    expect(screen.queryByText('TEMPO')).toBeNull();
    expect(document.querySelectorAll('.info-row')).toHaveLength(2);
    fireEvent.change(input('grup'), { target: { value: 'rock' } });
    fireEvent.click(saveButton());
    expect(onSave).toHaveBeenCalledWith(SONG.path, { ...stored, grup: 'ROCK' });
  });

  it('disables rhythm and tempo for a song shown in lyrics mode', () => {
    setup({ selectedItem: SONG });
    expect(input('ritim').disabled).toBe(true);
    expect(input('tempo').disabled).toBe(true);
    expect(input('grup').disabled).toBe(false);
  });

  it('drops unsaved edits when another item is selected', () => {
    const fileInfos = { [LYRICS.path]: { grup: 'POP' }, [OTHER.path]: { grup: 'ROCK', ritim: 'SLOW' } };
    const { rerender, props, onSave } = setup({ fileInfos });
    fireEvent.change(input('grup'), { target: { value: 'jazz' } });
    rerender(<FileInfoPanel {...props} selectedItem={OTHER} />);
    expect(input('grup').value).toBe('ROCK');
    expect(input('ritim').value).toBe('SLOW');
    rerender(<FileInfoPanel {...props} selectedItem={LYRICS} />);
    expect(input('grup').value).toBe('POP');
    fireEvent.click(saveButton());
    expect(onSave).toHaveBeenCalledWith(LYRICS.path, { grup: 'POP' });
  });

  it('takes the new record when the file infos change', () => {
    const { rerender, props } = setup({ fileInfos: { [LYRICS.path]: { grup: 'POP' } } });
    fireEvent.change(input('grup'), { target: { value: 'jazz' } });
    rerender(<FileInfoPanel {...props} fileInfos={{ [LYRICS.path]: { grup: 'FOLK' } }} />);
    expect(input('grup').value).toBe('FOLK');
  });

  it('keeps the edits when the parent draws again with the same props', () => {
    const { rerender, props } = setup({ fileInfos: { [LYRICS.path]: { grup: 'POP' } } });
    fireEvent.change(input('grup'), { target: { value: 'jazz' } });
    rerender(<FileInfoPanel {...props} />);
    expect(input('grup').value).toBe('JAZZ');
  });
});

describe('FileInfoPanel keyboard focus', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('focuses the key field on opening', () => {
    setup();
    expect(document.activeElement).toBe(keyBox());
  });

  it('cycles key, rhythm, tempo, group and save with Tab, wrapping around', () => {
    setup();
    const order = [input('ritim'), input('tempo'), input('grup'), saveButton(), keyBox(), input('ritim')];
    for (const expected of order) {
      const notPrevented = tab();
      expect(notPrevented).toBe(false);
      expect(document.activeElement).toBe(expected);
    }
  });

  it('goes backwards with Shift+Tab, wrapping around', () => {
    setup();
    const order = [saveButton(), input('grup'), input('tempo'), input('ritim'), keyBox()];
    for (const expected of order) {
      tab(true);
      expect(document.activeElement).toBe(expected);
    }
  });

  it('skips the disabled rhythm and tempo', () => {
    setup({ selectedItem: SONG });
    tab();
    expect(document.activeElement).toBe(input('grup'));
    tab(true);
    expect(document.activeElement).toBe(keyBox());
    tab(true);
    expect(document.activeElement).toBe(saveButton());
  });

  it('cycles key, group and save in songs mode', () => {
    setup({ mode: 'infra', selectedItem: SONG });
    for (const expected of [input('grup'), saveButton(), keyBox()]) {
      tab();
      expect(document.activeElement).toBe(expected);
    }
  });

  it('starts at either end when the focus is outside the order', () => {
    setup();
    const close = screen.getByText('×');
    close.focus();
    tab();
    expect(document.activeElement).toBe(keyBox());
    close.focus();
    tab(true);
    expect(document.activeElement).toBe(saveButton());
  });

  it('sets the focus again shortly after moving it', () => {
    setup();
    tab();
    saveButton().focus();
    act(() => vi.advanceTimersByTime(REFOCUS_DELAY_MS));
    expect(document.activeElement).toBe(input('ritim'));
  });

  it('keeps Tab from reaching listeners outside the panel', () => {
    const outer = vi.fn();
    document.addEventListener('keydown', outer);
    setup();
    tab();
    document.removeEventListener('keydown', outer);
    expect(outer).not.toHaveBeenCalled();
  });
});
