import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { translationsFor } from '../i18n/translations';
import type { DirEntry } from '../platform/host';
import { FolderPicker, PICKER_EMPTY, PICKER_READ_ERROR } from './FolderPicker';
import type { PickerMode } from './pickerPaths';

const entry = (name: string, isDirectory: boolean): DirEntry => ({ name, isDirectory, isFile: !isDirectory, isSymlink: false });

afterEach(() => { cleanup(); vi.restoreAllMocks(); });

// Listings answered by hand, in any order.
function scripted() {
  const pending = new Map<string, { resolve(e: DirEntry[]): void; reject(e: unknown): void }>();
  const list = (path: string) => new Promise<DirEntry[]>((resolve, reject) => { pending.set(path, { resolve, reject }); });
  return { list, pending };
}

function open(mode: PickerMode, list: (p: string) => Promise<DirEntry[]>) {
  const onSelect = vi.fn();
  const onCancel = vi.fn();
  render(<FolderPicker storageRoot="/s" mode={mode} highlightColor="#960099" translations={translationsFor('en', 'tablet')}
    onSelect={onSelect} onCancel={onCancel} list={list} />);
  return { onSelect, onCancel };
}

describe('FolderPicker', () => {
  it('starts at the storage root with up disabled, and confirms the folder shown in a folder mode', async () => {
    const s = scripted();
    const { onSelect } = open('main', s.list);
    await act(async () => s.pending.get('/s')!.resolve([entry('b.mp3', false), entry('Music', true)]));
    expect(screen.getByText('Internal Storage')).toBeTruthy();
    expect((document.querySelector('.folder-browser-up') as HTMLButtonElement).disabled).toBe(true);
    expect([...document.querySelectorAll('.folder-browser-row')].map((r) => r.textContent?.trim())).toEqual(['Music', 'b.mp3']);
    fireEvent.click(screen.getByText('Select Folder', { selector: 'button' }));
    expect(onSelect).toHaveBeenCalledWith('/s');
  });

  it('drops a listing that arrives after the folder changed again', async () => {
    const s = scripted();
    open('main', s.list);
    await act(async () => s.pending.get('/s')!.resolve([entry('A', true), entry('B', true)]));
    fireEvent.click(screen.getByText('A'));
    fireEvent.click(document.querySelector('.folder-browser-up')!);
    await act(async () => s.pending.get('/s')!.resolve([entry('A', true), entry('B', true)]));
    fireEvent.click(screen.getByText('B'));
    await act(async () => s.pending.get('/s/B')!.resolve([]));
    // The late answer for A fills nothing.
    await act(async () => s.pending.get('/s/A')!.resolve([entry('late.txt', false)]));
    expect(screen.queryByText('late.txt')).toBeNull();
    expect(screen.getByText(PICKER_EMPTY)).toBeTruthy();
    expect(screen.getByText('Internal Storage/B')).toBeTruthy();
  });

  it('in a file mode confirms only once a file of any kind is chosen; a read failure shows the red text', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const s = scripted();
    const { onSelect } = open('lyrics', s.list);
    await act(async () => s.pending.get('/s')!.resolve([entry('Shut', true), entry('song.mp3', false)]));
    const confirm = screen.getByText('Link Lyrics', { selector: 'button' }) as HTMLButtonElement;
    expect(confirm.disabled).toBe(true);
    fireEvent.click(screen.getByText('song.mp3'));
    expect(confirm.disabled).toBe(false);
    fireEvent.click(confirm);
    expect(onSelect).toHaveBeenCalledWith('/s', 'song.mp3');
    fireEvent.click(screen.getByText('Shut'));
    await act(async () => s.pending.get('/s/Shut')!.reject(new Error('denied')));
    expect(screen.getByText(PICKER_READ_ERROR)).toBeTruthy();
  });

  it('Escape cancels', async () => {
    const s = scripted();
    const { onCancel } = open('main', s.list);
    fireEvent.keyDown(document.querySelector('.folder-selection-modal')!, { key: 'Escape' });
    expect(onCancel).toHaveBeenCalled();
  });
});
