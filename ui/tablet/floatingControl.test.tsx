import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { Command } from '../model/commands';
import { COLLAPSE_MS, FloatingControl, floatingParts, isDoubleTap, useLyricsDoubleTap, type FloatingControlProps, type FloatingState } from './FloatingControl';

const base: FloatingState = {
  mode: 'infra', isPrompterScrolling: false, isPlaying: false, songLoaded: true, searchOrFilter: false, isVolumeAdjusterOpen: false,
};

afterEach(() => { cleanup(); vi.useRealTimers(); vi.restoreAllMocks(); });

describe('when the floating control shows', () => {
  it.each([
    // state, container, prompter part, speed part
    [{ mode: 'lyrics', isPrompterScrolling: true }, true, true, false],
    [{ mode: 'lyrics', isPlaying: true }, false, false, false],
    [{ mode: 'infra', isPlaying: true }, true, false, true],
    [{ mode: 'infra', isPlaying: true, isPrompterScrolling: true }, true, true, true],
    [{ mode: 'infra', isPlaying: true, isVolumeAdjusterOpen: true }, false, false, false],
    [{ mode: 'infra', isPrompterScrolling: true }, true, true, false],
    [{ mode: 'infra' }, false, false, false],
    [{ mode: 'lyrics', isPlaying: true, searchOrFilter: true }, true, false, false],
    [{ mode: 'lyrics', isPlaying: true, searchOrFilter: true, songLoaded: false }, false, false, false],
  ] as const)('%j: container %j, prompter %j, speed %j', (state, container, prompter, speed) => {
    expect(floatingParts({ ...base, ...state })).toEqual({ container, prompter, speed });
  });
});

describe('the double tap', () => {
  it.each([[1000, 1250, true], [1000, 1350, false], [0, 200, false]])('touches at %j and %j: to the top %j', (last, now, top) => {
    expect(isDoubleTap(last, now)).toBe(top);
  });

  function Probe(p: { onTop: () => void }) {
    const taps = useLyricsDoubleTap((target) => (target as HTMLElement).classList.contains('song-view'), p.onTop);
    return <div onTouchStart={taps.onTouchStart} onDoubleClick={taps.onDoubleClick}><div className="song-view" /><div className="other" /></div>;
  }

  it('compares each touch with the one before it, on the page clock; a double click works too', () => {
    const now = vi.spyOn(performance, 'now');
    const onTop = vi.fn();
    const { container } = render(<Probe onTop={onTop} />);
    const view = container.querySelector('.song-view')!;
    for (const at of [1000, 1350, 1600, 1850]) { now.mockReturnValue(at); fireEvent.touchStart(view); }
    // 350 ms apart: nothing; 250 ms apart: top; a third quick tap repeats it.
    expect(onTop).toHaveBeenCalledTimes(2);
    now.mockReturnValue(1900);
    fireEvent.touchStart(container.querySelector('.other')!);
    expect(onTop).toHaveBeenCalledTimes(2);
    fireEvent.doubleClick(view);
    expect(onTop).toHaveBeenCalledTimes(3);
  });
});

