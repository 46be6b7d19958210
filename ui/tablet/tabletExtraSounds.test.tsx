import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { DirEntry } from '../platform/host';
import type { ExtraSoundAction, ExtraSounds } from '../extra-sounds/extraSounds';
import { createExtraSoundsStore } from '../extra-sounds/extraSoundsStore';
import { translationsFor } from '../i18n/translations';
import { createModel } from '../model/model';
import { levelTextOf } from '../playback/eqLevels';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { recordingTransport } from '../tests/recordingTransport';
import { loadPickedSounds, TabletExtraSounds } from './TabletExtraSounds';
import { TABLET_POLICY } from './tabletPolicy';

// The editor's preview players are not what these cases check.
vi.mock('../playback/audioLib', () => ({
  gainToDb: (g: number) => 20 * Math.log10(g),
  isAudioLibraryRunning: () => true,
  startAudioLibrary: async () => {},
  audioClockNow: () => 0,
  createSoundPlayer: () => ({
    loaded: false, bufferDuration: 0, playbackRate: 1, setPlaybackRate() {}, setLoop() {}, setDetune() {}, setVolumeDb() {},
    startAt() {}, stop: () => false, dispose() {},
  }),
}));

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
