import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { LANGUAGE_STORAGE_KEY } from '../i18n/languages';
import { createModel } from '../model/model';
import { runStartup } from '../model/startup';
import type { Transport } from '../playback/transport';
import { setHostBridge, WINDOW_FOCUS_EVENT, type InvokeArgs, type InvokeOptions } from '../platform/host';
import { TABLET_DEFAULT_SETTINGS } from '../settings/settingsRecord';
import { FakeHost } from '../tests/fakeHost';
import { createFocusForcing, focusSelectedRow } from './focusForcing';
import { checkStoragePermission, createPermissionStore, startStoragePermission } from './storagePermission';
import { TABLET_POLICY } from './tabletPolicy';
import { tabletStartupSteps } from './tabletStartup';

// A host whose android check answers from a script, and which may answer every focus request
// with a window-focus event, as a real window does.
class TabletHost extends FakeHost {
  checkAnswers: unknown[] = [];
  echoFocus = false;
  async invoke(command: string, args: InvokeArgs = {}, options?: InvokeOptions): Promise<unknown> {
    if (command === 'check_android_manage_storage') {
      this.calls.push({ command, args: {} });
      const answer = this.checkAnswers.length > 1 ? this.checkAnswers.shift() : this.checkAnswers[0];
      if (answer instanceof Error) throw answer;
      return answer;
    }
    const result = await super.invoke(command, args, options);
    if (command === 'plugin:window|set_focus' && this.echoFocus) this.emitFocus();
    return result;
  }
  count(command: string) { return this.calls.filter((c) => c.command === command).length; }
  emitFocus() {
    for (const c of this.calls) {
      if (c.command === 'plugin:event|listen' && c.args.event === WINDOW_FOCUS_EVENT) this.emit(c.args.handler as number, WINDOW_FOCUS_EVENT);
    }
  }
}

// A transport that holds still: the start-up needs none of its work.
const stillTransport = () => new Proxy({} as Transport, {
  get: (_t, name: string) => {
    if (name === 'get') return () => ({ nowPlayingItem: null, isPlaying: false, currentTranspose: 0, playbackRate: 1 });
    if (name === 'subscribe') return () => () => {};
    return () => {};
  },
});

