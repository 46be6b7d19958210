import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { patchTranslations, translationsFor } from '../../i18n/translations';
import { setHostBridge } from '../../platform/host';
import { FakeHost } from '../../tests/fakeHost';
import { createMirrorQueue } from '../persistence/mirrorQueue';
import { runStartupLoad } from '../persistence/startupLoad';
import {
  BACKUP_MEMBERS, backupFileName, backupFromStorage, checkBackup, encodeBackup, handleBackup, handleRestore, recoverInterruptedRestore,
  RESTORE_MARK_KEY, type BackupFile, type MirrorAccess,
} from './backup';

patchTranslations();
const en = translationsFor('en', 'desktop');
const MIRROR = '/home/user/AppData/Roaming/lyrova';
let host: FakeHost;
let alerts: string[];
let mirror: MirrorAccess;

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  setHostBridge(host);
  alerts = [];
  const queue = createMirrorQueue();
  mirror = queue;
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => { setHostBridge(null); vi.restoreAllMocks(); });

const full: BackupFile = {
  settings: '{"prompterEnabled":true,"prompterSpeed":3}', fileInfos: '{"/L/a.txt":{"ton":"LA"},"/S/s.mp3":{"bpm":"120.000"}}',
  infraLyricsMap: '{\n    "/S/s.mp3": "/L/a.txt"\n}', sortOrders: '{"root":["/L/b"]}', lyricsPath: '/L', infraPath: '/S', lang: 'tr',
  extraSounds: '[{"name":null,"path":null,"volume":50,"loop":false}]',
};
const run = (extra = {}) => ({ translations: en, mirror, alert: (t: string) => alerts.push(t), reload: vi.fn(), ...extra });

describe('the backup document', () => {
  it('holds the eight members in order, 2-space JSON, nulls where nothing is stored', () => {
    const text = encodeBackup(backupFromStorage(localStorage));
    expect(Object.keys(JSON.parse(text))).toEqual([...BACKUP_MEMBERS]);
    expect(text).toBe(`{\n${BACKUP_MEMBERS.map((m) => `  "${m}": null`).join(',\n')}\n}`);
  });

  it.each([
    [new Date(2025, 2, 5, 9, 7, 59), 'backup_2025.03.05_09.07.lrv'],
    [new Date(2025, 11, 31, 23, 59, 59, 999), 'backup_2025.12.31_23.59.lrv'],
    [new Date(2026, 0, 1, 0, 0), 'backup_2026.01.01_00.00.lrv'],
  ])('%s is named %s', (date, name) => expect(backupFileName(date)).toBe(name));

  it('takes file infos, links and roots from the mirror files, and reads the clock once', async () => {
    localStorage.setItem('lyrova-file-infos', '{"/old.txt":{}}');
    localStorage.setItem('lyricsPath', '/local');
    host.addFile(`${MIRROR}/settings.json`, JSON.stringify({
      general: { lyrics_folder: '/L', music_folder: '' },
      additional_info: { lyrics: { '/L/a.txt': { ton: 'LA' } }, music: { '/S/s.mp3': { bpm: '120.000', kategori: 'POP' } } },
    }));
    host.addFile(`${MIRROR}/lyrics_links.json`, '{\n    "/S/s.mp3": "/L/a.txt"\n}');
    host.answerDialogs('/home/user/b.lrv');
    const now = vi.fn(() => new Date(2025, 2, 5, 9, 7));
    expect(await handleBackup(run({ now }))).toEqual({ kind: 'saved', path: '/home/user/b.lrv' });
    expect(now).toHaveBeenCalledOnce();
    expect(host.dialogs[0].args).toMatchObject({ options: { defaultPath: '/local/backup_2025.03.05_09.07.lrv', filters: [{ name: 'lyrovane Backup', extensions: ['lrv'] }] } });
    const saved = JSON.parse(host.text('/home/user/b.lrv')!);
    expect(JSON.parse(saved.fileInfos)).toEqual({ '/L/a.txt': { ton: 'LA' }, '/S/s.mp3': { bpm: '120.000', grup: 'POP' } });
    expect(saved).toMatchObject({ lyricsPath: '/L', infraPath: null, infraLyricsMap: '{\n    "/S/s.mp3": "/L/a.txt"\n}' });
    expect(alerts).toEqual(['Backup created successfully.']);
  });

  it('a cancelled dialog shows nothing; a failed write says so', async () => {
    expect(await handleBackup(run())).toEqual({ kind: 'cancelled' });
    host.answerDialogs('/nowhere/b.lrv');
    expect((await handleBackup(run())).kind).toBe('failed');
    expect(alerts).toEqual(['An error occurred during backup.']);
  });
});

