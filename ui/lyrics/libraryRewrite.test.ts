import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { patchTranslations, translationsFor } from '../i18n/translations';
import { createLibraryLock, type LibraryLock } from '../library/libraryLock';
import { LYRICS_PATH_KEY } from '../library/persistence/storageKeys';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { handleBulkCasing, handleBulkTrim, type RewriteRun } from './libraryRewrite';

patchTranslations();
const en = translationsFor('en', 'desktop');
const ROOT = '/home/user/Lyrics';
// windows-1254 "Şarkı\n" and UTF-16LE "ab" with its byte-order mark.
const CP1254 = [0xde, 0x61, 0x72, 0x6b, 0xfd, 0x0a];
const UTF16 = [0xff, 0xfe, 0x61, 0x00, 0x62, 0x00];

let host: FakeHost;
let lock: LibraryLock;
let alerts: string[];

beforeEach(() => {
  localStorage.clear();
  host = new FakeHost();
  setHostBridge(host);
  lock = createLibraryLock();
  alerts = [];
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

const bytes = (path: string) => [...(host.files.get(path) ?? [])];
function run(extra: Partial<RewriteRun> = {}): RewriteRun {
  return {
    translations: en, lock, alert: (t) => alerts.push(t), ask: async () => true, confirmCasing: async () => true,
    showResult: async (t) => { alerts.push(t); }, reload: vi.fn(), ...extra,
  };
}

describe('CLEAN', () => {
  it('trims every .txt file at any depth and counts processed and modified files', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile(`${ROOT}/a.txt`, '\n\n  Am\nsöz  \n\n')
      .addFile(`${ROOT}/Pop/b.TXT`, 'clean')
      .addFile(`${ROOT}/.hidden/c.txt`, 'ends with a break\n')
      .addFile(`${ROOT}/blank.txt`, ' \n\t\n')
      .addFile(`${ROOT}/notes.md`, '  not lyrics  ')
      .addFile(`${ROOT}/old.txt`, CP1254);
    const outcome = await handleBulkTrim(run());
    expect(outcome).toMatchObject({ kind: 'done', counts: { processed: 5, modified: 4, skipped: 0, failed: 0 } });
    expect(host.text(`${ROOT}/a.txt`)).toBe('Am\nsöz');
    expect(host.text(`${ROOT}/Pop/b.TXT`)).toBe('clean');
    expect(host.text(`${ROOT}/.hidden/c.txt`)).toBe('ends with a break');
    expect(host.text(`${ROOT}/blank.txt`)).toBe('');
    expect(host.text(`${ROOT}/notes.md`)).toBe('  not lyrics  ');
    // Changed, so written back as UTF-8.
    expect(host.text(`${ROOT}/old.txt`)).toBe('Şarkı');
    expect(alerts).toEqual(['Cleaning process completed successfully: 5 files processed, 4 files modified']);
  });

  it.each([
    ['no root', null, 'Please select a lyrics folder first.'],
    ['a root that is gone', '/home/user/Gone', 'An error occurred during the cleaning process.'],
  ])('%s', async (_name, root, message) => {
    if (root) localStorage.setItem(LYRICS_PATH_KEY, root);
    await handleBulkTrim(run());
    expect(alerts).toEqual([message]);
    expect(lock.get().running).toBeNull();
  });

  it('declining the question changes nothing', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile(`${ROOT}/a.txt`, ' x ');
    expect(await handleBulkTrim(run({ ask: async () => false }))).toEqual({ kind: 'declined' });
    expect(host.text(`${ROOT}/a.txt`)).toBe(' x ');
  });
});