describe('the floating control', () => {
  let sent: Command[];
  beforeEach(() => { vi.useFakeTimers(); sent = []; });
  const props = (p: Partial<FloatingControlProps>): FloatingControlProps => ({
    ...base, translations: {}, prompterSpeed: 1.5, playbackRate: 1, iconColor: '#09A7F3', dispatch: (c) => sent.push(c), ...p,
  });
  const parts = (c: HTMLElement) => ({
    prompter: c.querySelector('.ftc-prompter')?.classList.contains('ftc-collapsed') ? 'icon' : c.querySelector('.ftc-prompter') ? 'open' : null,
    speed: c.querySelector('.ftc-speed')?.classList.contains('ftc-collapsed') ? 'icon' : c.querySelector('.ftc-speed') ? 'open' : null,
  });
  const wait = (ms: number) => act(() => { vi.advanceTimersByTime(ms); });

  it('each part shrinks after 5 s untouched and grows back when touched or when its speed changes', () => {
    const { container, rerender } = render(<FloatingControl {...props({ isPrompterScrolling: true, isPlaying: true })} />);
    expect(parts(container)).toEqual({ prompter: 'open', speed: 'open' });
    wait(COLLAPSE_MS - 1);
    expect(parts(container)).toEqual({ prompter: 'open', speed: 'open' });
    wait(1);
    expect(parts(container)).toEqual({ prompter: 'icon', speed: 'icon' });
    fireEvent.click(container.querySelector('.ftc-speed')!);
    expect(parts(container)).toEqual({ prompter: 'icon', speed: 'open' });
    // A prompter speed changed elsewhere (the A key with "+") wakes the collapsed part.
    rerender(<FloatingControl {...props({ isPrompterScrolling: true, isPlaying: true, prompterSpeed: 2 })} />);
    expect(parts(container)).toEqual({ prompter: 'open', speed: 'open' });
    wait(3000);
    // Each "+" restarts the 5 s.
    fireEvent.click([...container.querySelectorAll('.ftc-speed .ftc-btn')][1]);
    expect(sent.at(-1)).toEqual({ type: 'setPlaybackRate', rate: 1.05 });
    wait(2000);
    expect(parts(container)).toEqual({ prompter: 'icon', speed: 'open' });
    wait(3000);
    expect(parts(container)).toEqual({ prompter: 'icon', speed: 'icon' });
  });

  it('pausing removes the speed part at once; playing again shows it open', () => {
    const { container, rerender } = render(<FloatingControl {...props({ isPlaying: true })} />);
    wait(COLLAPSE_MS);
    expect(parts(container).speed).toBe('icon');
    rerender(<FloatingControl {...props({ isPlaying: false })} />);
    expect(parts(container).speed).toBe(null);
    rerender(<FloatingControl {...props({ isPlaying: true })} />);
    expect(parts(container).speed).toBe('open');
  });

  it.each([
    // prompter speed, song speed, what "-" and "+" send
    [1, 0.5, { type: 'setPrompterSpeed', speed: 1 }, { type: 'setPrompterSpeed', speed: 1.5 }, { type: 'setPlaybackRate', rate: 0.5 }, { type: 'setPlaybackRate', rate: 0.55 }],
    [10, 2, { type: 'setPrompterSpeed', speed: 9.5 }, { type: 'setPrompterSpeed', speed: 10 }, { type: 'setPlaybackRate', rate: 1.95 }, { type: 'setPlaybackRate', rate: 2 }],
  ])('at %j and %j the steps stop at their bounds', (prompterSpeed, playbackRate, pDown, pUp, sDown, sUp) => {
    const { container } = render(<FloatingControl {...props({ isPrompterScrolling: true, isPlaying: true, prompterSpeed, playbackRate })} />);
    const [pMinus, pPlus] = [...container.querySelectorAll('.ftc-prompter .ftc-btn')];
    const [sMinus, sPlus] = [...container.querySelectorAll('.ftc-speed .ftc-btn')];
    for (const b of [pMinus, pPlus, sMinus, sPlus]) fireEvent.click(b);
    expect(sent).toEqual([pDown, pUp, sDown, sUp]);
  });

  it('"Reset" is disabled at 1.00x; the top button and "R" reach the model', () => {
    const { container, rerender } = render(<FloatingControl {...props({ isPrompterScrolling: true, isPlaying: true })} />);
    expect(container.querySelector<HTMLButtonElement>('.ftc-reset')!.disabled).toBe(true);
    expect(container.querySelector('.ftc-rate')!.textContent).toBe('1.00x');
    rerender(<FloatingControl {...props({ isPrompterScrolling: true, isPlaying: true, playbackRate: 1.1 })} />);
    fireEvent.click(container.querySelector('.ftc-reset')!);
    fireEvent.click(container.querySelector('.ftc-restart')!);
    fireEvent.click(container.querySelector('.ftc-top-btn')!);
    expect(sent).toEqual([{ type: 'setPlaybackRate', rate: 1 }, { type: 'restartSong' }, { type: 'resetPrompter' }]);
  });
});
