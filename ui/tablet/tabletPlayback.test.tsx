import { cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { createModel } from '../model/model';
import { DESKTOP_POLICY, type LayoutPolicy } from '../model/policy';
import { PlayerBar, type PlayerBarProps } from '../playback/PlayerBar';
import type { TransportState } from '../playback/transport';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { playerBarHasContent } from './TabletPlayback';
import { TABLET_POLICY } from './tabletPolicy';
import { recordingTransport } from '../tests/recordingTransport';

const song: LibraryNode = { name: 'a', type: 'file', path: '/m/Set/a.mp3' };
const other: LibraryNode = { name: 'b', type: 'file', path: '/m/Set/b.mp3' };
const set: LibraryNode = { name: 'Set', type: 'folder', path: '/m/Set', children: [song, other] };


function setUp(policy: Readonly<LayoutPolicy>, state: Partial<TransportState> = {}) {
  const { transport, calls } = recordingTransport(song, state);
  const model = createModel(policy, { stores: { transport } });
  model.stores.library.set({ mode: 'infra', infraTree: [set], selectedPath: song.path });
  return { model, calls };
}

beforeEach(() => setHostBridge(new FakeHost()));
afterEach(() => { cleanup(); setHostBridge(null); vi.useRealTimers(); vi.restoreAllMocks(); });

describe('the touch player bar', () => {
  const bar = (policy: Readonly<LayoutPolicy>, p: Partial<PlayerBarProps>) => {
    const { container } = render(<PlayerBar translations={{}} nowPlayingItem={song} selectedItem={null} fileInfo={undefined}
      isPlaying={false} currentTime={0} duration={0} progress={0} userVolume={50} currentTranspose={0} listAutoPlayRuns={false}
      transposeRange={policy.transposeRange} rules={policy.playerBar} onPlayPause={() => {}} onSeek={() => {}}
      onVolumeChange={() => {}} onTransposeChange={() => {}} {...p} />);
    const [down, up] = [...container.querySelectorAll<HTMLButtonElement>('.transpose-btn')];
    return {
      play: container.querySelector<HTMLButtonElement>('.control-button')!.disabled,
      seek: container.querySelector<HTMLInputElement>('.progress-slider')!,
      down: down.disabled, up: up.disabled,
    };
  };

  it.each([
    // layout, state, play disabled, seek disabled, transpose down/up disabled
    ['desktop', { currentTranspose: 6 }, false, true, false, true],
    ['touch', { currentTranspose: 12 }, false, false, false, false],
    ['touch', { currentTranspose: -12, listAutoPlayRuns: true }, false, false, false, false],
    ['desktop', { listAutoPlayRuns: true, duration: 30 }, false, false, true, true],
    ['desktop', { nowPlayingItem: null }, true, true, false, false],
    ['touch', { nowPlayingItem: null }, false, true, true, true],
  ] as const)('%s with %j: play %j, seek %j, transpose %j/%j', (layout, state, play, seek, down, up) => {
    const b = bar(layout === 'touch' ? TABLET_POLICY : DESKTOP_POLICY, state as Partial<PlayerBarProps>);
    expect([b.play, b.seek.disabled, b.down, b.up]).toEqual([play, seek, down, up]);
  });

  it('seeks in whole steps on the touch layout and in tenths on the desktop', () => {
    expect(bar(TABLET_POLICY, {}).seek.step).toBe('1');
    cleanup();
    expect(bar(DESKTOP_POLICY, { duration: 10 }).seek.step).toBe('0.1');
  });

  it.each([
    [true, false, false, true],
    [false, true, true, true],
    [false, true, false, false],
    [false, false, true, false],
  ])('songs mode %j, search or filter %j, a song %j: content %j', (songsMode, searchOrFilter, nowPlaying, shown) => {
    expect(playerBarHasContent({ songsMode, searchOrFilter, nowPlaying })).toBe(shown);
  });
});

describe('touch playback through the shared model', () => {
  it.each([
    [11, 1, ['transpose 1']],
    [12, 1, []],
    [-12, -1, []],
    [-11, -1, ['transpose -1']],
  ])('a step from %j by %j reaches the transport as %j', (from, delta, expected) => {
    const { model, calls } = setUp(TABLET_POLICY, { currentTranspose: from });
    model.dispatch({ type: 'transpose', delta: delta as 1 | -1 });
    expect(calls).toEqual(expected);
  });

  it('every speed change shows the speed indicator for 4 s on the touch layout, never on the desktop', () => {
    vi.useFakeTimers();
    for (const [policy, shown] of [[TABLET_POLICY, true], [DESKTOP_POLICY, false]] as const) {
      const { model, calls } = setUp(policy);
      model.dispatch({ type: 'setPlaybackRate', rate: 1.05 });
      expect(calls).toEqual(['setPlaybackRate 1.05']);
      expect(model.stores.overlays.get().isSpeedIndicatorVisible).toBe(shown);
      vi.advanceTimersByTime(3999);
      expect(model.stores.overlays.get().isSpeedIndicatorVisible).toBe(shown);
      vi.advanceTimersByTime(1);
      expect(model.stores.overlays.get().isSpeedIndicatorVisible).toBe(false);
      model.dispose();
    }
  });

  // The touch layout first unlocks the idle decks (the request comes from a touch).
  it.each([
    ['touch', false, ['unlockIdleDecks', 'crossfade b manual']],
    ['touch', true, ['unlockIdleDecks', 'load b']],
    ['desktop', true, ['crossfade b manual']],
  ])('manual crossfade on, %s layout, adjuster open %j: a play request makes %j', (layout, adjusterOpen, expected) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});  // no audio context in jsdom
    const { model, calls } = setUp(layout === 'touch' ? TABLET_POLICY : DESKTOP_POLICY);
    model.stores.settings.set((s) => ({ settings: { ...s.settings, manualCrossfade: true } }));
    if (adjusterOpen) model.stores.adjuster.set({ isOpen: true });
    model.dispatch({ type: 'playPause', item: other });
    expect(calls.filter((c) => !c.startsWith('get'))).toEqual(expected);
  });

  // A song plays, or nothing does.
  it.each([
    ['touch', true, { type: 'playPause' }, ['unlockIdleDecks', 'pause']],
    ['touch', true, { type: 'selectItem', item: other, options: { preventPlayback: true } }, ['unlockIdleDecks']],
    // A second tap on the selected song plays it.
    ['touch', false, { type: 'selectItem', item: song }, ['unlockIdleDecks', 'unlockIdleDecks', 'play']],
    ['desktop', true, { type: 'playPause' }, ['pause']],
    ['desktop', false, { type: 'selectItem', item: song }, ['play']],
  ] as const)('%s layout, playing %j, %j: %j', (layout, isPlaying, command, expected) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { model, calls } = setUp(layout === 'touch' ? TABLET_POLICY : DESKTOP_POLICY, { isPlaying });
    model.dispatch(command as Parameters<typeof model.dispatch>[0]);
    expect(calls.filter((c) => !c.startsWith('get'))).toEqual(expected);
  });
});