describe('UPPER and NORMAL', () => {
  it('converts, leaves unchanged and wide files as their bytes, and reloads after the message', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile(`${ROOT}/a.txt`, 'Am C\r\ngel iki\r\n')
      .addFile(`${ROOT}/caps.txt`, 'ZATEN BÜYÜK')
      .addFile(`${ROOT}/crlf.txt`, 'ZATEN\r\nBÜYÜK')
      .addFile(`${ROOT}/old.txt`, [0x47, 0x45, 0x4c, 0x0a])
      .addFile(`${ROOT}/tr.txt`, CP1254)
      .addFile(`${ROOT}/wide.txt`, UTF16)
      .addFile(`${ROOT}/nul.txt`, [0x61, 0x00, 0x62]);
    const reload = vi.fn();
    const outcome = await handleBulkCasing('upper', run({ reload }));
    expect(outcome).toMatchObject({ kind: 'done', counts: { processed: 7, modified: 3, skipped: 2, failed: 0 } });
    expect(host.text(`${ROOT}/a.txt`)).toBe('Am C\nGEL İKİ\n');
    expect(host.text(`${ROOT}/caps.txt`)).toBe('ZATEN BÜYÜK');
    expect(host.text(`${ROOT}/crlf.txt`)).toBe('ZATEN\nBÜYÜK');
    expect(bytes(`${ROOT}/old.txt`)).toEqual([0x47, 0x45, 0x4c, 0x0a]);
    expect(host.text(`${ROOT}/tr.txt`)).toBe('ŞARKI\n');
    expect(bytes(`${ROOT}/wide.txt`)).toEqual(UTF16);
    expect(bytes(`${ROOT}/nul.txt`)).toEqual([0x61, 0x00, 0x62]);
    expect(alerts).toEqual(['3 lyric files have been converted to UPPERCASE. 2 files skipped, 0 files failed.']);
    expect(reload).toHaveBeenCalledOnce();
  });

  it('skips a file that vanished, counts a failed write, keeps the old file and still reports', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile(`${ROOT}/gone.txt`, 'x').addFile(`${ROOT}/locked.txt`, 'y').addFile(`${ROOT}/ok.txt`, 'z');
    host.failWhen('plugin:fs|read_file', (a) => (a.path === `${ROOT}/gone.txt` ? 'No such file or directory' : null));
    host.failWhen('plugin:fs|write_text_file', () => null);
    const realInvoke = host.invoke.bind(host);
    vi.spyOn(host, 'invoke').mockImplementation(async (command, args, options) => {
      if (command === 'plugin:fs|write_text_file' && options?.headers?.path === encodeURIComponent(`${ROOT}/locked.txt`)) throw 'Permission denied';
      return realInvoke(command, args, options);
    });
    const outcome = await handleBulkCasing('normal', run());
    expect(outcome).toMatchObject({ kind: 'done', counts: { processed: 3, modified: 1, skipped: 1, failed: 1 } });
    expect(host.text(`${ROOT}/locked.txt`)).toBe('y');
    expect(host.text(`${ROOT}/ok.txt`)).toBe('Z');
    expect(alerts).toEqual(['1 lyric files have been converted to NORMAL casing. 1 files skipped, 1 files failed.']);
  });

  it('an unlistable root fails the run without a reload', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, '/home/user/Gone');
    const reload = vi.fn();
    expect((await handleBulkCasing('upper', run({ reload }))).kind).toBe('failed');
    expect(alerts).toEqual(['An error occurred during the conversion process.']);
    expect(reload).not.toHaveBeenCalled();
  });
});

describe('the shared lock', () => {
  it('refuses a second run while one runs, and frees itself at the end', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile(`${ROOT}/a.txt`, 'bir');
    let open!: () => void;
    const gate = new Promise<void>((resolve) => { open = resolve; });
    const realInvoke = host.invoke.bind(host);
    vi.spyOn(host, 'invoke').mockImplementation(async (command, args, options) => {
      if (command === 'plugin:fs|read_file') await gate;
      return realInvoke(command, args, options);
    });
    const first = handleBulkCasing('upper', run());
    await vi.waitFor(() => expect(lock.get().running).toBe('upper'));
    const second = await handleBulkTrim(run());
    expect(second).toEqual({ kind: 'busy', running: 'upper' });
    let saved = false;
    const save = lock.whenFree().then(() => { saved = true; });
    await Promise.resolve();
    expect(saved).toBe(false);
    open();
    await first;
    await save;
    expect(lock.get().running).toBeNull();
    expect(alerts[0]).toBe('Another library-wide operation is running. Please wait until it finishes.');
    expect(host.text(`${ROOT}/a.txt`)).toBe('BİR');
  });
});
