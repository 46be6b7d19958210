import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { exists, homeDir, join, remove, setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import {
  applyDefaultSettings, isMirrorFolderPath, removedBeforeFailure, resetAllData, RESET_FAILED_TEXT, RESET_PARTLY_FAILED_TEXT,
  saveSettingsFromWindow, withPrompterMembers,
  type MirrorObject, type ResetDeps, type SaveDeps,
} from './settingsActions';
import { DEFAULT_SETTINGS, SETTINGS_FIELDS, SETTINGS_STORAGE_KEY, TABLET_DEFAULT_SETTINGS, type Settings } from './settingsRecord';

const MIRROR = '/home/u/AppData/Roaming/lyrova';

let host: FakeHost;
beforeEach(() => {
  localStorage.clear();
  host = new FakeHost({ home: '/home/u' });
  setHostBridge(host);
});
afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

function saveDeps(mirror: MirrorObject, overrides: Partial<SaveDeps> = {}) {
  const steps: string[] = [];
  let inForce: Settings | null = null;
  const deps: SaveDeps = {
    setSettings: (s) => { steps.push('setSettings'); inForce = s; },
    storage: localStorage, storageKey: SETTINGS_STORAGE_KEY,
    updateMirrorSettings: async (change) => {
      steps.push(`mirror (stored: ${localStorage.getItem(SETTINGS_STORAGE_KEY) !== null})`);
      Object.assign(mirror, change(mirror) ?? mirror);
    },
    resetCrossfadeFlag: () => steps.push('resetCrossfadeFlag'),
    onClose: () => steps.push('onClose'),
    ...overrides,
  };
  return { deps, steps, inForce: () => inForce };
}

describe('save', () => {
  const draft = { ...DEFAULT_SETTINGS, prompterSpeed: 4, prompterEnabled: false, listRowHeight: 0, foreign: 'rides along' } as Settings;

  it('commits, stores, updates the mirror, completes a crossfade and closes, in that order', async () => {
    const mirror: MirrorObject = { general: { lyrics_folder: '/l' }, other: 1 };
    const { deps, steps, inForce } = saveDeps(mirror);
    await saveSettingsFromWindow(draft, deps);
    expect(steps).toEqual(['setSettings', 'mirror (stored: true)', 'resetCrossfadeFlag', 'onClose']);
    expect(inForce()).toEqual(draft);
    expect(JSON.parse(localStorage.getItem(SETTINGS_STORAGE_KEY)!)).toEqual(draft);
    expect(mirror).toEqual({ general: { lyrics_folder: '/l', prompter_enabled: false, prompter_speed: 4 }, other: 1 });
  });

  it('logs a failed mirror update and still closes with the record stored', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { deps, steps } = saveDeps({}, { updateMirrorSettings: () => Promise.reject(new Error('no folder')) });
    await saveSettingsFromWindow(draft, deps);
    expect(log).toHaveBeenCalledWith('Roaming sync failed:', expect.any(Error));
    expect(steps).toEqual(['setSettings', 'resetCrossfadeFlag', 'onClose']);
    expect(localStorage.getItem(SETTINGS_STORAGE_KEY)).not.toBeNull();
  });

  it('makes "general" when it is missing or no object', () => {
    for (const general of [undefined, 'text', [1], null]) {
      expect(withPrompterMembers({ general }, DEFAULT_SETTINGS).general).toEqual({ prompter_enabled: true, prompter_speed: 1.5 });
    }
  });
});

describe('apply defaults', () => {
  it.each([['desktop', DEFAULT_SETTINGS], ['tablet', TABLET_DEFAULT_SETTINGS]])('%s: commits and stores the twenty fields only', (_l, defaults) => {
    let inForce: Settings | null = null;
    const copy = applyDefaultSettings(defaults, { setSettings: (s) => { inForce = s; }, storage: localStorage, storageKey: SETTINGS_STORAGE_KEY });
    expect(copy).toEqual(defaults);
    expect(inForce).toEqual(defaults);
    expect(Object.keys(JSON.parse(localStorage.getItem(SETTINGS_STORAGE_KEY)!))).toEqual([...SETTINGS_FIELDS]);
  });
});

