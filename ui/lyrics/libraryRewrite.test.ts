import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { patchTranslations, translationsFor } from '../i18n/translations';
import { createLibraryLock, type LibraryLock } from '../library/libraryLock';
import { LYRICS_PATH_KEY } from '../library/persistence/storageKeys';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { handleBulkCasing, handleBulkTrim, pluralText, problemSuffix, type RewriteRun } from './libraryRewrite';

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
    expect(outcome).toMatchObject({ kind: 'done', counts: { processed: 5, modified: 4, skippedFiles: [], skippedFolders: [] } });
    expect(host.text(`${ROOT}/a.txt`)).toBe('Am\nsöz');
    expect(host.text(`${ROOT}/Pop/b.TXT`)).toBe('clean');
    expect(host.text(`${ROOT}/.hidden/c.txt`)).toBe('ends with a break');
    expect(host.text(`${ROOT}/blank.txt`)).toBe('');
    expect(host.text(`${ROOT}/notes.md`)).toBe('  not lyrics  ');
    // Changed, and written back in its own encoding.
    expect(bytes(`${ROOT}/old.txt`)).toEqual(CP1254.slice(0, -1));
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
    expect(outcome).toMatchObject({ kind: 'done', counts: { processed: 7, modified: 3 } });
    expect(host.text(`${ROOT}/a.txt`)).toBe('Am C\nGEL İKİ\n');
    expect(host.text(`${ROOT}/caps.txt`)).toBe('ZATEN BÜYÜK');
    expect(host.text(`${ROOT}/crlf.txt`)).toBe('ZATEN\nBÜYÜK');
    expect(bytes(`${ROOT}/old.txt`)).toEqual([0x47, 0x45, 0x4c, 0x0a]);
    // "ŞARKI\n" in windows-1254, as the file was.
    expect(bytes(`${ROOT}/tr.txt`)).toEqual([0xde, 0x41, 0x52, 0x4b, 0x49, 0x0a]);
    expect(bytes(`${ROOT}/wide.txt`)).toEqual(UTF16);
    expect(bytes(`${ROOT}/nul.txt`)).toEqual([0x61, 0x00, 0x62]);
    expect(alerts).toEqual([
      '3 lyric files have been converted to UPPERCASE.\n\n2 files were left as they were:\nencoding not certain (2): wide.txt, nul.txt',
    ]);
    expect(reload).toHaveBeenCalledOnce();
  });

  it('names a file that vanished and one whose write failed, keeps the old file and still reports', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile(`${ROOT}/gone.txt`, 'x').addFile(`${ROOT}/locked.txt`, 'y').addFile(`${ROOT}/ok.txt`, 'z');
    host.failWhen('plugin:fs|read_file', (a) => (a.path === `${ROOT}/gone.txt` ? 'No such file or directory' : null));
    const realInvoke = host.invoke.bind(host);
    vi.spyOn(host, 'invoke').mockImplementation(async (command, args, options) => {
      if (command === 'plugin:fs|write_text_file' && options?.headers?.path === encodeURIComponent(`${ROOT}/locked.txt`)) throw 'Permission denied';
      return realInvoke(command, args, options);
    });
    const outcome = await handleBulkCasing('normal', run());
    expect(outcome).toMatchObject({ kind: 'done', counts: { processed: 3, modified: 1 } });
    expect(host.text(`${ROOT}/locked.txt`)).toBe('y');
    expect(host.text(`${ROOT}/ok.txt`)).toBe('Z');
    expect(alerts).toEqual([
      '1 lyric files have been converted to NORMAL casing.\n\n2 files were left as they were:\ncould not be read (1): gone.txt\ncould not be written (1): locked.txt',
    ]);
  });

  it('an unlistable root fails the run without a reload', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, '/home/user/Gone');
    const reload = vi.fn();
    expect((await handleBulkCasing('upper', run({ reload }))).kind).toBe('failed');
    expect(alerts).toEqual(['An error occurred during the conversion process.']);
    expect(reload).not.toHaveBeenCalled();
  });
});

