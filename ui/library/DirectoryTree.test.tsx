import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { DirectoryTree, type DirectoryTreeProps } from './DirectoryTree';
import { headerRowFor } from './libraryLists';
import { A, A1, a, b, B, file, folder, lyricsTree, Rock, song1, song2, top } from './libraryListsFixtures';
import { rowSegments, WINDOW_FIRST_ROWS, type VisibleRows } from './rowWindow';
import { findListRow, focusListRow, scheduleListFocus, scrollListRowIntoView } from './navigationFocus';

let scrolled: { path: string | null; options: unknown }[];

beforeEach(() => {
  scrolled = [];
  // jsdom has no scrollIntoView; record which row asked for it.
  Element.prototype.scrollIntoView = function (this: Element, options?: boolean | ScrollIntoViewOptions) {
    scrolled.push({ path: this.closest('li')?.getAttribute('data-path') ?? null, options });
  };
});

afterEach(() => {
  cleanup();
  delete (Element.prototype as Partial<Element>).scrollIntoView;
});

function props(over: Partial<DirectoryTreeProps> = {}): DirectoryTreeProps {
  return {
    directories: lyricsTree, onItemSelect: vi.fn(), selectedItem: null, mode: 'lyrics', openFolders: {}, toggleFolder: vi.fn(),
    isFlatList: false, listTitle: null, translations: {}, infraLyricsMap: {}, isPlaying: false, nowPlayingItem: null, autoPlay: false,
    listRowHeight: 38, listFontSize: 16, listIconSize: 18, ...over,
  };
}

const rowPaths = (root: ParentNode) => Array.from(root.querySelectorAll('li.tree-li')).map((li) => li.getAttribute('data-path'));
const row = (path: string) => findListRow(document, path)!;

