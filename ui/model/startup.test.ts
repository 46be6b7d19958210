import { describe, expect, it, vi } from 'vitest';

import type { KeyMap } from './keys';
import type { Model, ModelDom } from './model';
import { runStartup, STARTUP_STEPS, type StartupStep } from './startup';

describe('desktop start-up', () => {
  it('runs its steps in this order', () => {
    expect(STARTUP_STEPS.map((s) => s.name)).toEqual([
      'extra-sound players', 'splash fade', 'start-up re-link', 'crossfade reset', 'extra-sound element listeners',
      'interface language', 'store language', 'help at start', 'language menu outside press', 'start-up load', 'theme',
      'now-playing loader', 'deck events', 'page audio graph', 'keyboard map',
    ]);
  });

  it('every step either starts something or says where it lives', () => {
    expect(STARTUP_STEPS.filter((s) => !s.start && !s.where)).toEqual([]);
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
    const stop = runStartup([step('a'), step('b', true), { name: 'later', where: 'elsewhere' }, step('c')],
      { model: {} as Model, dom: {} as ModelDom, keyMap: {} as KeyMap });
    expect(log).toEqual(['a', 'c']);
    expect(error).toHaveBeenCalledWith('Start-up step "b" failed:', expect.any(Error));
    stop();
    expect(log).toEqual(['a', 'c', '-c', '-a']);
    error.mockRestore();
  });
});
