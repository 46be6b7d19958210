// The settings window's commands through the desktop model, against the in-memory host and
// the program's own mirror queue.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LanguageCode } from '../i18n/languages';
import { createLibraryStore } from '../library/libraryStore';
import { createFileInfoStore } from '../library/persistence/fileInfos';
import { mirrorQueue } from '../library/persistence/mirrorQueue';
import { createSearchStore } from '../library/searchStore';
import { createLyricsStore } from '../lyrics/lyricsStore';
import type { Transport } from '../playback/transport';
import { setHostBridge } from '../platform/host';
import { RESET_FAILED_TEXT } from '../settings/settingsActions';
import { DEFAULT_SETTINGS, SETTINGS_STORAGE_KEY, TABLET_DEFAULT_SETTINGS } from '../settings/settingsRecord';
import { createSettingsStore } from '../settings/settingsStore';
import { FakeHost } from '../tests/fakeHost';
import { createModel } from './model';
import { createOverlayStore } from './overlays';
import { layoutPolicy, type LayoutPolicy } from './policy';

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

function setUp(policy?: Partial<LayoutPolicy>) {
  const crossfades: string[] = [];
  const transport = {
    get: () => ({ nowPlayingItem: null, isPlaying: false }), subscribe: () => () => {},
    completeCrossfade: () => crossfades.push('completed'), dispose: () => {},
  } as unknown as Transport;
  const stores = {
    library: createLibraryStore(), search: createSearchStore(), lyrics: createLyricsStore(), settings: createSettingsStore(),
    overlays: createOverlayStore(), fileInfos: createFileInfoStore(), transport,
  };
  let reloads = 0;
  const model = createModel(policy && layoutPolicy(policy), { stores, dom: {
    scrollContainer: () => null, searchInput: () => null, mainPanel: () => null, songView: () => null,
    reloadPage: () => { reloads++; },
  } });
  model.dispatch({ type: 'openModal', modal: 'settings' });
  // Settles when the save or the reset has finished and the mirror queue is idle.
  const settled = () => new Promise<void>((resolve) => {
    const busy = () => stores.settings.get().isSavingSettings || stores.settings.get().isResettingData;
    if (!busy()) { resolve(); return; }
    const stop = stores.settings.subscribe(() => { if (!busy()) { stop(); resolve(); } });
  }).then(() => mirrorQueue.idle());
  return { model, stores, crossfades, reloads: () => reloads, settled };
}