describe('checking a backup', () => {
  const doc = (patch: Record<string, unknown>) => JSON.stringify({ ...full, ...patch });
  const { lang: _l, ...withoutLang } = full;
  it.each([
    ['not JSON', '{"settings": nul'],
    ['truncated', encodeBackup(full).slice(0, 120)],
    ['the JSON null', 'null'],
    ['a number', '42'],
    ['a list', '[]'],
    ['a member missing', JSON.stringify(withoutLang)],
    ['a foreign member', doc({ extra: null })],
    ['a member that is a number', doc({ sortOrders: 3 })],
    ['settings that are not an object', doc({ settings: '[1]' })],
    ['settings that do not parse', doc({ settings: '{"a":' })],
    ['file infos with a bad record', doc({ fileInfos: '{"/a.txt": 5}' })],
    ['links that are not texts', doc({ infraLyricsMap: '{"/s.mp3": 1}' })],
    ['sort orders that are not lists', doc({ sortOrders: '{"root": "x"}' })],
    ['an unknown language', doc({ lang: 'xx' })],
    ['extra sounds that are not a list', doc({ extraSounds: '{}' })],
  ])('refuses %s', (_name, text) => expect(checkBackup(text).ok).toBe(false));

  it.each([
    ['a full backup', encodeBackup(full)],
    ['eight nulls', encodeBackup(backupFromStorage(localStorage))],
    ['empty texts', doc({ settings: '', lang: '' })],
  ])('accepts %s', (_name, text) => expect(checkBackup(text).ok).toBe(true));
});

