import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { translationsFor } from '../i18n/translations';
import { VolumeAdjusterView } from '../playback/VolumeAdjusterView';
import { createAdjusterStore, type AdjusterState, type AdjusterViewAction } from '../playback/volumeAdjuster';

afterEach(cleanup);
// jsdom has no CSS.escape; these paths need none.
if (!globalThis.CSS?.escape) (globalThis as { CSS?: unknown }).CSS = { escape: (v: string) => v };

const a: LibraryNode = { name: 'a', type: 'file', path: '/m/F/a.mp3' };
const b: LibraryNode = { name: 'b', type: 'file', path: '/m/F/b.mp3' };

function show(state: Partial<AdjusterState>) {
  const actions: AdjusterViewAction[] = [];
  const s = { ...createAdjusterStore().get(), isOpen: true, folderName: 'F', queue: [a, b], selectedItem: a, ...state };
  render(<VolumeAdjusterView variant="tablet" translations={translationsFor('en', 'tablet')} state={s}
    run={(action) => actions.push(action)} nowPlayingItem={null} isPlaying={false} playbackRate={1} />);
  return { actions };
}

const rowText = (path: string) => document.querySelector(`[data-item-path="${path}"] .volume-adjuster-db-info`)!.textContent;
const button = (cls: string) => document.querySelector(`.${cls}`) as HTMLButtonElement;

describe('the touch adjuster view', () => {
  it('shows whole levels as "Orj : N dB" and "Yeni : N dB", and "--" for a silent song', () => {
    show({ results: { [a.path]: { status: 'done', originalDb: -15.05, newDb: -15, gain: 1 }, [b.path]: { status: 'done' } } });
    expect(rowText(a.path)).toBe('Orj : 85 dBYeni : 85 dB');
    expect(document.querySelector(`[data-item-path="${a.path}"] .bi-arrow-right`)).not.toBeNull();
    expect(rowText(b.path)).toBe('--');
  });

  it('steps the target with − and +', () => {
    const { actions } = show({});
    const [minus, plus] = [...document.querySelectorAll('.db-step-btn')] as HTMLButtonElement[];
    fireEvent.click(minus);
    fireEvent.click(plus);
    expect(actions).toEqual([{ type: 'stepTarget', step: -1 }, { type: 'stepTarget', step: 1 }]);
    expect((document.querySelector('.adjuster-target-input') as HTMLInputElement).type).toBe('number');
  });

  it('SAVE waits for APPLY in list mode; in song mode it saves the row and a tap plays it', () => {
    show({});
    expect(button('adjuster-save').disabled).toBe(true);
    cleanup();
    const song = show({ analysisMode: 'song' });
    expect(button('adjuster-save').disabled).toBe(false);
    fireEvent.click(button('adjuster-save'));
    fireEvent.click(document.querySelector(`[data-item-path="${b.path}"] button`)!);
    expect(song.actions).toEqual([{ type: 'saveEq' }, { type: 'selectRow', item: b }, { type: 'playRow', item: b }]);
  });
});