describe('save', () => {
  it('commits the copy, stores it, writes the prompter members, completes a crossfade and closes', async () => {
    host.addFile(`${MIRROR}/settings.json`, JSON.stringify({ general: { lyrics_folder: '/l' } }));
    const { model, stores, crossfades, settled } = setUp();
    const draft = { ...DEFAULT_SETTINGS, prompterSpeed: 4, listRowHeight: 0 };
    model.dispatch({ type: 'saveSettings', settings: draft });
    model.dispatch({ type: 'saveSettings', settings: { ...draft, prompterSpeed: 9 } });
    await settled();
    expect(stores.settings.get().settings).toEqual(draft);
    expect(JSON.parse(localStorage.getItem(SETTINGS_STORAGE_KEY)!)).toEqual(draft);
    expect(JSON.parse(host.text(`${MIRROR}/settings.json`)!)).toEqual({
      general: { lyrics_folder: '/l', prompter_enabled: true, prompter_speed: 4 },
    });
    expect(crossfades).toEqual(['completed']);
    expect(stores.overlays.get().modal).toBeNull();
  });

  it('a layout that writes no mirror commits and stores the copy and leaves the mirror file alone', async () => {
    const before = JSON.stringify({ general: { lyrics_folder: '/l' } });
    host.addFile(`${MIRROR}/settings.json`, before);
    const { model, stores, settled } = setUp({ writesMirror: false });
    const draft = { ...DEFAULT_SETTINGS, prompterSpeed: 4 };
    model.dispatch({ type: 'saveSettings', settings: draft });
    await settled();
    expect(stores.settings.get().settings).toEqual(draft);
    expect(JSON.parse(localStorage.getItem(SETTINGS_STORAGE_KEY)!)).toEqual(draft);
    expect(host.text(`${MIRROR}/settings.json`)).toBe(before);
  });

  it('a save that ends after the window was closed and opened again leaves the new window open', async () => {
    const { model, stores, settled } = setUp();
    host.delay('plugin:fs|write_text_file', 30);
    model.dispatch({ type: 'saveSettings', settings: { ...DEFAULT_SETTINGS, listFontSize: 21 } });
    model.dispatch({ type: 'closeModal' });
    model.dispatch({ type: 'openModal', modal: 'settings' });
    await settled();
    expect(stores.overlays.get().modal).toBe('settings');
    expect(stores.settings.get().settings.listFontSize).toBe(21);
  });

  it('apply-defaults commits and stores the defaults, keeps the window open and leaves the mirror alone', () => {
    const { model, stores } = setUp();
    stores.settings.set({ settings: { ...DEFAULT_SETTINGS, listFontSize: 40 } });
    model.dispatch({ type: 'applyDefaultSettings' });
    expect(stores.settings.get().settings).toEqual(DEFAULT_SETTINGS);
    expect(JSON.parse(localStorage.getItem(SETTINGS_STORAGE_KEY)!)).toEqual(DEFAULT_SETTINGS);
    expect(stores.overlays.get().modal).toBe('settings');
    expect(host.calls.some((c) => c.command === 'plugin:fs|write_text_file')).toBe(false);
  });

  it('apply-defaults takes the layout\'s own defaults', () => {
    const { model, stores } = setUp({ defaultSettings: TABLET_DEFAULT_SETTINGS });
    model.dispatch({ type: 'applyDefaultSettings' });
    expect(stores.settings.get().settings).toMatchObject({ lyricsFontSize: 18, chordFontWeight: 'normal', listRowHeight: 50 });
  });
});

describe('reset of all data', () => {
  it('runs after the mirror writes queued before it, removes the folder, clears storage and reloads', async () => {
    host.addFile(`${MIRROR}/settings.json`, '{}');
    localStorage.setItem(SETTINGS_STORAGE_KEY, '{}');
    const { model, reloads, settled } = setUp();
    host.delay('plugin:fs|write_text_file', 20);
    void mirrorQueue.writeMirrorLinks('{"/s.mp3":"/s.txt"}');
    model.dispatch({ type: 'resetAllData' });
    await settled();
    expect(host.folders.has(MIRROR)).toBe(false);
    expect(host.files.has(`${MIRROR}/lyrics_links.json`)).toBe(false);
    expect(localStorage.length).toBe(0);
    expect(reloads()).toBe(1);
  });

  it.each<[LanguageCode, string]>([
    ['en', RESET_FAILED_TEXT],
    ['tr', 'Veriler sıfırlanmadı: ayarlar klasörü kaldırılamadı. Hiçbir şey silinmedi.'],
    ['hi', 'डेटा रीसेट नहीं हुआ: सेटिंग्स फ़ोल्डर हटाया नहीं जा सका। कुछ भी नहीं मिटाया गया।'],
  ])('keeps local storage and says so (in %s) when the mirror folder cannot be removed', async (lang, shown) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    host.addFile(`${MIRROR}/settings.json`, '{}').failWhen('plugin:fs|remove', () => 'refused');
    localStorage.setItem(SETTINGS_STORAGE_KEY, '{"listFontSize":20}');
    const { model, stores, reloads, settled } = setUp();
    stores.settings.set({ lang });
    model.dispatch({ type: 'resetAllData' });
    await settled();
    await vi.waitFor(() => expect(host.dialogs.length).toBe(1));
    expect(localStorage.getItem(SETTINGS_STORAGE_KEY)).toBe('{"listFontSize":20}');
    expect(host.text(`${MIRROR}/settings.json`)).toBe('{}');
    expect(reloads()).toBe(0);
    expect(host.dialogs[0].args).toMatchObject({ message: shown });
    expect(log).toHaveBeenCalledWith('Failed to delete settings folder:', 'refused');
    expect(stores.overlays.get().modal).toBe('settings');
  });
});