let host: TabletHost;
// The start-ups run as on an android device: its storage check answers from the script.
beforeEach(() => {
  host = new TabletHost();
  setHostBridge(host);
  localStorage.clear();
  (window as { __LYROVA_OS__?: unknown }).__LYROVA_OS__ = { os_type: 'android' };
});
afterEach(() => {
  setHostBridge(null);
  delete (window as { __LYROVA_OS__?: unknown }).__LYROVA_OS__;
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const settle = () => vi.advanceTimersByTimeAsync(0);

describe('the touch start-up', () => {
  it('runs its steps in this order, without the help book or the system locale', () => {
    const steps = tabletStartupSteps({ permission: createPermissionStore(), reload: () => {} });
    expect(steps.map((s) => s.name)).toEqual([
      'extra-sound players', 'store target level', 'splash fade', 'storage permission', 'crossfade reset',
      'start-up load', 'library re-read', 'store language', 'theme', 'keyboard map', 'focus forcing',
      'selection focus', 'start-up re-link', 'update overlay',
    ]);
  });

  it('starts from the touch defaults, stores the target level and an unknown language as "en", never opens help', async () => {
    vi.useFakeTimers();
    localStorage.setItem(LANGUAGE_STORAGE_KEY, 'xx');
    localStorage.setItem('lyrova-show-help-on-startup', 'true');
    const model = createModel(TABLET_POLICY, { stores: { transport: stillTransport() } });
    const stop = runStartup(tabletStartupSteps({ permission: createPermissionStore(), reload: () => {} }),
      { model, dom: model.dom, keyMap: { down: vi.fn(), up: vi.fn() } });
    await settle();
    expect(model.stores.settings.get().settings).toEqual(TABLET_DEFAULT_SETTINGS);
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe('en');
    expect(localStorage.getItem('lyrova-target-db')).toBe('85');
    expect(model.stores.overlays.get().modal).toBeNull();
    expect(host.count('plugin:os|locale')).toBe(0);
    stop();
    model.dispose(); model.stop();
  });
});

describe('the storage permission', () => {
  it.each([
    // OS, the check's answers, the state before, then: state after, reloads, checks
    ['ios', [false], undefined, true, 0, 0],
    ['windows', [false], false, true, 0, 0],
    ['android', [true], undefined, true, 0, 1],
    ['android', [false], undefined, false, 0, 1],
    ['android', [true], false, false, 1, 1],
    ['android', [false], false, false, 0, 1],
    ['android', [false], true, false, 0, 1],
    ['android', [null], undefined, null, 0, 1],
    ['android', [new Error('no answer')], false, true, 0, 1],
  ])('on %s answering %j from %j: %j, %j reloads, %j checks', async (os, answers, before, after, reloads, checks) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    host.checkAnswers = answers;
    const store = createPermissionStore();
    store.set({ hasStoragePermission: before });
    const reload = vi.fn();
    await checkStoragePermission(store, { osType: () => os, check: () => host.invoke('check_android_manage_storage'), reload });
    expect(store.get().hasStoragePermission).toBe(after);
    expect(reload).toHaveBeenCalledTimes(reloads);
    expect(host.count('check_android_manage_storage')).toBe(checks);
  });

  it('refused, still refused on return, then granted on a focus event: exactly one reload', async () => {
    vi.useFakeTimers();
    host.checkAnswers = [false];
    const store = createPermissionStore();
    const reload = vi.fn();
    const stop = startStoragePermission(store, { osType: () => 'android', check: () => host.invoke('check_android_manage_storage'), reload });
    await settle();
    // The first answer renews the check once.
    expect(store.get().hasStoragePermission).toBe(false);
    expect(host.count('check_android_manage_storage')).toBe(2);
    host.emitFocus();
    await settle();
    expect(store.get().hasStoragePermission).toBe(false);
    host.checkAnswers = [true];
    host.emitFocus();
    await settle();
    expect(reload).toHaveBeenCalledTimes(1);
    stop();
    host.emitFocus();
    await settle();
    expect(reload).toHaveBeenCalledTimes(1);
  });
});

describe('focus forcing', () => {
  const forcing = () => createFocusForcing({ requestWindowFocus: () => host.invoke('plugin:window|set_focus', { label: 'main' }), now: () => Date.now() });

  async function started() {
    vi.useFakeTimers();
    host.echoFocus = true;
    const focus = forcing();
    const model = createModel(TABLET_POLICY, { stores: { transport: stillTransport() } });
    const stop = runStartup(tabletStartupSteps({ permission: createPermissionStore(), reload: () => {}, focus }),
      { model, dom: model.dom, keyMap: { down: vi.fn(), up: vi.fn() } });
    return { focus, model, stop };
  }

  it('a host that answers every focus request with a focus event does not make it feed itself', async () => {
    const { stop, model } = await started();
    await vi.advanceTimersByTimeAsync(10_000);
    // Nine passes at start (at once, then eight), five for the first selection.
    const atStart = host.count('plugin:window|set_focus');
    expect(atStart).toBe(9 + 5);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(host.count('plugin:window|set_focus')).toBe(atStart);
    // A focus that is not ours: at once and after 100 and 400 ms, its echoes start nothing.
    host.emitFocus();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(host.count('plugin:window|set_focus')).toBe(atStart + 3);
    stop(); model.dispose(); model.stop();
  });

  it('each change of the selection sends five focus requests within 300 ms', async () => {
    const { stop, model } = await started();
    await vi.advanceTimersByTimeAsync(5_000);
    const before = host.count('plugin:window|set_focus');
    model.stores.library.set({ selectedPath: '/l/a.txt' });
    await vi.advanceTimersByTimeAsync(300);
    expect(host.count('plugin:window|set_focus')).toBe(before + 5);
    stop(); model.dispose(); model.stop();
  });

  it.each([
    ['<input id="x">', 0],
    ['<div id="x" contenteditable="true">t</div>', 0],
    ['<div role="dialog"><button id="x">b</button></div>', 0],
    ['<button id="x">b</button>', 1],
  ])('with the focus in %s a pass asks the host %j times', async (markup, requests) => {
    document.body.innerHTML = markup;
    document.getElementById('x')!.focus();
    forcing().forceWindowFocus();
    await Promise.resolve();
    expect(host.count('plugin:window|set_focus')).toBe(requests);
    document.body.innerHTML = '';
  });

  it('the selected row takes the focus, else the left panel', () => {
    document.body.innerHTML = `<aside id="left-sidebar" tabindex="-1"><ul>
      <li data-path='/l/"q"'><span class="folder-span" tabindex="0">q</span></li></ul></aside>`;
    focusSelectedRow('/l/"q"');
    expect(document.activeElement?.className).toBe('folder-span');
    focusSelectedRow('/l/none');
    expect(document.activeElement?.id).toBe('left-sidebar');
    document.body.innerHTML = '';
  });
});
