import { cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { heldProgress, PlayerBar, type PlayerBarProps } from './PlayerBar';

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
  it('time updates within the shown second write nothing; the next second writes the time and the slider, never the volume slider', () => {
    const { rerender, container } = render(<PlayerBar {...at(10)} />);
    const stop = watch(container);
    for (const t of [10.25, 10.5, 10.75]) rerender(<PlayerBar {...at(t)} onSeek={() => {}} />);
    expect(stop()).toEqual([]);
    const stop2 = watch(container);
    rerender(<PlayerBar {...at(11)} />);
    const writes = stop2();
    expect(writes.some((w) => w.includes('progress-slider'))).toBe(true);
    expect(writes.some((w) => w.includes('volume-slider'))).toBe(false);
    expect(container.querySelectorAll('.time-display')[1].textContent).toBe('00:11');
    expect((container.querySelector('.progress-slider') as HTMLInputElement).style.getPropertyValue('--progress-percent')).toBe('5.5%');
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

describe('heldProgress', () => {
  // A 200 s song: one second is 0.5 % of the track.
  const held = { time: '00:10', progress: 5 };
  it.each([
    ['a step on within the same second waits', '00:10', 5.2, held.progress],
    ['the next second shows', '00:11', 5.5, 5.5],
    ['a move back shows at once', '00:10', 4.9, 4.9],
    ['a jump of a second or more shows at once', '00:10', 30, 30],
    ['the share is kept in tenths of a per cent', '00:11', 5.5333, 5.5],
  ])('%s', (_name, time, progress, shown) => {
    expect(heldProgress(held, time, progress, 200).progress).toBe(shown);
  });

  it('shows the place at once without a length or an earlier place', () => {
    expect(heldProgress(null, '00:10', 5, 200).progress).toBe(5);
    expect(heldProgress(held, '00:10', 5.2, 0).progress).toBe(5.2);
  });
});
