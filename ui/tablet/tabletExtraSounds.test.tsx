import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { DirEntry } from '../platform/host';
import type { ExtraSoundAction, ExtraSounds } from '../extra-sounds/extraSounds';
import { ExtraSoundsPanel } from '../extra-sounds/ExtraSoundsPanel';
import { createExtraSoundsStore } from '../extra-sounds/extraSoundsStore';
import { initialSet } from '../extra-sounds/slotRules';
import { translationsFor } from '../i18n/translations';
import { createModel } from '../model/model';
import { DESKTOP_POLICY } from '../model/policy';
import { levelTextOf } from '../playback/eqLevels';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { recordingTransport } from '../tests/recordingTransport';
import { loadPickedSounds, TabletExtraSounds } from './TabletExtraSounds';
import { TABLET_POLICY } from './tabletPolicy';

// The editor's preview players are not what these cases check.
vi.mock('../playback/audioLib', async () => (await import('../tests/silentAudioLib')).silentAudioLib);

beforeEach(() => { setHostBridge(new FakeHost()); vi.spyOn(console, 'error').mockImplementation(() => {}); });
afterEach(() => { cleanup(); setHostBridge(null); vi.restoreAllMocks(); });

// The touch model with a recording stand-in for the extra sounds.
function touchModel() {
  const actions: ExtraSoundAction[] = [];
  const store = createExtraSoundsStore();
  const extraSounds = { store, run: (a: ExtraSoundAction) => { actions.push(a); } } as unknown as ExtraSounds;
  const model = createModel(TABLET_POLICY, { stores: { transport: recordingTransport(null, {}).transport, extraSounds } });
  return { model, store, actions };
}

describe('the touch extra-sounds panel', () => {
  function panel(rules: typeof DESKTOP_POLICY.extraSoundsPanel) {
    const actions: string[] = [];
    const sounds = initialSet().map((x, k) => (k === 1 ? { ...x, name: 'horn', path: '/s/horn.wav' } : x));
    render(<ExtraSoundsPanel translations={{}} sounds={sounds} playingExtraSounds={[false, false, false, false, false]}
      showGlobalSaveSuccess={false} isSongSpecific run={(a) => actions.push(`${a.type} ${'slot' in a ? a.slot : ''}`.trim())} rules={rules} />);
    return { actions };
  }

  it.each([
    // layout, number plays, empty name (no message table), its tooltip, loaded tooltip, value at 0, mark while hovered
    ['desktop', true, 'Ek Ses 5', 'Ek Ses 5', 'horn', 'rgb(255, 255, 255)', '', 'bi-file-earmark-text', DESKTOP_POLICY],
    ['touch', false, ' 5', '', 'horn', 'rgb(142, 146, 178)', 'bold', 'bi-check2-square', TABLET_POLICY],
  ] as const)('%s', (_name, numberPlays, emptyName, emptyTip, loadedTip, zeroColour, weight, hoveredMark, policy) => {
    const { actions } = panel(policy.extraSoundsPanel);
    const box = (i: number) => document.querySelector(`.extra-sound-box[data-slot="${i}"]`)!;
    fireEvent.click(box(0).querySelector('.box-number')!);
    fireEvent.click(box(0).querySelector('.box-name')!);
    expect(actions).toEqual(numberPlays ? ['toggle 0', 'toggle 0'] : ['toggle 0']);
    expect(box(0).querySelector('.box-name')!.textContent).toBe(emptyName);
    expect(box(0).querySelector('.box-name')!.getAttribute('title')).toBe(emptyTip);
    expect(box(1).querySelector('.box-name')!.getAttribute('title')).toBe(loadedTip);
    const value = box(1).querySelector<HTMLElement>('.box-transpose-value')!;
    expect([value.style.color, value.style.fontWeight]).toEqual([zeroColour, weight]);
    const songButton = document.querySelector('.folder-select-btn.is-song-specific')!;
    fireEvent.mouseEnter(songButton);
    expect(songButton.querySelector('i')!.className).toContain(hoveredMark);
  });
});

describe('the sound editor in the touch layout', () => {
  it('keeps the 10·log10 scale of the transposed level, where the touch equaliser panel reads 20·log10', () => {
    const { model, store, actions } = touchModel();
    store.set((s) => ({ sounds: s.sounds.map((x, k) => (k === 2 ? { ...x, name: 'horn', path: '/s/horn.wav', transposeVolumeGain: 1.4 } : x)) }));
    model.stores.overlays.set({ soundEditorSlot: 2 });
    render(<TabletExtraSounds model={model} translations={translationsFor('en', 'tablet')} showPanel={false}
      onPickSound={() => {}} onPickSet={() => {}} />);
    const [, level] = [...document.querySelectorAll('.bpm-modal-step-value')].map((x) => x.textContent);
    expect(level).toBe('+1 dB');
    expect(levelTextOf(1.4, TABLET_POLICY.transposedLevelScale)).toBe('3');
    const plus = document.querySelectorAll<HTMLButtonElement>('.bpm-modal-columns .bpm-adjust-btn')[3];
    fireEvent.click(plus);
    fireEvent.click(document.querySelector('.bpm-modal-footer .save')!);
    const saved = actions.find((a) => a.type === 'saveEditor');
    expect(saved).toMatchObject({ slot: 2 });
    expect(saved?.type === 'saveEditor' && saved.values.transposeVolumeGain).toBeCloseTo(10 ** (2 / 10), 9);
  });
});

describe("the picker's answer in the extra-sound modes", () => {
  const file = (name: string): DirEntry => ({ name, isDirectory: false, isFile: true, isSymlink: false });
  const dir = (name: string): DirEntry => ({ name, isDirectory: true, isFile: false, isSymlink: false });

  it.each([
    // mode, slot, folder, file name, what is loaded
    ['extra-single', 2, '/h/Sounds', 'horn.wav', [{ type: 'loadSoundFile', slot: 2, path: '/h/Sounds/horn.wav' }]],
    ['extra-single', 0, '/', 'a.mp3', [{ type: 'loadSoundFile', slot: 0, path: '/a.mp3' }]],
    ['extra-single', null, '/h/Sounds', 'horn.wav', []],
    ['extra-set', null, '/h/Set', undefined, [{ type: 'loadSetFolder', folder: '/h/Set' }]],
    ['extra-set', null, '/h/Deep', undefined, [{ type: 'loadSetFolder', folder: '/h/Deep' }]],
  ] as const)('%s for slot %j in %s (%s)', async (mode, slot, folder, fileName, loaded) => {
    const { model, actions } = touchModel();
    const dirs: Record<string, DirEntry[]> = { '/h/Set': [file('a.WAV')], '/h/Deep': [dir('sub')], '/h/Deep/sub': [file('x.ogg')] };
    const alerts: string[] = [];
    await loadPickedSounds(model, mode, slot, folder, fileName, { readDir: async (p) => dirs[p] ?? [], alert: (b) => alerts.push(b) });
    expect(actions).toEqual(loaded);
    expect(alerts).toEqual([]);
  });

  it('a folder without a sound anywhere below it is told and loads nothing', async () => {
    const { model, actions } = touchModel();
    const alerts: string[] = [];
    await loadPickedSounds(model, 'extra-set', null, '/h/Notes', undefined,
      { readDir: async (p) => (p === '/h/Notes' ? [file('notes.txt'), dir('more')] : [file('x.txt')]), alert: (b) => alerts.push(b) });
    expect(actions).toEqual([]);
    expect(alerts).toEqual(['You can only add folders with ‘mp3, wav, flac, m4a, aac, ogg’ files as Extra Sounds.']);
  });
});