describe('DirectoryTree as a tree', () => {
  it('draws closed folders and files at the top level, each row with its data-path', () => {
    const { container } = render(<DirectoryTree {...props()} />);
    expect(container.firstElementChild?.className).toBe('tree-ul');
    expect(rowPaths(container)).toEqual(['/L/A', '/L/B', '/L/top.txt']);
    expect(row('/L/A').querySelector(':scope > .folder-span')?.textContent).toBe(' A');
    expect(row('/L/A').querySelector('.folder-span > i')?.className).toBe('bi bi-folder');
    expect(row('/L/top.txt').querySelector('.file-button .file-button-main-content .file-name')?.textContent).toBe('top');
  });

  it('nests the children of open folders in their own list', () => {
    const { container } = render(<DirectoryTree {...props({ openFolders: { '/L/A': true, '/L/A/A1': false } })} />);
    expect(rowPaths(container)).toEqual(['/L/A', '/L/A/A1', '/L/A/a.txt', '/L/A/b.txt', '/L/B', '/L/top.txt']);
    expect(row('/L/A').querySelector(':scope > ul.tree-ul')).not.toBeNull();
    expect(row('/L/A').querySelector('.folder-span > i')?.className).toBe('bi bi-folder-fill');
    expect(row('/L/A/A1').querySelector('ul')).toBeNull();
  });

  it('a file click selects with no options', () => {
    const p = props({ openFolders: { '/L/A': true } });
    render(<DirectoryTree {...p} />);
    fireEvent.click(row('/L/A/b.txt').querySelector('button')!);
    expect(p.onItemSelect).toHaveBeenCalledTimes(1);
    expect(p.onItemSelect).toHaveBeenCalledWith(b);
    expect(p.toggleFolder).not.toHaveBeenCalled();
  });

  it('a folder click selects the folder and then opens or closes it', () => {
    const calls: string[] = [];
    render(<DirectoryTree {...props({
      onItemSelect: (item) => calls.push(`select ${item?.path}`),
      toggleFolder: (path) => calls.push(`toggle ${path}`),
    })} />);
    fireEvent.click(row('/L/B').querySelector('.folder-span')!);
    expect(calls).toEqual(['select /L/B', 'toggle /L/B']);
  });

  it('calls the newest handlers after a re-render', () => {
    const first = vi.fn();
    const second = vi.fn();
    const { rerender } = render(<DirectoryTree {...props({ onItemSelect: first })} />);
    rerender(<DirectoryTree {...props({ onItemSelect: second })} />);
    fireEvent.click(row('/L/top.txt').querySelector('button')!);
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledWith(top);
  });

  it('marks the selected folder or file', () => {
    const { rerender } = render(<DirectoryTree {...props({ selectedItem: B })} />);
    expect(row('/L/B').querySelector('.folder-span')?.className).toBe('folder-span selected');
    expect(row('/L/A').querySelector('.folder-span')?.className).toBe('folder-span');
    rerender(<DirectoryTree {...props({ selectedItem: { ...a }, openFolders: { '/L/A': true } })} />);
    expect(row('/L/A/a.txt').querySelector('button')?.className).toBe('file-button selected');
    expect(row('/L/B').querySelector('.folder-span')?.className).toBe('folder-span');
    expect(document.querySelectorAll('.selected')).toHaveLength(1);
  });

  it('keeps folder labels out of the Tab order', () => {
    render(<DirectoryTree {...props()} />);
    expect(row('/L/A').querySelector('.folder-span')?.getAttribute('tabindex')).toBe('-1');
  });

  it('shows the lyrics icon sized by the setting, and the note for songs', () => {
    render(<DirectoryTree {...props({ directories: [top, ...Rock.children!], listIconSize: 20 })} />);
    const icon = row('/L/top.txt').querySelector('i.bi-file-earmark-text') as HTMLElement;
    expect(icon.style.fontSize).toBe('20px');
    expect(icon.style.width).toBe('20px');
    expect(icon.style.color).toBe('var(--lyrics-icon-color)');
    const note = row(song1.path).querySelector('svg')!;
    expect(note.getAttribute('width')).toBe('18');
    expect(note.querySelector('path')?.getAttribute('fill')).toBe('var(--infra-icon-color)');
  });

  it('colours the icons of a selected row with its text colour', () => {
    const { rerender } = render(<DirectoryTree {...props({ directories: [top, song1], selectedItem: top })} />);
    expect((row('/L/top.txt').querySelector('i') as HTMLElement).style.color).toBe('inherit');
    rerender(<DirectoryTree {...props({ directories: [top, song1], selectedItem: song1 })} />);
    expect(row(song1.path).querySelector('path')?.getAttribute('fill')).toBe('#FFFFFF');
  });

  it('marks linked songs with " (T)"', () => {
    render(<DirectoryTree {...props({ directories: [song1, song2], infraLyricsMap: { [song1.path]: '/L/A/a.txt' } })} />);
    expect(row(song1.path).querySelector('.file-button-main-content')?.textContent).toBe('one (T)');
    expect(row(song2.path).querySelector('.file-button-main-content')?.textContent).toBe('two');
  });

  it.each<[string, LibraryNode | null, boolean, LibraryNode | null, string | null]>([
    ['a selected song shows play', song1, false, null, 'list-status-icon bi bi-play-circle'],
    ['the selected song playing shows pause', song1, true, song1, 'list-status-icon bi bi-pause-circle'],
    ['the selected song while another plays', song1, true, song2, 'list-status-icon bi bi-play-circle'],
    ['a paused song shows play', song1, false, song1, 'list-status-icon bi bi-play-circle'],
    ['a playing song that is not selected shows none', song2, true, song1, null],
    ['a selected lyrics file shows none', top, false, null, null],
  ])('%s', (_name, selectedItem, isPlaying, nowPlayingItem, expected) => {
    render(<DirectoryTree {...props({ directories: [top, song1, song2], selectedItem, isPlaying, nowPlayingItem, listRowHeight: 40 })} />);
    const icon = row(song1.path).querySelector('.list-status-icon') as HTMLElement | null;
    expect(icon?.className ?? null).toBe(expected);
    if (icon) {
      expect(icon.style.fontSize).toBe('32px');
      expect(icon.style.left).toBe('-2px');
    }
  });
});

