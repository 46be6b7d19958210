import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { layoutTranslationSupplement, translationsFor } from '../../i18n/translations';
import { setHostBridge } from '../../platform/host';
import { FakeHost } from '../../tests/fakeHost';
import { INFRA_PATH_KEY, LINK_MAP_KEY, LYRICS_PATH_KEY, type LinkMap } from '../persistence/storageKeys';
import { AutoLinkSection, type AutoLinkSectionProps } from './AutoLinkSection';

const MIRROR = '/home/user/AppData/Roaming/lyrova';
// As the layout reads them once the supplement is merged in.
const en = { ...translationsFor('en', 'desktop'), ...layoutTranslationSupplement.en };
const es = { ...translationsFor('es', 'desktop'), ...layoutTranslationSupplement.es };

let host: FakeHost;

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  host.addFolder(MIRROR);
  setHostBridge(host);
});
afterEach(() => {
  cleanup();
  setHostBridge(null);
  vi.restoreAllMocks();
});

const messages = () => host.dialogs.filter((d) => d.command === 'message').map((d) => d.args.message);
const button = () => screen.getByRole('button');
const description = (c: HTMLElement) => c.querySelector('p.settings-description')!.textContent;

function props(over: Partial<AutoLinkSectionProps> = {}): AutoLinkSectionProps {
  return { translations: en, infraLyricsMap: {}, setInfraLyricsMap: vi.fn(), infraIconColor: '#09A7F3', ...over };
}

describe('AutoLinkSection', () => {
  it('shows the button, the description and the tip with its icon', () => {
    const { container } = render(<AutoLinkSection {...props()} />);
    expect(button().className).toBe('settings-btn backup');
    expect(button().textContent).toBe('MATCH');
    expect((button() as HTMLButtonElement).disabled).toBe(false);
    expect(description(container)).toBe('Scans your entire library and automatically links songs and lyrics with the same file names.');
    const tip = container.querySelector('div.help-pro-tip')!;
    expect(tip.textContent).toBe('Songs and lyrics with the same names, such as aaa.txt → aaa.mp3, are automatically matched.');
    const icon = tip.querySelector('i.bi.bi-lightbulb') as HTMLElement;
    expect(icon.style.color).toBe('rgb(9, 167, 243)');
    expect(icon.style.fontSize).toBe('1.4rem');
    expect(container.querySelector('.loading-spinner-small')).toBeNull();
  });

  it('is busy while it runs, then stores the links and shows the result', async () => {
    host.addFile('/L/Song.txt', '').addFile('/S/Song.mp3', '').addFile('/S/A/song - kopya.wav', '');
    host.delay('plugin:fs|read_dir', 10);
    const setInfraLyricsMap = vi.fn();
    const onFinished = vi.fn();
    const { container } = render(
      <AutoLinkSection {...props({ setInfraLyricsMap, onFinished, roots: { lyricsPath: '/L', infraPath: '/S' } })} />,
    );
    fireEvent.click(button());
    expect((button() as HTMLButtonElement).disabled).toBe(true);
    expect(button().firstElementChild?.className).toBe('loading-spinner-small');
    expect(button().textContent).toBe('MATCH');
    expect(description(container)).toBe('Matching songs and lyrics...');
    await waitFor(() => expect(onFinished).toHaveBeenCalledWith({ kind: 'linked', count: 2 }));
    expect((button() as HTMLButtonElement).disabled).toBe(false);
    expect(container.querySelector('.loading-spinner-small')).toBeNull();
    expect(description(container)).toContain('Scans your entire library');
    // The sub-folder is listed, and so walked, before the file beside it.
    const expected = { '/S/A/song - kopya.wav': '/L/Song.txt', '/S/Song.mp3': '/L/Song.txt' };
    expect(setInfraLyricsMap).toHaveBeenCalledWith(expected);
    expect(localStorage.getItem(LINK_MAP_KEY)).toBe(JSON.stringify(expected));
    expect(messages()).toEqual(['Auto-matching completed: 2 new links established.']);
  });

  it('shows "..." while running where the table has no progress text', async () => {
    host.addFolder('/L').addFolder('/S');
    host.delay('plugin:fs|read_dir', 10);
    const onFinished = vi.fn();
    const { container } = render(<AutoLinkSection {...props({ translations: es, onFinished, roots: { lyricsPath: '/L', infraPath: '/S' } })} />);
    fireEvent.click(button());
    expect(description(container)).toBe('...');
    await waitFor(() => expect(onFinished).toHaveBeenCalled());
  });

  it('reads the stored roots when given none, and says when one is missing', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, '/L');
    const onFinished = vi.fn();
    render(<AutoLinkSection {...props({ onFinished })} />);
    await act(async () => { fireEvent.click(button()); });
    expect(onFinished).toHaveBeenCalledWith({ kind: 'missing-root' });
    expect(messages()).toEqual(['Please select a lyrics folder first.']);
    expect((button() as HTMLButtonElement).disabled).toBe(false);

    localStorage.setItem(INFRA_PATH_KEY, '/S');
    host.addFolder('/L').addFolder('/S');
    await act(async () => { fireEvent.click(button()); });
    await waitFor(() => expect(onFinished).toHaveBeenLastCalledWith({ kind: 'no-match' }));
  });

  it('builds on the newest map it was given', async () => {
    host.addFile('/L/Song.txt', '').addFile('/S/Song.mp3', '');
    host.delay('plugin:fs|read_dir', 10);
    const setInfraLyricsMap = vi.fn();
    const onFinished = vi.fn();
    const first: LinkMap = { '/S/old.mp3': '/L/old.txt' };
    const p = props({ setInfraLyricsMap, onFinished, roots: { lyricsPath: '/L', infraPath: '/S' }, infraLyricsMap: first });
    const { rerender } = render(<AutoLinkSection {...p} />);
    fireEvent.click(button());
    rerender(<AutoLinkSection {...p} infraLyricsMap={{ ...first, '/S/new.mp3': '/L/new.txt' }} />);
    await waitFor(() => expect(onFinished).toHaveBeenCalled());
    expect(setInfraLyricsMap).toHaveBeenCalledWith({ '/S/old.mp3': '/L/old.txt', '/S/new.mp3': '/L/new.txt', '/S/Song.mp3': '/L/Song.txt' });
  });

  it('starts one run for two quick presses', async () => {
    host.addFolder('/L').addFolder('/S');
    host.delay('plugin:fs|read_dir', 10);
    const onFinished = vi.fn();
    render(<AutoLinkSection {...props({ onFinished, roots: { lyricsPath: '/L', infraPath: '/S' } })} />);
    const b = button();
    act(() => { b.click(); b.click(); });
    await waitFor(() => expect(onFinished).toHaveBeenCalledTimes(1));
    expect(host.calls.filter((c) => c.command === 'plugin:fs|read_dir')).toHaveLength(2);
  });
});
