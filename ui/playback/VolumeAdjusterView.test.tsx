import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { patchTranslations, translationsFor } from '../i18n/translations';
import { VolumeAdjusterView } from './VolumeAdjusterView';
import { createAdjusterStore, type ShownAdjuster } from './volumeAdjuster';

beforeAll(() => {
  patchTranslations();
  // jsdom has no CSS.escape; the paths here need none.
  vi.stubGlobal('CSS', { escape: (text: string) => text });
});
afterEach(cleanup);

const a: LibraryNode = { name: 'a', type: 'file', path: '/m/Set/a.mp3' };
const b: LibraryNode = { name: 'b', type: 'file', path: '/m/Set/b.mp3' };

function setup(state: Partial<ShownAdjuster>) {
  const run = vi.fn();
  const shown = { ...createAdjusterStore().get(), isOpen: true, folderName: 'Set', queue: [a, b], selectedItem: a, ...state };
  const { container } = render(<VolumeAdjusterView translations={translationsFor('en', 'desktop')} state={shown} run={run}
    nowPlayingItem={null} isPlaying={false} playbackRate={1} />);
  return { run, container };
}

describe('the volume adjuster view', () => {
  it('sends every control as one action of the adjuster', () => {
    const { run, container } = setup({ analysisMode: 'song', hasAppliedAdjustments: true });
    const q = (selector: string) => container.querySelector<HTMLElement>(selector)!;
    fireEvent.click(container.querySelectorAll('.volume-adjuster-mode-btn')[0]);
    fireEvent.click(q('.adjuster-analyse'));
    fireEvent.change(q('.adjuster-target-input input, input.adjuster-target-input'), { target: { value: '80' } });
    fireEvent.click(q('.adjuster-apply'));
    fireEvent.click(q('.adjuster-save'));
    const rows = container.querySelectorAll('.volume-adjuster-list-item-btn');
    fireEvent.click(rows[1]);
    fireEvent.doubleClick(rows[1]);
    fireEvent.change(q('.adjuster-eq-panel input[data-band="bass"]'), { target: { value: '4' } });
    fireEvent.change(q('.adjuster-eq-panel .eq-speed-slider'), { target: { value: '1.1' } });
    for (const action of [
      { type: 'setMode', mode: 'list' }, { type: 'analyse' }, { type: 'setTarget', text: '80' }, { type: 'apply' }, { type: 'save' },
      { type: 'selectRow', item: b }, { type: 'playRow', item: b }, { type: 'setEq', key: 'bass', value: 4 },
      { type: 'setPlaybackRate', rate: 1.1 },
    ]) expect(run).toHaveBeenCalledWith(action);
  });

  // On a slow start the user may be in the level field before the rows take the focus.
  it.each([
    ['nothing focused', null, '.volume-adjuster-list-item-btn'],
    ['the level field focused first', '.adjuster-eq-panel .eq-panel-input', '.adjuster-eq-panel .eq-panel-input'],
  ])('in song mode the first row takes the focus, %s', (_, before, after) => {
    vi.useFakeTimers();
    try {
      const { container } = setup({ analysisMode: 'song' });
      if (before) container.querySelector<HTMLElement>(before)!.focus();
      vi.advanceTimersByTime(100);
      expect(document.activeElement).toBe(container.querySelector(after));
    } finally {
      vi.useRealTimers();
    }
  });

  it('plays a row on a double click only in song mode', () => {
    const { run, container } = setup({ analysisMode: 'list' });
    fireEvent.doubleClick(container.querySelectorAll('.volume-adjuster-list-item-btn')[1]);
    expect(run).not.toHaveBeenCalledWith({ type: 'playRow', item: b });
  });
});