describe('DirectoryTree as a flat list', () => {
  const title = { heading: '3. Arama', detail: 'o ..' };

  it('draws the title and the rows in the scrolling block', () => {
    const { container } = render(<DirectoryTree {...props({ isFlatList: true, listTitle: title, directories: [a, song1],
      infraLyricsMap: { [song1.path]: a.path }, selectedItem: song1 })} />);
    const wrapper = container.firstElementChild!;
    expect(wrapper.className).toBe('search-results-wrapper');
    expect(Array.from(wrapper.children).map((el) => el.className)).toEqual(['search-results-header', 'search-results-list']);
    expect(wrapper.querySelector('.search-results-header')?.textContent).toBe('3. Aramao ..');
    expect(rowPaths(wrapper.querySelector('.search-results-list')!)).toEqual([a.path, song1.path]);
    expect(row(song1.path).textContent).toBe('one (T)');
    expect((row(song1.path).querySelector('.list-status-icon') as HTMLElement).style.left).toBe('3px');
  });

  it('holds the smart header row apart, disabled and inert', () => {
    const onItemSelect = vi.fn();
    const header = headerRowFor(A);
    const { container } = render(<DirectoryTree {...props({ isFlatList: true, directories: [header, a, b], onItemSelect, selectedItem: header })} />);
    const wrapper = container.firstElementChild!;
    expect(Array.from(wrapper.children).map((el) => el.className)).toEqual(['tree-ul', 'search-results-list']);
    const headerRow = row('header_/L/A');
    expect(headerRow.className).toContain('smart-list-header');
    expect(wrapper.children[0].contains(headerRow)).toBe(true);
    const button = headerRow.querySelector('button')!;
    expect(button.disabled).toBe(true);
    expect(button.className).toBe('file-button');
    expect(headerRow.querySelector('i')?.className).toBe('bi bi-folder-fill');
    fireEvent.click(button);
    expect(onItemSelect).not.toHaveBeenCalled();
    expect(rowPaths(wrapper.children[1])).toEqual([a.path, b.path]);
    fireEvent.click(row(b.path).querySelector('button')!);
    expect(onItemSelect).toHaveBeenCalledWith(b);
  });

  it('draws an empty list without title', () => {
    const { container } = render(<DirectoryTree {...props({ isFlatList: true, directories: [] })} />);
    expect(container.querySelectorAll('li')).toHaveLength(0);
    expect(container.querySelector('.search-results-header')).toBeNull();
  });
});

describe('keeping the selected row in view', () => {
  it('scrolls the selected row with the least movement, on mount and on every change', () => {
    const { rerender } = render(<DirectoryTree {...props({ selectedItem: B })} />);
    expect(scrolled).toEqual([{ path: '/L/B', options: { block: 'nearest', inline: 'nearest', behavior: 'instant' } }]);
    rerender(<DirectoryTree {...props({ selectedItem: { ...B } })} />);
    expect(scrolled).toHaveLength(1);
    rerender(<DirectoryTree {...props({ selectedItem: b, openFolders: { '/L/A': true } })} />);
    expect(scrolled.map((s) => s.path)).toEqual(['/L/B', '/L/A/b.txt']);
    rerender(<DirectoryTree {...props({ selectedItem: null })} />);
    expect(scrolled).toHaveLength(2);
  });

  it('scrolls a folder by its label, not its open list', () => {
    render(<DirectoryTree {...props({ selectedItem: A, openFolders: { '/L/A': true } })} />);
    expect(scrolled).toHaveLength(1);
    scrollListRowIntoView(document, '/L/A', 'center');
    expect(scrolled[1]).toEqual({ path: '/L/A', options: { block: 'center', inline: 'nearest', behavior: 'instant' } });
    expect(scrollListRowIntoView(document, '/L/none')).toBe(false);
  });
});

