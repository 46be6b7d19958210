import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import type { Command } from '../model/commands';
import { DESKTOP_POLICY } from '../model/policy';
import { gainFromLevelText, levelTextOf, steppedLevelGain } from '../playback/eqLevels';
import { SAVE_MARK_MS } from '../playback/EqPanel';
import { storedEqSettings, type EqValues } from '../playback/playbackRules';
import { createTransport, type TransportDeps } from '../playback/transport';
import { fakeAudio, FakeMedia } from '../tests/fakeDecks';
import { TabletEqualizer } from './TabletEqualizer';
import { TABLET_POLICY } from './tabletPolicy';

const song: LibraryNode = { name: 'a', type: 'file', path: '/m/Set/a.ogg' };
const other: LibraryNode = { name: 'b', type: 'file', path: '/m/Set/b.ogg' };
const flush = async () => { for (let i = 0; i < 20; i++) await Promise.resolve(); };

afterEach(() => { cleanup(); vi.useRealTimers(); vi.restoreAllMocks(); });

describe('the transposed level on the touch scale', () => {
  it.each([[1.15, '1'], [1, '0'], [3.1623, '10'], [1.2589, '2'], [0.1, '-10'], [10, '10'], [Number.NaN, '-10']])(
    'factor %s shows %s', (gain, shown) => expect(levelTextOf(gain, 20)).toBe(shown));

  it.each<[string, 1 | -1, number]>([['1', 1, 10 ** 0.1], ['1', -1, 1], ['10', 1, 10 ** 0.5], ['-10', -1, 10 ** -0.5], ['', 1, 10 ** 0.05], ['x', -1, 10 ** -0.05]])(
    'the field at %j stepped by %j sends %s', (shown, delta, gain) => expect(steppedLevelGain(shown, delta, 20)).toBeCloseTo(gain, 12));

  it.each<[string, number | null]>([['3', 10 ** 0.15], ['12', 10 ** 0.5], ['', null], ['-', null], ['2.7', 10 ** 0.1]])(
    'typing %j sends %s', (typed, gain) => {
      const g = gainFromLevelText(typed, 20);
      if (gain === null) expect(g).toBeNull();
      else expect(g).toBeCloseTo(gain, 12);
    });
});

describe('the touch equaliser panel', () => {
  function panel(gain = 1.15) {
    const sent: Command[] = [];
    const props = { nowPlayingItem: song, translations: { eq_save_success: 'Saved!' }, policy: TABLET_POLICY, playbackRate: 1,
      dispatch: (c: Command) => { sent.push(c); } };
    const view = render(<TabletEqualizer {...props} eqSettings={{ ...storedEqSettings(null), transposeVolumeGain: gain }} />);
    const field = view.container.querySelector<HTMLInputElement>('.number-input-container input.eq-panel-input')!;
    const [minus, plus] = [...view.container.querySelectorAll<HTMLButtonElement>('.number-input-btn')];
    const rerender = (g: number) => view.rerender(<TabletEqualizer {...props} eqSettings={{ ...storedEqSettings(null), transposeVolumeGain: g }} />);
    return { ...view, sent, field, minus, plus, rerender };
  }
  const gains = (sent: Command[]) => sent.map((c) => (c.type === 'setEq' ? Number(c.value.toFixed(4)) : c.type));

  it('shows 1.15 as "1"; "+" sends 1.2589 and the field follows; "-" steps down from there to "0", which is 1', () => {
    const p = panel();
    expect([p.field.type, p.field.min, p.field.max, p.field.step, p.field.value]).toEqual(['number', '-10', '10', '1', '1']);
    fireEvent.click(p.plus);
    p.rerender(10 ** 0.1);
    expect(p.field.value).toBe('2');
    fireEvent.click(p.minus);
    fireEvent.click(p.minus);
    expect(gains(p.sent)).toEqual([1.2589, 1.122, 1]);
  });

  it('"+" at "10" and "-" at "-10" send the same value again', () => {
    const high = panel(10 ** 0.5);
    fireEvent.click(high.plus);
    cleanup();
    const low = panel(10 ** -0.5);
    fireEvent.click(low.minus);
    expect([gains(high.sent), gains(low.sent)]).toEqual([[3.1623], [0.3162]]);
  });

  it('typing "-" or clearing sends nothing; a number is sent; leaving the field shows the value in force', () => {
    const p = panel();
    fireEvent.change(p.field, { target: { value: '' } });
    expect(p.sent).toEqual([]);
    fireEvent.change(p.field, { target: { value: '4' } });
    expect(gains(p.sent)).toEqual([1.5849]);
    fireEvent.blur(p.field);
    expect(p.field.value).toBe('1');
  });

  it('shows the saved message with the mark for 4 s after a save', () => {
    vi.useFakeTimers();
    const p = panel();
    const message = () => p.container.querySelector('.save-message')!.textContent;
    expect(message()).toBe('');
    fireEvent.click(p.container.querySelector('.info-panel-save-btn')!);
    expect(p.sent).toEqual([{ type: 'saveEq' }]);
    expect(message()).toBe('Saved!');
    act(() => { vi.advanceTimersByTime(SAVE_MARK_MS); });
    expect(message()).toBe('');
  });
});

describe('what the filters get', () => {
  async function setUp(eqCopy: TransportDeps['eqCopy'], liveEqTimeConstant?: number) {
    const infos: Record<string, FileInfo> = { [song.path]: { bass: 3 }, [other.path]: { bass: -4 } };
    const filters: [EqValues, number | undefined][] = [];
    const transport = createTransport({
      audio: fakeAudio().audio, readFile: async () => new Uint8Array([1]), mimeTypeFor: () => 'audio/ogg',
      objectUrl: { create: () => 'blob:1', revoke: () => {} }, fileInfo: (path) => infos[path],
      setPageFilterGains: (gains, tc) => { filters.push([gains, tc]); }, eqCopy, liveEqTimeConstant,
    });
    transport.attachDeck(0, new FakeMedia());
    transport.attachDeck(1, new FakeMedia());
    transport.load(song);
    await flush();
    return { transport, filters };
  }

  it.each([
    // copy rule, bass shown and heard after a volume step, and after a tempo save
    ['newSongOnly', -6, -6],
    ['everyChange', 3, 3],
  ] as const)('%s: an unsaved cut of -6, then a volume step: the panel shows %j, the filters hold %j', async (copy, shown, heard) => {
    const { transport, filters } = await setUp(copy);
    transport.setEq('bass', -6);
    transport.setVolume(70);
    transport.refreshFileInfo();
    expect(transport.get().eqSettings.bass).toBe(shown);
    expect(filters.at(-1)![0].bass).toBe(heard);
  });

  it('a new song brings its own stored values, and a cut is never doubled', async () => {
    const { transport, filters } = await setUp('newSongOnly');
    expect(transport.get().eqSettings.bass).toBe(3);
    transport.setEq('mid', -6);
    expect(filters.at(-1)![0]).toEqual({ bass: 3, mid: -6, treble: 0 });
    transport.load(other);
    await flush();
    expect(transport.get().eqSettings).toMatchObject({ bass: -4, mid: 0 });
  });

  it.each([[TABLET_POLICY.liveEqTimeConstant, 0.1], [DESKTOP_POLICY.liveEqTimeConstant, 0.05]])(
    'a live change glides at the layout\'s time constant %j', async (tc, expected) => {
      const { transport, filters } = await setUp('newSongOnly', tc);
      transport.setEq('treble', 2);
      expect(filters.at(-1)![1]).toBe(expected);
    });
});