describe('restoring', () => {
  const stored = () => Object.fromEntries(['lyrova-settings', 'lyrova-file-infos', 'lyrova-infra-lyrics-map', 'lyrova-sort-orders',
    'lyricsPath', 'infraPath', 'lyrova-lang', 'lyrova-extra-sounds'].map((k) => [k, localStorage.getItem(k)]));

  beforeEach(() => {
    localStorage.setItem('lyrova-sort-orders', '{"root":["/old"]}');
    localStorage.setItem('lyrova-lang', 'en');
    host.addFolder(MIRROR);
    host.addFile(`${MIRROR}/settings.json`, JSON.stringify({ additional_info: { lyrics: { '/L/keep.txt': { ton: 'DO' } }, music: {} } }));
  });

  it('writes every held member, brings the mirror in line and reloads', async () => {
    host.addFile('/home/user/b.lrv', encodeBackup({ ...full, sortOrders: null }));
    host.answerDialogs('/home/user/b.lrv');
    const reload = vi.fn();
    expect(await handleRestore(run({ reload }))).toEqual({ kind: 'restored' });
    expect(stored()).toEqual({
      'lyrova-settings': full.settings, 'lyrova-file-infos': full.fileInfos, 'lyrova-infra-lyrics-map': full.infraLyricsMap,
      'lyrova-sort-orders': '{"root":["/old"]}', lyricsPath: '/L', infraPath: '/S', 'lyrova-lang': 'tr', 'lyrova-extra-sounds': full.extraSounds,
    });
    expect(host.text(`${MIRROR}/lyrics_links.json`)).toBe(full.infraLyricsMap);
    const mirrorSettings = JSON.parse(host.text(`${MIRROR}/settings.json`)!);
    expect(mirrorSettings.general).toEqual({ lyrics_folder: '/L', music_folder: '/S', prompter_enabled: true, prompter_speed: 3 });
    expect(Object.keys(mirrorSettings.additional_info.lyrics)).toEqual(['/L/keep.txt', '/L/a.txt']);
    expect(mirrorSettings.additional_info.music['/S/s.mp3']).toEqual({ bpm: '120.000' });
    expect(alerts).toEqual(['Backup restored successfully. The application is restarting...']);
    expect(reload).toHaveBeenCalledOnce();
  });

  it('reloads only once the success message is closed', async () => {
    host.addFile('/home/user/b.lrv', encodeBackup({ ...full, sortOrders: null }));
    host.answerDialogs('/home/user/b.lrv');
    const reload = vi.fn();
    let close: () => void = () => {};
    const shown = new Promise<void>((r) => { close = r; });
    const restore = handleRestore(run({ reload, alert: () => shown }));
    await vi.waitFor(() => expect(localStorage.getItem('lyrova-lang')).toBe('tr'));
    await new Promise((r) => setTimeout(r, 0));
    expect(reload).not.toHaveBeenCalled();
    close();
    expect(await restore).toEqual({ kind: 'restored' });
    expect(reload).toHaveBeenCalledOnce();
  });

  it.each([
    ['a truncated file', () => encodeBackup(full).slice(0, 90)],
    ['a foreign JSON file', () => '{"name": "package", "version": "1.0.0"}'],
    ['a hand-broken member', () => encodeBackup({ ...full, fileInfos: '{"/a.txt": ' })],
  ])('%s changes nothing', async (_name, content) => {
    const before = stored();
    const mirrorBefore = host.text(`${MIRROR}/settings.json`);
    host.addFile('/home/user/b.lrv', content());
    host.answerDialogs('/home/user/b.lrv');
    const reload = vi.fn();
    expect((await handleRestore(run({ reload }))).kind).toBe('invalid');
    expect(stored()).toEqual(before);
    expect(host.text(`${MIRROR}/settings.json`)).toBe(mirrorBefore);
    expect(host.files.has(`${MIRROR}/lyrics_links.json`)).toBe(false);
    expect(alerts).toEqual(['An error occurred while restoring the backup. The file may be corrupt.']);
    expect(reload).not.toHaveBeenCalled();
  });

  it('a mirror update that fails is a failure: local storage and the links file go back, no reload', async () => {
    host.addFile(`${MIRROR}/lyrics_links.json`, '{"old": "links"}');
    const realInvoke = host.invoke.bind(host);
    vi.spyOn(host, 'invoke').mockImplementation(async (command, args, options) => {
      if (command === 'plugin:fs|write_text_file' && options?.headers?.path === encodeURIComponent(`${MIRROR}/settings.json`)) throw 'disk full';
      return realInvoke(command, args, options);
    });
    const before = stored();
    host.addFile('/home/user/b.lrv', encodeBackup(full));
    host.answerDialogs('/home/user/b.lrv');
    const reload = vi.fn();
    expect((await handleRestore(run({ reload }))).kind).toBe('failed');
    expect(stored()).toEqual(before);
    expect(host.text(`${MIRROR}/lyrics_links.json`)).toBe('{"old": "links"}');
    expect(alerts).toEqual(['The backup could not be written to the program\'s data folder, so nothing was restored.']);
    expect(reload).not.toHaveBeenCalled();
  });

  it('a cancelled dialog does nothing', async () => {
    expect(await handleRestore(run())).toEqual({ kind: 'cancelled' });
    expect(alerts).toEqual([]);
  });
});