describe('focus helpers', () => {
  it('finds rows by data-path, also with quotes and backslashes', () => {
    const odd = { name: 'odd', type: 'file' as const, path: '/L/say "hi" \\ there.txt' };
    render(<DirectoryTree {...props({ directories: [odd, A] })} />);
    expect(findListRow(document, odd.path)?.getAttribute('data-path')).toBe(odd.path);
    expect(findListRow(document, '/L/A/A1')).toBeNull();
  });

  it('focuses a file button or a folder label', () => {
    render(<DirectoryTree {...props({ openFolders: { '/L/A': true } })} />);
    expect(focusListRow(document, '/L/A/a.txt')).toBe(true);
    expect(document.activeElement).toBe(row('/L/A/a.txt').querySelector('button'));
    expect(focusListRow(document, A1.path)).toBe(true);
    expect(document.activeElement).toBe(row(A1.path).querySelector('.folder-span'));
    expect(focusListRow(document, '/L/none')).toBe(false);
  });

  it('tries five times, and falls back to the main panel when the row is missing', () => {
    vi.useFakeTimers();
    try {
      const { container } = render(
        <div>
          <DirectoryTree {...props()} />
          <main className="main-panel" tabIndex={-1} />
        </div>,
      );
      const main = container.querySelector('main')!;
      const focusSpy = vi.spyOn(main, 'focus');
      const cancel = scheduleListFocus({ container: () => container, targetPath: '/L/B', mainPanel: () => main });
      act(() => { vi.advanceTimersByTime(49); });
      expect(document.activeElement).toBe(document.body);
      act(() => { vi.advanceTimersByTime(1); });
      expect(document.activeElement).toBe(row('/L/B').querySelector('.folder-span'));
      cancel();
      scheduleListFocus({ container: () => container, targetPath: '/L/gone', mainPanel: () => main });
      act(() => { vi.advanceTimersByTime(1000); });
      expect(focusSpy).toHaveBeenCalledTimes(5);
      expect(document.activeElement).toBe(main);
      scheduleListFocus({ container: () => container, targetPath: null, mainPanel: () => main });
      act(() => { vi.advanceTimersByTime(50); });
      expect(focusSpy).toHaveBeenCalledTimes(6);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('long lists', () => {
  const many = (n: number, dir = '/L/Big') => Array.from({ length: n }, (_, i) => file(`${dir}/Song ${i}.txt`));
  const drawn = (root: ParentNode) => rowPaths(root).filter((p) => p !== null) as string[];
  const spacerRows = (root: ParentNode, pitch: number) =>
    Array.from(root.querySelectorAll<HTMLElement>('li.tree-spacer')).reduce((n, li) => n + parseFloat(li.style.height) / pitch, 0);

  it.each<[string, number, VisibleRows, number[], boolean, [boolean, number, number][]]>([
    ['short lists whole', 100, { start: 0, end: 0 }, [], true, [[true, 0, 100]]],
    ['a window at the top', 1000, { start: 0, end: 20 }, [], true, [[true, 0, WINDOW_FIRST_ROWS], [false, WINDOW_FIRST_ROWS, 1000]]],
    ['a window in the middle', 1000, { start: 500, end: 520 }, [], true, [[false, 0, 460], [true, 460, 560], [false, 560, 1000]]],
    ['a pinned row far away', 1000, { start: 0, end: 20 }, [900], true, [[true, 0, 80], [false, 80, 900], [true, 900, 901], [false, 901, 1000]]],
    ['a pinned row inside the window', 1000, { start: 0, end: 20 }, [5], true, [[true, 0, 80], [false, 80, 1000]]],
    ['the end of the list', 1000, { start: 980, end: 1000 }, [], true, [[false, 0, 940], [true, 940, 1000]]],
    ['open folders: from the top down', 1000, { start: 500, end: 520 }, [], false, [[true, 0, 560], [false, 560, 1000]]],
    ['open folders: down to a pinned row', 1000, { start: 0, end: 20 }, [800, 300], false, [[true, 0, 801], [false, 801, 1000]]],
  ])('%s', (_name, count, visible, pinned, uniform, expected) => {
    expect(rowSegments(count, visible, pinned, uniform).map((s) => [s.rows, s.start, s.end])).toEqual(expected);
  });

  it('draws a flat list of thousands in part, with spacers for the rest and the selected row wherever it is', () => {
    const rows = many(5000);
    const { container } = render(<DirectoryTree {...props({ isFlatList: true, directories: rows, selectedItem: rows[4321] })} />);
    const paths = drawn(container);
    expect(paths.length).toBeLessThan(200);
    expect(paths.slice(0, 3)).toEqual(rows.slice(0, 3).map((r) => r.path));
    expect(findListRow(container, rows[4321].path)?.querySelector('.file-button.selected')).not.toBeNull();
    expect(paths.length + spacerRows(container, 39)).toBe(5000);
    // In list order, each once.
    const order = paths.map((p) => Number(/Song (\d+)/.exec(p)![1]));
    expect([...order].sort((x, y) => x - y)).toEqual(order);
  });

  it('moves the window with the scroll position and keeps a row that is asked for', () => {
    const rows = many(3000);
    const { container } = render(<DirectoryTree {...props({ isFlatList: true, directories: rows })} />);
    const scroller = container.querySelector<HTMLElement>('.search-results-list')!;
    Object.defineProperty(scroller, 'clientHeight', { configurable: true, value: 390 });
    Object.defineProperty(scroller, 'scrollTop', { configurable: true, writable: true, value: 39 * 2000 });
    // As a browser lays it out: the list moves up by what its container has scrolled.
    const list = scroller.querySelector('ul')!;
    list.getBoundingClientRect = () => ({ top: -scroller.scrollTop } as DOMRect);
    act(() => { scroller.dispatchEvent(new Event('scroll')); });
    const paths = drawn(container);
    expect(paths).toContain(rows[2005].path);
    expect(paths).not.toContain(rows[0].path);
    expect(paths.length + spacerRows(container, 39)).toBe(3000);
    // A focus attempt on a row not drawn asks for it; the next attempt finds it.
    let first = true;
    act(() => { first = focusListRow(container, rows[10].path); });
    expect(first).toBe(false);
    expect(focusListRow(container, rows[10].path)).toBe(true);
    expect(document.activeElement).toBe(row(rows[10].path).querySelector('button'));
  });

  it('takes the row pitch from two drawn rows: once for a uniform list, again for a new row height', () => {
    const rows = many(1000);
    // As a browser lays the rows out: each row 41 px below the last (38 + 3), and every read counted.
    let reads = 0;
    const offsetTop = vi.spyOn(HTMLElement.prototype, 'offsetTop', 'get').mockImplementation(function (this: HTMLElement) {
      reads++;
      const index = Array.from(this.parentElement?.children ?? []).indexOf(this);
      return index * 41;
    });
    const flat = (over: Partial<DirectoryTreeProps>) => <DirectoryTree {...props({ isFlatList: true, directories: rows, ...over })} />;
    const { container, rerender } = render(flat({ selectedItem: rows[1] }));
    // The spacers stand for the rows not drawn at the measured pitch.
    rerender(flat({ selectedItem: rows[2] }));
    expect(drawn(container).length + spacerRows(container, 41)).toBe(1000);
    const afterTwo = reads;
    for (let i = 3; i < 8; i++) rerender(flat({ selectedItem: rows[i] }));
    expect(reads).toBe(afterTwo);
    rerender(flat({ selectedItem: rows[8], listRowHeight: 30 }));
    expect(reads).toBeGreaterThan(afterTwo);
    offsetTop.mockRestore();
  });

  it('windows the open folder of a tree and draws the selected child and its ancestors', () => {
    const children = many(2000, '/L/A');
    const tree = [folder('/L/A', children), B, top];
    const { container } = render(<DirectoryTree {...props({ directories: tree, openFolders: { '/L/A': true }, selectedItem: children[1999] })} />);
    const paths = drawn(container);
    expect(paths.length).toBeLessThan(200);
    expect(paths.slice(0, 2)).toEqual(['/L/A', children[0].path]);
    expect(paths).toContain(children[1999].path);
    expect(paths.slice(-2)).toEqual(['/L/B', '/L/top.txt']);
    expect(scrolled.at(-1)?.path).toBe(children[1999].path);
  });
});