describe('the calls a run makes', () => {
  it('lists the library and reads its texts in a call per answer, reading alone only what no answer had room for', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.libraryTextBound = 64;
    host.addFile(`${ROOT}/a.txt`, 'bir').addFile(`${ROOT}/Pop/Eski/b.txt`, 'iki').addFile(`${ROOT}/Pop/big.txt`, 'üç '.repeat(40))
      .addFile(`${ROOT}/.gizli.txt`, 'dört').addFile(`${ROOT}/Pop/c.txt`, 'BEŞ');
    const outcome = await handleBulkCasing('upper', run());
    expect(outcome).toMatchObject({ kind: 'done', counts: { processed: 5, modified: 4, skippedFiles: [] } });
    expect([`${ROOT}/a.txt`, `${ROOT}/Pop/Eski/b.txt`, `${ROOT}/.gizli.txt`].map((p) => host.text(p))).toEqual(['BİR', 'İKİ', 'DÖRT']);
    expect(host.text(`${ROOT}/Pop/big.txt`)).toBe('ÜÇ '.repeat(40));
    const counted = (command: string) => host.calls.filter((c) => c.command === command);
    // The root's answer, and one for Pop, whose texts did not fit in it; no folder is listed on its own.
    expect(counted('read_library_folder').map((c) => c.args.path)).toEqual([ROOT, `${ROOT}/Pop`]);
    expect(counted('plugin:fs|read_dir')).toHaveLength(0);
    // The file past the bound and the one whose name starts with "." (the listing never reads those).
    expect(counted('plugin:fs|read_file').map((c) => c.args.path).sort()).toEqual([`${ROOT}/.gizli.txt`, `${ROOT}/Pop/big.txt`]);
    expect(counted('plugin:fs|write_text_file')).toHaveLength(4);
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
      if (command === 'read_library_folder') await gate;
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

describe('what a run leaves as it was', () => {
  it('writes only inside the root: links leading out are skipped and named, their targets keep their bytes', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile('/home/user/private/notes.txt', 'gizli').addFile(`${ROOT}/in.txt`, 'iç')
      .addLink(`${ROOT}/abs.txt`, '/home/user/private/notes.txt')
      .addLink(`${ROOT}/Sub/rel.txt`, '../../private/notes.txt');
    const outcome = await handleBulkCasing('upper', run());
    expect(outcome).toMatchObject({ kind: 'done', counts: { processed: 3, modified: 1 } });
    expect(host.text('/home/user/private/notes.txt')).toBe('gizli');
    expect(host.text(`${ROOT}/in.txt`)).toBe('İÇ');
    // Still links.
    expect(host.symlinks.get(`${ROOT}/abs.txt`)).toBe('/home/user/private/notes.txt');
    expect(alerts).toEqual([
      '1 lyric files have been converted to UPPERCASE.\n\n2 files were left as they were:\nlink leads outside the lyrics folder (2): Sub/rel.txt, abs.txt',
    ]);
  });

  it('leaves a file another program saved between the read and the write, and counts it as changed', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile(`${ROOT}/a.txt`, 'ilk kıta').addFile(`${ROOT}/b.txt`, 'öbür');
    const realInvoke = host.invoke.bind(host);
    vi.spyOn(host, 'invoke').mockImplementation(async (command, args, options) => {
      if (command === 'plugin:fs|write_text_file' && options?.headers?.path === encodeURIComponent(`${ROOT}/a.txt`)) {
        host.addFile(`${ROOT}/a.txt`, 'ilk kıta\nyeni kıta');
      }
      return realInvoke(command, args, options);
    });
    const outcome = await handleBulkTrim(run());
    expect(outcome).toMatchObject({ kind: 'done' });
    expect(await handleBulkCasing('upper', run())).toMatchObject({ counts: { processed: 2, modified: 1 } });
    expect(host.text(`${ROOT}/a.txt`)).toBe('ilk kıta\nyeni kıta');
    expect(host.text(`${ROOT}/b.txt`)).toBe('ÖBÜR');
    expect(alerts.at(-1)).toBe(
      '1 lyric files have been converted to UPPERCASE.\n\n1 file was left as it was:\nchanged since it was read (1): a.txt',
    );
  });

  it('never rewrites a file whose encoding is not certain, and keeps each file in its own', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    // 你好世界 as UTF-16LE without a byte-order mark: no NUL byte, valid as UTF-8.
    const utf16 = [0x60, 0x4f, 0x7d, 0x59, 0x16, 0x4e, 0x4c, 0x75];
    // UTF-8 with one stray byte.
    const stray = [...new TextEncoder().encode('şarkı '), 0xff, ...new TextEncoder().encode(' söz')];
    const bom = [0xef, 0xbb, 0xbf, ...new TextEncoder().encode('gel')];
    host.addFile(`${ROOT}/utf16.txt`, utf16).addFile(`${ROOT}/stray.txt`, stray).addFile(`${ROOT}/bom.txt`, bom)
      .addFile(`${ROOT}/tr.txt`, CP1254);
    const outcome = await handleBulkCasing('upper', run());
    expect(outcome).toMatchObject({ counts: { processed: 4, modified: 2 } });
    expect(bytes(`${ROOT}/utf16.txt`)).toEqual(utf16);
    expect(bytes(`${ROOT}/stray.txt`)).toEqual(stray);
    expect(bytes(`${ROOT}/bom.txt`)).toEqual([0xef, 0xbb, 0xbf, 0x47, 0x45, 0x4c]);
    expect(bytes(`${ROOT}/tr.txt`)).toEqual([0xde, 0x41, 0x52, 0x4b, 0x49, 0x0a]);
    expect(alerts).toEqual([
      '2 lyric files have been converted to UPPERCASE.\n\n2 files were left as they were:\nencoding not certain (2): utf16.txt, stray.txt',
    ]);
  });

  it('names a sub-folder it could not list, with the reason, and converts the rest', async () => {
    localStorage.setItem(LYRICS_PATH_KEY, ROOT);
    host.addFile(`${ROOT}/Locked/x.txt`, 'x').addFile(`${ROOT}/a.txt`, 'a');
    host.failWhen('plugin:fs|read_dir', (a) => (a.path === `${ROOT}/Locked` ? `failed to read directory ${ROOT}/Locked: Permission denied (os error 13)` : null));
    const warn = vi.spyOn(console, 'warn');
    await handleBulkTrim(run());
    expect(alerts).toEqual([
      'Cleaning process completed successfully: 1 files processed, 0 files modified\n\n1 folder could not be read:\nLocked (Permission denied (os error 13))',
    ]);
    expect(warn).not.toHaveBeenCalled();
  });

  it('shows five names per reason and counts the rest, with each language\'s plural forms', () => {
    const skippedFiles = Array.from({ length: 7 }, (_, i) => ({ path: `${ROOT}/${i}.txt`, reason: 'encoding' as const }));
    expect(problemSuffix(en, ROOT, { processed: 7, modified: 0, skippedFiles, skippedFolders: [] }))
      .toBe('7 files were left as they were:\nencoding not certain (7): 0.txt, 1.txt, 2.txt, 3.txt, 4.txt and 2 more');
    const ru = translationsFor('ru', 'desktop');
    expect([1, 3, 5, 21].map((n) => pluralText(ru, 'tool_files_left', n))).toEqual([
      '1 файл оставлен без изменений:', 'Оставлено без изменений файлов — 3:', 'Оставлено без изменений файлов — 5:', '21 файл оставлен без изменений:',
    ]);
    expect(pluralText(translationsFor('ar', 'desktop'), 'tool_folders_left', 2)).toBe('مجلدات تعذّرت قراءتها — 2:');
    expect(pluralText(translationsFor('tr', 'tablet'), 'tool_files_left', 1)).toBe('1 dosya olduğu gibi bırakıldı:');
    expect(pluralText(en, 'tool_folders_left', 1)).toBe('1 folder could not be read:');
  });
});
