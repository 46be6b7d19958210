import { describe, expect, it, vi } from 'vitest';

import type { KeyMap } from './keys';
import type { Model, ModelDom } from './model';
import { runStartup, STARTUP_STEPS, type StartupStep } from './startup';

describe('start-up', () => {
  it('runs its steps in this order', () => {
    expect(STARTUP_STEPS.map((s) => s.name)).toEqual([
      'extra-sound players', 'splash fade', 'start-up re-link', 'crossfade reset',
      'interface language', 'store language', 'help at start', 'start-up load', 'theme', 'keyboard map',
    ]);
  });

  it('the crossfade reset installs the window hook for as long as the model runs', () => {
    const model = { resetCrossfade: vi.fn() } as unknown as Model;
    const step = STARTUP_STEPS.find((s) => s.name === 'crossfade reset')!;
    const stop = step.start({ model, dom: {} as ModelDom, keyMap: {} as KeyMap });
    window.resetCrossfadeFlag?.();
    expect(model.resetCrossfade).toHaveBeenCalledTimes(1);
    (stop as () => void)();
    expect(window.resetCrossfadeFlag).toBeUndefined();
  });

  it('starts in order, goes on after a failing step, and cleans up in reverse', () => {
    const log: string[] = [];
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const step = (name: string, fail = false): StartupStep => ({
      name,
      start: () => {
        if (fail) throw new Error(name);
        log.push(name);
        return () => log.push(`-${name}`);
      },
    });
    const stop = runStartup([step('a'), step('b', true), step('c')],
      { model: {} as Model, dom: {} as ModelDom, keyMap: {} as KeyMap });
    expect(log).toEqual(['a', 'c']);
    expect(error).toHaveBeenCalledWith('Start-up step "b" failed:', expect.any(Error));
    stop();
    expect(log).toEqual(['a', 'c', '-c', '-a']);
    error.mockRestore();
  });
});
