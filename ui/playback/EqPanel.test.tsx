import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { EqPanel } from './EqPanel';
import type { EqSettings } from './playbackRules';

afterEach(() => { cleanup(); vi.useRealTimers(); });

const song = { name: 'A', type: 'file' as const, path: '/m/A.ogg' };

function Harness({ onEq, onSave }: { onEq: (k: keyof EqSettings, v: number) => void; onSave: () => void }) {
  const [eq, setEq] = useState<EqSettings>({ bass: 0, mid: 0, treble: 0, transposeVolumeGain: 1.15 });
  return (
    <EqPanel nowPlayingItem={song} translations={{ save: 'Save' }} eqSettings={eq} playbackRate={1} onPlaybackRateChange={() => {}} onSave={onSave}
      onEqChange={(k, v) => { onEq(k, v); setEq((e) => ({ ...e, [k]: v })); }} />
  );
}

describe('EqPanel', () => {
  it('typing 12 in the level field stores the factor of +10 dB and shows 10; RESET sends 0 to the bands', () => {
    const onEq = vi.fn();
    render(<Harness onEq={onEq} onSave={() => {}} />);
    const field = document.querySelector('.eq-panel-input') as HTMLInputElement;
    expect(field.value).toBe('1');
    fireEvent.change(field, { target: { value: '12' } });
    expect(onEq).toHaveBeenLastCalledWith('transposeVolumeGain', 10);
    fireEvent.blur(field);
    expect(field.value).toBe('10');
    fireEvent.change(document.querySelector('input[data-band="bass"]')!, { target: { value: '-6' } });
    expect((document.querySelector('input[data-band="bass"]') as HTMLInputElement).style.backgroundSize).toBe('30% 100%');
    onEq.mockClear();
    fireEvent.click(document.querySelector('.info-panel-header .eq-reset-btn')!);
    expect(onEq.mock.calls).toEqual([['bass', 0], ['mid', 0], ['treble', 0]]);
  });

  it('a typed minus stays in the level field: "-" changes nothing, "-5" sets the factor of -5 dB', () => {
    const onEq = vi.fn();
    render(<Harness onEq={onEq} onSave={() => {}} />);
    const field = document.querySelector('.eq-panel-input') as HTMLInputElement;
    // A number field reports a lone "-" (and an emptied field) as empty.
    fireEvent.change(field, { target: { value: '' } });
    expect(field.value).toBe('');
    expect(onEq).not.toHaveBeenCalled();
    fireEvent.change(field, { target: { value: '-5' } });
    expect(onEq).toHaveBeenLastCalledWith('transposeVolumeGain', 10 ** -0.5);
    expect(field.value).toBe('-5');
    fireEvent.blur(field);
    expect(field.value).toBe('-5');
  });

  it('Save shows the check mark for 4 s', () => {
    vi.useFakeTimers();
    const onSave = vi.fn();
    render(<Harness onEq={() => {}} onSave={onSave} />);
    fireEvent.click(document.querySelector('.info-panel-save-btn')!);
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(document.querySelector('.info-panel-save-btn .bi-check-lg')).not.toBeNull();
    act(() => { vi.advanceTimersByTime(3999); });
    expect(document.querySelector('.info-panel-save-btn .bi-check-lg')).not.toBeNull();
    act(() => { vi.advanceTimersByTime(1); });
    expect(document.querySelector('.info-panel-save-btn')!.textContent).toBe('SAVE');
  });

  it('renders nothing without a song', () => {
    const { container } = render(<EqPanel nowPlayingItem={null} translations={{}} onSave={() => {}} onEqChange={() => {}}
      eqSettings={{ bass: 0, mid: 0, treble: 0, transposeVolumeGain: 1.15 }} playbackRate={1} onPlaybackRateChange={() => {}} />);
    expect(container.innerHTML).toBe('');
  });
});