describe('a restore cut off by a crash', () => {
  const LINKS = `${MIRROR}/lyrics_links.json`;
  const SETTINGS = `${MIRROR}/settings.json`;
  const JOURNAL = `${MIRROR}/restore_journal.json`;
  const KEYS = ['lyrova-settings', 'lyrova-file-infos', 'lyrova-infra-lyrics-map', 'lyrova-sort-orders', 'lyricsPath', 'infraPath', 'lyrova-lang', 'lyrova-extra-sounds'];
  const stored = () => Object.fromEntries(KEYS.map((k) => [k, localStorage.getItem(k)]));
  const restored = {
    'lyrova-settings': full.settings, 'lyrova-file-infos': full.fileInfos, 'lyrova-infra-lyrics-map': full.infraLyricsMap,
    'lyrova-sort-orders': full.sortOrders, lyricsPath: '/L', infraPath: '/S', 'lyrova-lang': 'tr', 'lyrova-extra-sounds': full.extraSounds,
  };
  const OLD_SETTINGS = JSON.stringify({ general: { lyrics_folder: '/oldL' } });

  class MemoryStorage {
    readonly values = new Map<string, string>();
    getItem(key: string) { return this.values.get(key) ?? null; }
    setItem(key: string, value: string) { this.values.set(key, String(value)); }
    removeItem(key: string) { this.values.delete(key); }
  }

  let session: MemoryStorage;
  let oldStorage: Record<string, string | null>;

  beforeEach(() => {
    localStorage.setItem('lyrova-lang', 'en');
    localStorage.setItem('lyricsPath', '/oldL');
    host.addFile(LINKS, '{"old": "links"}').addFile(SETTINGS, OLD_SETTINGS).addFile('/home/user/b.lrv', encodeBackup(full));
    session = new MemoryStorage();
    oldStorage = stored();
  });

  // The restore runs until the nth write of the target, which never returns: the process is gone there.
  async function crashAt(target: string, nth = 1): Promise<void> {
    const realInvoke = host.invoke.bind(host);
    let seen = 0;
    let reached!: () => void;
    const hit = new Promise<void>((resolve) => { reached = resolve; });
    const spy = vi.spyOn(host, 'invoke').mockImplementation((command, args, options) => {
      if (command === 'plugin:fs|write_text_file' && decodeURIComponent(options?.headers?.path ?? '') === target && ++seen === nth) {
        reached();
        return new Promise(() => {});
      }
      return realInvoke(command, args, options);
    });
    host.answerDialogs('/home/user/b.lrv');
    // The queue of the page that crashed stays stuck with it.
    void handleRestore(run({ session, mirror: createMirrorQueue() }));
    await hit;
    spy.mockRestore();
  }

  // What a crash of the host loses: local storage the web view had not yet written to disk, and the session.
  function hostCrash(): void {
    for (const [key, value] of Object.entries(oldStorage)) {
      if (value === null) localStorage.removeItem(key);
      else localStorage.setItem(key, value);
    }
    localStorage.removeItem(RESTORE_MARK_KEY);
    session = new MemoryStorage();
  }

  const start = () => recoverInterruptedRestore({ storage: localStorage, mirror: createMirrorQueue(), session });

  function expectBackupInForce(): void {
    expect(stored()).toEqual(restored);
    expect(host.text(LINKS)).toBe(full.infraLyricsMap);
    expect(JSON.parse(host.text(SETTINGS)!).general).toEqual({ lyrics_folder: '/L', music_folder: '/S', prompter_enabled: true, prompter_speed: 3 });
  }

  it.each([
    ['before the links file', LINKS, 1],
    ['before settings.json', SETTINGS, 1],
    ['before the journal says applied', JOURNAL, 2],
  ])('a crash %s: the next start completes the restore, after a page or a host crash', async (_when, target, nth) => {
    for (const crash of ['page', 'host'] as const) {
      localStorage.clear();
      for (const [key, value] of Object.entries(oldStorage)) if (value !== null) localStorage.setItem(key, value);
      host.addFile(LINKS, '{"old": "links"}').addFile(SETTINGS, OLD_SETTINGS);
      session = new MemoryStorage();
      await crashAt(target, nth);
      if (crash === 'host') hostCrash();
      expect(await start(), crash).toBe('completed');
      expectBackupInForce();
      // The page started again on it in the same session; the journal waits for a later one.
      expect(await start()).toBe('waiting');
      session = new MemoryStorage();
      expect(await start()).toBe('none');
      expect(host.files.has(JOURNAL)).toBe(false);
      expectBackupInForce();
    }
  });

  it('a start that cannot complete the restore puts everything back as it was', async () => {
    await crashAt(SETTINGS);
    hostCrash();
    const realInvoke = host.invoke.bind(host);
    vi.spyOn(host, 'invoke').mockImplementation(async (command, args, options) => {
      if (command === 'plugin:fs|write_text_file' && decodeURIComponent(options?.headers?.path ?? '') === SETTINGS) throw 'disk full';
      return realInvoke(command, args, options);
    });
    expect(await start()).toBe('rolled-back');
    expect(stored()).toEqual(oldStorage);
    expect(localStorage.getItem(RESTORE_MARK_KEY)).toBeNull();
    expect(host.text(LINKS)).toBe('{"old": "links"}');
    expect(host.text(SETTINGS)).toBe(OLD_SETTINGS);
    expect(host.files.has(JOURNAL)).toBe(false);
  });

  it('after a whole restore, a host crash that lost local storage gets the backup\'s values again', async () => {
    host.answerDialogs('/home/user/b.lrv');
    expect(await handleRestore(run({ session }))).toEqual({ kind: 'restored' });
    hostCrash();
    expect(stored()).toEqual(oldStorage);
    expect(await start()).toBe('reapplied');
    expectBackupInForce();
  });

  it('a later start in a new session drops the journal and keeps what the user changed since', async () => {
    host.answerDialogs('/home/user/b.lrv');
    expect(await handleRestore(run({ session }))).toEqual({ kind: 'restored' });
    localStorage.setItem('lyrova-lang', 'de');
    host.addFile(LINKS, '{"/S/new.mp3": "/L/new.txt"}');
    session = new MemoryStorage();
    expect(await start()).toBe('none');
    expect(localStorage.getItem('lyrova-lang')).toBe('de');
    expect(host.text(LINKS)).toBe('{"/S/new.mp3": "/L/new.txt"}');
    expect(host.files.has(JOURNAL)).toBe(false);
  });

  it('a journal that cannot be written stops the restore before anything changes', async () => {
    const realInvoke = host.invoke.bind(host);
    vi.spyOn(host, 'invoke').mockImplementation(async (command, args, options) => {
      if (command === 'plugin:fs|write_text_file' && decodeURIComponent(options?.headers?.path ?? '') === JOURNAL) throw 'read-only file system';
      return realInvoke(command, args, options);
    });
    host.answerDialogs('/home/user/b.lrv');
    expect((await handleRestore(run({ session }))).kind).toBe('failed');
    expect(stored()).toEqual(oldStorage);
    expect(host.text(LINKS)).toBe('{"old": "links"}');
    expect(host.text(SETTINGS)).toBe(OLD_SETTINGS);
    expect(alerts).toEqual(['The backup could not be written to the program\'s data folder, so nothing was restored.']);
  });

  it('the start-up load mends a cut-off restore first and starts the page again', async () => {
    await crashAt(LINKS);
    hostCrash();
    const reload = vi.fn();
    void runStartupLoad({ queue: createMirrorQueue(), session, reload });
    await vi.waitFor(() => expect(reload).toHaveBeenCalledOnce());
    expectBackupInForce();
    const next = await runStartupLoad({ queue: createMirrorQueue(), session, reload });
    expect(next).toMatchObject({ lyricsPath: '/L', infraPath: '/S', infraLyricsMap: { '/S/s.mp3': '/L/a.txt' } });
    expect(reload).toHaveBeenCalledOnce();
  });
});