describe('reset of all data', () => {
  function resetDeps(overrides: Partial<ResetDeps> = {}) {
    const seen = { reloads: 0, failures: [] as string[], queued: 0 };
    const deps: ResetDeps = {
      mirrorFolderPath: async () => join(await homeDir(), 'AppData', 'Roaming', 'lyrova'),
      mirrorFolderName: 'lyrova',
      inMirrorQueue: (task) => { seen.queued++; return task(); },
      exists, remove, storage: localStorage,
      reload: () => { seen.reloads++; },
      showFailure: async (text) => { seen.failures.push(text); },
      ...overrides,
    };
    return { deps, seen };
  }
  const fillStorage = () => {
    localStorage.setItem(SETTINGS_STORAGE_KEY, '{"prompterSpeed":3}');
    localStorage.setItem('someone-else', 'x');
  };

  it('removes the mirror folder, then clears every stored key and reloads', async () => {
    host.addFile(`${MIRROR}/settings.json`, '{}').addFile(`${MIRROR}/lyrics_links.json`, '{}').addFile('/home/u/lyrics/a.txt', 'la');
    fillStorage();
    const { deps, seen } = resetDeps();
    expect(await resetAllData(deps)).toBe('reset');
    expect(host.folders.has(MIRROR)).toBe(false);
    expect(host.text('/home/u/lyrics/a.txt')).toBe('la');
    expect(localStorage.length).toBe(0);
    expect(seen).toEqual({ reloads: 1, failures: [], queued: 1 });
    const removal = host.calls.find((c) => c.command === 'plugin:fs|remove');
    expect(removal?.args).toMatchObject({ path: MIRROR, options: { recursive: true } });
  });

  it('clears local storage without removing anything when there is no mirror folder', async () => {
    fillStorage();
    const { deps, seen } = resetDeps();
    expect(await resetAllData(deps)).toBe('reset');
    expect(host.calls.some((c) => c.command === 'plugin:fs|remove')).toBe(false);
    expect(localStorage.length).toBe(0);
    expect(seen.reloads).toBe(1);
  });

  it.each([
    ['the removal fails', () => { host.addFolder(MIRROR); host.failWhen('plugin:fs|remove', () => 'refused'); }, {}],
    ['the home folder is unknown', () => { host.failWhen('plugin:path|resolve_directory', () => 'no home'); }, {}],
    ['the path does not end in the folder name', () => { host.addFolder('/home/u'); }, { mirrorFolderPath: async () => '/home/u' }],
    ['the path is relative', () => {}, { mirrorFolderPath: async () => 'AppData/Roaming/lyrova' }],
  ] as [string, () => void, Partial<ResetDeps>][])('keeps everything and says so when %s', async (_what, arrange, overrides) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    arrange();
    fillStorage();
    const { deps, seen } = resetDeps(overrides);
    expect(await resetAllData(deps)).toBe('kept');
    expect(localStorage.getItem(SETTINGS_STORAGE_KEY)).toBe('{"prompterSpeed":3}');
    expect(localStorage.getItem('someone-else')).toBe('x');
    expect(seen.reloads).toBe(0);
    expect(seen.failures).toEqual([RESET_FAILED_TEXT]);
    expect(log).toHaveBeenCalledWith('Failed to delete settings folder:', expect.anything());
    expect(host.folders.has('/home/u')).toBe(true);
  });

  it('says what was deleted when the removal failed half-way, and keeps the stored values', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    host.addFile(`${MIRROR}/settings.json`, '{}');
    host.failWhen('plugin:fs|remove', () => `failed to remove ${MIRROR}: ${MIRROR}/stuck/a.txt: Input/output error (os error 5); ` +
      '3 entries were removed before that, among them settings.json, lyrics_links.json');
    fillStorage();
    const { deps, seen } = resetDeps();
    expect(await resetAllData(deps)).toBe('partly');
    expect(seen.failures).toEqual([RESET_PARTLY_FAILED_TEXT.replace('{names}', 'settings.json, lyrics_links.json')]);
    expect(seen.failures[0]).not.toMatch(/Nothing was deleted/);
    expect(localStorage.getItem(SETTINGS_STORAGE_KEY)).toBe('{"prompterSpeed":3}');
    expect(seen.reloads).toBe(0);
    expect(log).toHaveBeenCalled();

    // In the user's language, when the texts are given.
    const texts = { failed: 'Veriler sıfırlanmadı.', partlyFailed: 'Kısmen sıfırlandı: {names}.' };
    const turkish = resetDeps({ texts });
    expect(await resetAllData(turkish.deps)).toBe('partly');
    expect(turkish.seen.failures).toEqual(['Kısmen sıfırlandı: settings.json, lyrics_links.json.']);
    host.failWhen('plugin:fs|remove', () => `failed to remove ${MIRROR}: ${MIRROR}/stuck cannot be removed: ` +
      'Permission denied (os error 13); nothing was removed');
    const kept = resetDeps({ texts });
    expect(await resetAllData(kept.deps)).toBe('kept');
    expect(kept.seen.failures).toEqual(['Veriler sıfırlanmadı.']);
  });

  it('reads what the host removed before a failure', () => {
    expect(removedBeforeFailure('x; 1 entry was removed before that')).toBe('1 entry');
    expect(removedBeforeFailure('x; 4 entries were removed before that, among them a.json')).toBe('a.json');
    expect(removedBeforeFailure('x: Permission denied (os error 13); nothing was removed')).toBeNull();
    expect(removedBeforeFailure(new Error('refused'))).toBeNull();
  });

  it('accepts only an absolute path ending in the folder name', () => {
    const cases: [string, boolean][] = [
      ['/home/u/AppData/Roaming/lyrova', true], ['C:\\Users\\u\\AppData\\Roaming\\lyrova', true], ['/home/u/lyrova/', true],
      ['/home/u', false], ['/', false], ['', false], ['lyrova', false], ['/home/u/lyrova-old', false],
      ['/home/u/AppData/Roaming/lyrova/..', false], ['/home/u/../lyrova', false], ['~/AppData/Roaming/lyrova', false],
    ];
    for (const [path, ok] of cases) expect(isMirrorFolderPath(path, 'lyrova'), path).toBe(ok);
  });
});
