// Typing in the search box renders the box alone: the layout renders again only when the
// search is committed. Counted through a panel the layout renders on each of its renders.
import { act, cleanup, fireEvent, render, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { SHOW_HELP_ON_STARTUP_KEY } from '../help/helpRules';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { DesktopApp } from './DesktopApp';

const layoutRenders = vi.hoisted(() => ({ count: 0 }));
vi.mock('../lyrics/LyricsPanel', async (load) => {
  const real = await load<typeof import('../lyrics/LyricsPanel')>();
  return {
    ...real,
    LyricsPanel: (p: Parameters<typeof real.LyricsPanel>[0]) => { layoutRenders.count++; return real.LyricsPanel(p); },
  };
});

const ROOT = '/home/user/Lyrics';
const SET = `${ROOT}/Set`;

beforeEach(() => {
  const host = new FakeHost();
  for (const name of ['Alpha', 'Beta', 'Gamma']) host.addFile(`${SET}/${name}.txt`, `${name} words`);
  setHostBridge(host);
  localStorage.setItem('lyricsPath', ROOT);
  localStorage.setItem(SHOW_HELP_ON_STARTUP_KEY, 'false');
  // jsdom has no Web Audio, so the equaliser says it can't attach the decks.
  const warn = console.warn;
  vi.spyOn(console, 'warn').mockImplementation((...args) => {
    if (!String(args[0]).startsWith('Could not connect a deck to the equaliser')) warn(...args);
  });
});
afterEach(() => { cleanup(); setHostBridge(null); localStorage.clear(); vi.restoreAllMocks(); });

const listed = (container: HTMLElement) =>
  [...container.querySelectorAll('.directory-tree-container [data-path]')].map((row) => row.getAttribute('data-path'));

describe('the desktop search box', () => {
  it('renders only itself on a keystroke; Enter commits and the layout shows the result', async () => {
    const { container } = render(<DesktopApp />);
    await waitFor(() => expect(listed(container)).toEqual([SET]));
    const box = container.querySelector('.header-search-container')!;
    const input = box.querySelector('input')!;
    fireEvent.click(box);
    await waitFor(() => expect(document.activeElement).toBe(input));
    expect(box.classList.contains('visible')).toBe(true);
    const listWhileOpen = listed(container);

    // Each change is rendered inside its own act, so only renders the keystroke caused are counted.
    const rendersPerKeystroke = ['b', 'be', 'bet'].map((typed) => {
      layoutRenders.count = 0;
      fireEvent.change(input, { target: { value: typed } });
      expect(input.value).toBe(typed);
      return layoutRenders.count;
    });
    expect(rendersPerKeystroke).toEqual([0, 0, 0]);
    expect(listed(container)).toEqual(listWhileOpen);

    layoutRenders.count = 0;
    await act(async () => { fireEvent.keyDown(input, { key: 'Enter', code: 'Enter' }); });
    expect(layoutRenders.count).toBeGreaterThan(0);
    await waitFor(() => expect(listed(container)).toEqual([`${SET}/Beta.txt`]));
    expect(box.classList.contains('visible')).toBe(false);
    expect(input.value).toBe('bet');
    expect(document.activeElement).not.toBe(input);
    // While the search is in force the mode buttons do nothing.
    const [lyricsButton, infraButton] = container.querySelectorAll('.header-mode-btn');
    fireEvent.click(infraButton);
    expect(lyricsButton.classList.contains('active')).toBe(true);
    expect(listed(container)).toEqual([`${SET}/Beta.txt`]);
  });

  it('choosing a criterion in the filter panel renders the panel, not the layout', async () => {
    const { container } = render(<DesktopApp />);
    await waitFor(() => expect(listed(container)).toEqual([SET]));
    fireEvent.click(container.querySelector('.header-action-btn')!);
    const keyField = await waitFor(() => {
      const field = container.querySelector<HTMLElement>('#filter-panel-ton');
      expect(field).not.toBeNull();
      return field!;
    });
    const shown = () => keyField.textContent;
    const before = shown();
    layoutRenders.count = 0;
    for (const key of ['Enter', 'ArrowDown', 'Enter']) fireEvent.keyDown(keyField, { key, code: key });
    expect(shown()).not.toBe(before);
    expect(layoutRenders.count).toBe(0);
  });
});
