import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { PlayerBar, shownProgress, type PlayerBarProps } from './PlayerBar';

afterEach(cleanup);

const song = { name: 'Song', type: 'file' as const, path: '/m/Song.mp3' };

function props(over: Partial<PlayerBarProps> = {}): PlayerBarProps {
  return {
    translations: {}, nowPlayingItem: song, selectedItem: null, fileInfo: undefined, isPlaying: true,
    currentTime: 10, duration: 200, progress: 5, userVolume: 50, currentTranspose: 0, listAutoPlayRuns: false,
    onPlayPause: () => {}, onSeek: () => {}, onVolumeChange: () => {}, onTransposeChange: () => {}, ...over,
  };
}

// Every write to the bar's elements from here on (React writes type and name on an input it updates).
function watch(root: Element) {
  const writes: string[] = [];
  const note = (list: MutationRecord[]) => {
    for (const m of list) writes.push(`${m.type} ${m.attributeName ?? ''} ${(m.target as Element).className ?? m.target.parentElement?.className}`);
  };
  const observer = new MutationObserver(note);
  observer.observe(root, { subtree: true, attributes: true, characterData: true, childList: true });
  return () => { note(observer.takeRecords()); observer.disconnect(); return writes; };
}

const at = (time: number, over: Partial<PlayerBarProps> = {}) => props({ currentTime: time, progress: (time / 200) * 100, ...over });

describe('PlayerBar while a song plays', () => {
  it('time updates within the shown second and slider step write nothing; a new step writes the slider, never the volume slider', () => {
    // 200 s: a slider step of 0.1 % is 0.2 s.
    const { rerender, container } = render(<PlayerBar {...at(10)} />);
    const stop = watch(container);
    for (const t of [10.05, 10.08]) rerender(<PlayerBar {...at(t)} onSeek={() => {}} />);
    expect(stop()).toEqual([]);
    const stop2 = watch(container);
    rerender(<PlayerBar {...at(10.25)} />);
    const writes = stop2();
    expect(writes.some((w) => w.includes('progress-slider'))).toBe(true);
    expect(writes.some((w) => w.includes('volume-slider') || w.includes('time-display'))).toBe(false);
    expect((container.querySelector('.progress-slider') as HTMLInputElement).style.backgroundSize).toBe('5.1% 100%');
    rerender(<PlayerBar {...at(11)} />);
    expect(container.querySelectorAll('.time-display')[1].textContent).toBe('00:11');
  });

  it('calls the latest handlers although the bar did not render again', () => {
    const first = vi.fn();
    const latest = vi.fn();
    const { rerender, container } = render(<PlayerBar {...at(10)} onVolumeChange={first} />);
    rerender(<PlayerBar {...at(10.25)} onVolumeChange={latest} />);
    fireEvent.change(container.querySelector('.volume-slider')!, { target: { value: '70' } });
    expect(first).not.toHaveBeenCalled();
    expect(latest).toHaveBeenCalledWith(70);
  });
});

describe('shownProgress', () => {
  it.each([
    [5.04, undefined, 5],
    [5.06, undefined, 5.1],
    [33.3333, undefined, 33.3],
    [42.6, 1, 43],
  ])('%s per cent in steps of %s shows %s', (progress, step, shown) => {
    expect(shownProgress(progress, step)).toBe(shown);
  });
});
