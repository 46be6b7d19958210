import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';

import type { ExtraSoundSlot } from '../core/libraryTypes';
import { patchTranslations, translationsFor } from '../i18n/translations';
import { ExtraSoundsPanel, type ExtraSoundsPanelProps } from './ExtraSoundsPanel';
import { initialSet } from './slotRules';

beforeAll(() => patchTranslations());
afterEach(cleanup);

const loaded: ExtraSoundSlot = { name: 'Horn', path: '/s/horn.wav', volume: 70, loop: true, originalBpm: 120, targetBpm: 127.6, transpose: -2 };

function setup(patch: Partial<ExtraSoundsPanelProps> = {}) {
  const props: ExtraSoundsPanelProps = {
    translations: translationsFor('en', 'desktop'), sounds: initialSet().map((s, i) => (i === 1 ? loaded : s)),
    run: vi.fn(), showGlobalSaveSuccess: false, isSongSpecific: false, playingExtraSounds: [false, true, false, false, false], ...patch,
  };
  render(<ExtraSoundsPanel {...props} />);
  return props;
}

const box = (i: number) => document.querySelector(`.extra-sound-box[data-slot="${i}"]`) as HTMLElement;

describe('extra-sounds panel', () => {
  it('names empty slots Extra Sound 5 to 9 and shows a loaded slot with its controls', () => {
    setup();
    expect([...document.querySelectorAll('.box-number')].map((e) => e.textContent)).toEqual(['5.', '6.', '7.', '8.', '9.']);
    expect([...document.querySelectorAll('.box-name')].map((e) => e.textContent))
      .toEqual(['Extra Sound 5', 'Horn', 'Extra Sound 7', 'Extra Sound 8', 'Extra Sound 9']);
    expect(box(0).querySelector('.extra-sound-box-middle')).toBeNull();
    expect(box(1).querySelector('.box-bpm-btn')?.textContent).toBe(':128');
    expect(box(1).querySelector('.box-transpose-value')?.textContent).toBe('-2');
    expect((box(1).querySelector('.box-name') as HTMLElement).style.color).toBe('rgb(0, 255, 102)');
    expect(box(1).querySelector('.time-display')?.textContent).toBe('70%');
  });

  it('sends each control with its slot', () => {
    const p = setup();
    fireEvent.click(box(1).querySelector('.box-name')!);
    fireEvent.click(box(3).querySelector('.box-add-btn')!);
    fireEvent.click(box(1).querySelectorAll('.box-transpose-btn')[1]);
    fireEvent.click(box(1).querySelector('.box-bpm-btn')!);
    fireEvent.click(box(1).querySelector('.box-clear-btn')!);
    fireEvent.click(box(1).querySelector('input[type="checkbox"]')!);
    fireEvent.change(box(4).querySelector('input[type="range"]')!, { target: { value: '20' } });
    for (const action of [
      { type: 'toggle', slot: 1 }, { type: 'loadSound', slot: 3 }, { type: 'transpose', slot: 1, delta: 1 },
      { type: 'openEditor', slot: 1 }, { type: 'clear', slot: 1 }, { type: 'setLoop', slot: 1, loop: false },
      { type: 'setVolume', slot: 4, volume: 20 },
    ]) expect(p.run).toHaveBeenCalledWith(action);
  });

  it('shows a slot whose file cannot be read as empty, and the save marks', () => {
    setup({ unreadable: [null, '/s/horn.wav', null, null, null], isSongSpecific: true, showGlobalSaveSuccess: true });
    expect(box(1).querySelector('.box-name')?.textContent).toBe('Extra Sound 6');
    expect(box(1).querySelector('.extra-sound-box-middle')).toBeNull();
    expect(document.querySelector('.is-song-specific .bi-check2-square')).not.toBeNull();
    expect(document.querySelector('.global-save-mark')).not.toBeNull();
    fireEvent.mouseEnter(screen.getByTitle('Save to this song/lyrics file only'));
    expect(document.querySelector('.is-song-specific .bi-file-earmark-text')).not.toBeNull();
  });
});
