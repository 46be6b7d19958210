import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';

import { runReactions } from '../core/reactions';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import { translationsFor } from '../i18n/translations';
import { createModel } from '../model/model';
import { DESKTOP_POLICY, type LayoutPolicy } from '../model/policy';
import { modelReactions } from '../model/reactions';
import type { EqValues } from '../playback/playbackRules';
import { createTransport } from '../playback/transport';
import { VolumeAdjusterView } from '../playback/VolumeAdjusterView';
import { createAdjusterStore, type ShownAdjuster, type AdjusterViewAction } from '../playback/volumeAdjuster';
import { setHostBridge } from '../platform/host';
import { fakeAudio, FakeMedia } from '../tests/fakeDecks';
import { FakeHost } from '../tests/fakeHost';
import { TABLET_POLICY } from './tabletPolicy';

const flush = async () => { for (let i = 0; i < 20; i++) await Promise.resolve(); };

afterEach(cleanup);
// jsdom has no CSS.escape; these paths need none.
if (!globalThis.CSS?.escape) (globalThis as { CSS?: unknown }).CSS = { escape: (v: string) => v };

const a: LibraryNode = { name: 'a', type: 'file', path: '/m/F/a.mp3' };
const b: LibraryNode = { name: 'b', type: 'file', path: '/m/F/b.mp3' };

function show(state: Partial<ShownAdjuster>) {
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

describe("the adjuster's row equaliser while that row plays", () => {
  const song: LibraryNode = { name: 'a', type: 'file', path: '/m/Set/a.ogg' };

  async function playingInAdjuster(policy: Readonly<LayoutPolicy>) {
    setHostBridge(new FakeHost());
    const infos: Record<string, FileInfo> = { [song.path]: { bass: 3, transposeVolumeGain: 1 } };
    const filters: [EqValues, number | undefined][] = [];
    const fake = fakeAudio();
    const transport = createTransport({
      audio: fake.audio, readFile: async () => new Uint8Array([1]), mimeTypeFor: () => 'audio/ogg',
      objectUrl: { create: () => 'blob:1', revoke: () => {} }, fileInfo: (path) => infos[path],
      setPageFilterGains: (gains, tc) => { filters.push([gains, tc]); }, eqCopy: policy.eqCopy, transposeRange: policy.transposeRange,
    });
    const deck = new FakeMedia();
    transport.attachDeck(0, deck);
    transport.attachDeck(1, new FakeMedia());
    const model = createModel(policy, { stores: { transport } });
    model.stores.fileInfos.set(infos);
    const { library, search, lyrics, settings, overlays, fileInfos, adjuster } = model.stores;
    const stop = runReactions(modelReactions(model, model.dom), [library, search, lyrics, settings, overlays, fileInfos, adjuster, transport]);
    transport.load(song);
    await flush();
    deck.duration = 30;
    deck.emit('loadedmetadata');
    model.dispatch({ type: 'openVolumeAdjuster', folderName: 'Set', queue: [song] });
    await flush();
    return { model, transport, filters, fake, stop };
  }

  it.each([
    // layout, bass heard for a cut of -4, time constant, transposed player's filters follow
    ['desktop', -8, 0.05, false, DESKTOP_POLICY],
    ['touch', -4, 0.1, true, TABLET_POLICY],
  ] as const)('%s: a cut of -4 is heard as %j at %j s; the panel keeps the song\'s values', async (_name, heard, tc, playerFilters, policy) => {
    const { model, transport, filters, fake, stop } = await playingInAdjuster(policy);
    try {
      model.dispatch({ type: 'volumeAdjuster', action: { type: 'setEq', key: 'bass', value: -4 } });
      await flush();
      expect(filters.at(-1)).toEqual([{ bass: heard, mid: 0, treble: 0 }, tc]);
      expect(transport.get().eqSettings).toMatchObject({ bass: 3, transposeVolumeGain: 1 });

      // Transposed: the player's level follows the row's level; its filters only on touch.
      const playerGains: EqValues[] = [];
      transport.transpose(1);
      const player = fake.players.at(-1)!;
      player.setFilterGains = (g) => { playerGains.push(g); };
      player.load();
      await flush();
      model.dispatch({ type: 'volumeAdjuster', action: { type: 'setEq', key: 'transposeVolumeGain', value: 2 } });
      await flush();
      expect(player.volumeDb).toBeCloseTo(20 * Math.log10(2), 6);
      expect(playerGains.some((g) => g.bass === heard)).toBe(playerFilters);
      expect(transport.get().eqSettings).toMatchObject({ bass: 3, transposeVolumeGain: 1 });
    } finally {
      stop();
      setHostBridge(null);
    }
  });
});
