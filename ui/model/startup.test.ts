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

  it('the key listeners stop an event when the map says so, and forget held keys on a blur', () => {
    const seen: string[][] = [];
    const keyMap: KeyMap = {
      down: (e, _f, s) => {
        seen.push([...s.held.pressed]);
        return { rule: 'x', actions: [], preventDefault: false, stopPropagation: e.key === 'Escape', held: { ...s.held, pressed: [...s.held.pressed, e.key] } };
      },
      up: (_e, _f, s) => ({ rule: 'x', actions: [], preventDefault: false, stopPropagation: false, held: s.held }),
    };
    const model = { keyState: (held: unknown) => ({ held }), dispatch: vi.fn() } as unknown as Model;
    const dom = { searchInput: () => null, songView: () => null, mainPanel: () => null } as unknown as ModelDom;
    const stop = STARTUP_STEPS.find((s) => s.name === 'keyboard map')!.start({ model, dom, keyMap }) as () => void;
    const later = vi.fn((e: KeyboardEvent) => e.key);
    document.addEventListener('keydown', later);
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'h', bubbles: true }));
    window.dispatchEvent(new Event('blur'));
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'y', bubbles: true }));
    expect(later.mock.results.map((r) => r.value)).toEqual(['h', 'y']);
    expect(seen).toEqual([[], ['Escape'], []]);
    document.removeEventListener('keydown', later);
    stop();
  });
});
