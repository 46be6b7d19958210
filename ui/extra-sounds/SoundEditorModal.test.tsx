import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';

import type { ExtraSoundSlot } from '../core/libraryTypes';
import { patchTranslations, translationsFor } from '../i18n/translations';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import type { SoundEditorValues } from './extraSoundsModel';
import { SoundEditorModal } from './SoundEditorModal';

// The preview's players are not what these cases check.
vi.mock('../playback/audioLib', async () => (await import('../tests/silentAudioLib')).silentAudioLib);

let host: FakeHost;
beforeAll(() => patchTranslations());
// The fake host holds no sound file: the preview stays silent, as with an unreadable file.
beforeEach(() => { host = new FakeHost(); setHostBridge(host); vi.spyOn(console, 'error').mockImplementation(() => {}); });
afterEach(() => { cleanup(); setHostBridge(null); vi.restoreAllMocks(); });

function open(sound: ExtraSoundSlot) {
  const onSave = vi.fn<(v: SoundEditorValues) => void>();
  const onClose = vi.fn();
  render(<SoundEditorModal sound={sound} translations={translationsFor('en', 'desktop')} onSave={onSave} onClose={onClose} />);
  const target = document.querySelector('.bpm-modal-target') as HTMLInputElement;
  const save = () => fireEvent.click(document.querySelector('.bpm-modal-footer .save')!);
  return { onSave, onClose, target, save };
}

const base: ExtraSoundSlot = { name: 'Hit', path: '/s/hit.wav', volume: 50, loop: false };

describe('sound editor', () => {
  it('a slot without a tempo opens at 120.000 and saves 120 over 120 with its level factor kept', () => {
    const e = open({ ...base, transposeVolumeGain: 1.15 });
    expect(e.target.value).toBe('120.000');
    expect(document.querySelector('.bpm-modal-original')?.textContent).toBe('Original BPM: 120.000');
    expect([...document.querySelectorAll('.bpm-modal-step-value')].map((x) => x.textContent)).toEqual(['0', '+1 dB']);
    e.save();
    expect(e.onSave).toHaveBeenCalledWith({ originalBpm: 120, targetBpm: 120, loop: false, gain: 0, transpose: 0, transposeVolumeGain: 1.15 });
  });

  it.each<[string, string]>([['not a number', 'fast'], ['below 20', '19.5'], ['above 400', '1000']])(
    'a target %s keeps the editor open with its message', async (_name, value) => {
      const e = open(base);
      fireEvent.change(e.target, { target: { value } });
      await act(async () => { e.save(); });
      expect(e.onSave).not.toHaveBeenCalled();
      expect(host.dialogs.find((d) => d.command === 'message')?.args).toMatchObject({ message: 'Geçersiz BPM Değeri' });
    },
  );

  it('the level buttons change the saved factor; the steps hold their bounds; cancel saves nothing', () => {
    const e = open({ ...base, originalBpm: 100, targetBpm: 399.995, transposeVolumeGain: 1.15 });
    const buttons = document.querySelectorAll('.bpm-modal-stepper .bpm-adjust-btn');
    fireEvent.click(buttons[3]);
    fireEvent.click(document.querySelectorAll('.bpm-modal-input-wrapper-row .bpm-adjust-btn')[1]);
    expect(e.target.value).toBe('400.000');
    e.save();
    expect(e.onSave.mock.calls[0][0].transposeVolumeGain).toBeCloseTo(10 ** 0.2, 10);
    expect(e.onSave.mock.calls[0][0].targetBpm).toBe(400);
    cleanup();
    const c = open(base);
    fireEvent.click(document.querySelector('.bpm-modal-footer .default')!);
    expect([c.onClose.mock.calls.length, c.onSave.mock.calls.length]).toEqual([1, 0]);
  });
});
