import { describe, expect, it } from 'vitest';

import { changePrompterSpeed, prompterStep, type PrompterFrame } from './prompter';

const tall = { scrollTop: 0, scrollHeight: 5000, clientHeight: 500 };

function run(speed: number, ms: number, frameMs = 16, view = tall) {
  let frame: PrompterFrame = { position: 0, previousTime: 0 };
  for (let t = frameMs; t <= ms; t += frameMs) {
    const r = prompterStep(frame, t, speed, view);
    frame = r.frame;
    if (r.finished) return { position: frame.position, finished: true };
  }
  return { position: frame.position, finished: false };
}

describe('prompter', () => {
  it.each([[1, 45], [1.5, 67.5], [10, 450]])('at speed %d moves %d px in 10 s', (speed, px) => {
    expect(run(speed, 10000).position).toBeCloseTo(px, 6);
  });

  it('the distance does not depend on the frame rate', () => {
    expect(run(3, 9600, 8).position).toBeCloseTo(run(3, 9600, 32).position, 6);
  });

  it('stops 2 px before the end, and at once for a text that fits', () => {
    const short = { scrollTop: 0, scrollHeight: 520, clientHeight: 500 };
    const r = run(10, 100000, 16, short);
    expect(r.finished).toBe(true);
    expect(r.position).toBeGreaterThanOrEqual(18);
    expect(r.position).toBeLessThan(19);
    const fits = prompterStep({ position: 0, previousTime: null }, 0, 1, { scrollTop: 0, scrollHeight: 502, clientHeight: 500 });
    expect(fits.finished).toBe(true);
  });

  it('moves the text relative to the committed offset', () => {
    const r = prompterStep({ position: 100, previousTime: 0 }, 1000, 1, { ...tall, scrollTop: 100 });
    expect(r.offset).toBeCloseTo(4.5, 6);
  });

  it.each([
    [9, 1, 9.5], [9.5, 1, 10], [10, 1, 10], [1.5, -1, 1], [1, -1, 1],
  ] as const)('speed %d stepped %d gives %d', (from, direction, to) => {
    expect(changePrompterSpeed(from, direction)).toBe(to);
  });
});
