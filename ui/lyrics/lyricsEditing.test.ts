import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { patchTranslations, translationsFor } from '../i18n/translations';
import { createLibraryLock } from '../library/libraryLock';
import { setHostBridge } from '../platform/host';
import { FakeHost } from '../tests/fakeHost';
import { fileShapeOf, planEditorOpening, saveEditedLyrics, withNodeContent } from './lyricsEditing';

patchTranslations();
const en = translationsFor('en', 'desktop');
const lyricsFile: LibraryNode = { name: 'a', type: 'file', path: '/L/a.txt' };
const song: LibraryNode = { name: 's', type: 'file', path: '/S/s.mp3' };
let host: FakeHost;

beforeEach(() => {
  host = new FakeHost();
  setHostBridge(host);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => { setHostBridge(null); vi.restoreAllMocks(); });

describe('opening the editor', () => {
  it.each([
    ['a lyrics file, trimmed', lyricsFile, 'lyrics', {}, { '/L/a.txt': '\n Am\nsöz \r\n' },
      { isEditorReadOnly: false, editorInitialContent: 'Am\nsöz', editedFile: '/L/a.txt' }],
    ['a windows-1254 file', lyricsFile, 'lyrics', {}, { '/L/a.txt': [0xde, 0x61, 0x72, 0x6b, 0xfd] },
      { isEditorReadOnly: false, editorInitialContent: 'Şarkı' }],
    ['a song with lyrics, from lyrics mode', song, 'lyrics', { '/S/s.mp3': '/L/a.txt' }, { '/L/a.txt': 'x' },
      { isEditorReadOnly: false, editedFile: '/L/a.txt', editedItem: song }],
    ['a song without lyrics', song, 'infra', {}, {}, { isEditorReadOnly: true, editorReadOnlyReason: 'unlinked', editorInitialContent: '' }],
    ['a file that does not read', lyricsFile, 'lyrics', {}, {}, { isEditorReadOnly: true, editorReadOnlyReason: 'unreadable', editedFile: null }],
    ['a UTF-16 file', lyricsFile, 'lyrics', {}, { '/L/a.txt': [0xff, 0xfe, 0x61, 0] }, { isEditorReadOnly: true, editorReadOnlyReason: 'notText' }],
    ['a link to an audio file', song, 'infra', { '/S/s.mp3': '/S/other.mp3' }, {}, { isEditorReadOnly: true, editorReadOnlyReason: 'notText' }],
  ] as const)('%s', async (_name, item, mode, linkMap, files, expected) => {
    for (const [path, content] of Object.entries(files)) host.addFile(path, content as string | number[]);
    const plan = await planEditorOpening({ item, mode, linkMap, lyricsToDisplay: 'shown' });
    expect(plan).toMatchObject({ isEditingLyrics: true, ...expected });
  });

  it('a folder or nothing opens nothing', async () => {
    expect(await planEditorOpening({ item: { name: 'F', type: 'folder', path: '/L/F' }, mode: 'lyrics', linkMap: {}, lyricsToDisplay: null })).toBeNull();
    expect(await planEditorOpening({ item: null, mode: 'lyrics', linkMap: {}, lyricsToDisplay: null })).toBeNull();
  });
});

describe('saving', () => {
  const alerts: string[] = [];
  const input = (file: string | null, plainText: string, extra = {}) => ({
    state: { editedFile: file, editedItem: lyricsFile, isEditorReadOnly: false, ...extra }, plainText, translations: en,
    lock: createLibraryLock(), alert: (t: string) => alerts.push(t),
  });
  beforeEach(() => { alerts.length = 0; host.addFolder('/L'); });

  it('writes the text as UTF-8 without a byte-order mark', async () => {
    expect(await saveEditedLyrics(input('/L/a.txt', 'Am\u200b <Intro>\nsöz'))).toMatchObject({ kind: 'saved', text: 'Am\u200b <Intro>\nsöz' });
    expect([...host.files.get('/L/a.txt')!]).toEqual([...new TextEncoder().encode('Am\u200b <Intro>\nsöz')]);
  });

  it.each([
    ['read-only', '/L/a.txt', 'x', { isEditorReadOnly: true }, { kind: 'nothing' }, []],
    ['no file', null, 'x', {}, { kind: 'nothing' }, []],
    ['not a .txt path', '/L/a.mp3', 'x', {}, { kind: 'failed' }, ['Save error!']],
    ['a NUL character', '/L/a.txt', 'a\0b', {}, { kind: 'failed' }, ['Save error!']],
    ['a failed write', '/Gone/a.txt', 'x', {}, { kind: 'failed' }, ['Save error!']],
  ])('%s: nothing is written', async (_name, file, plainText, extra, outcome, messages) => {
    host.addFile('/L/a.txt', 'old');
    host.addFile('/L/a.mp3', 'song');
    const disk = () => [...host.files].map(([path, bytes]) => [path, [...bytes]]);
    const before = disk();
    expect(await saveEditedLyrics(input(file, plainText, extra))).toEqual(outcome);
    expect(alerts).toEqual(messages);
    expect(disk()).toEqual(before);
  });

  // The file's bytes, what the editor gives back (null: as it opened), the bytes on disk afterwards.
  const crlf = 'Tom &amp; Jerry <Chorus>\r\n[Am] gel\r\n\r\nC G\r\n';
  const cp1254 = [0x5b, 0x47, 0x5d, 0x20, 0xde, 0x61, 0x72, 0x6b, 0xfd, 0x0d, 0x0a];
  it.each<[string, string | number[], string | null, string | number[]]>([
    ['unchanged CR LF text with a final line end', crlf, null, crlf],
    ['unchanged windows-1254 text', cp1254, null, cp1254],
    ['unchanged text around blank lines', '\n\n Am\n', null, '\n\n Am\n'],
    ['an edit keeps CR LF, the final line end, entities and labels', crlf, 'Tom &amp; Jerry <Chorus>\n[Am] gel!\n\nC G',
      'Tom &amp; Jerry <Chorus>\r\n[Am] gel!\r\n\r\nC G\r\n'],
    ['an edit of a file without a final line end adds none', 'a\nb', 'a\nb\nc', 'a\nb\nc'],
    ['an edit of a windows-1254 file is written as UTF-8 with its line ends', cp1254, '[G] Şarkı ılık', '[G] Şarkı ılık\r\n'],
  ])('open and save: %s', async (_name, bytes, edited, expected) => {
    host.addFile('/L/a.txt', bytes);
    const plan = (await planEditorOpening({ item: lyricsFile, mode: 'lyrics', linkMap: {}, lyricsToDisplay: null }))!;
    const plainText = edited ?? plan.editorInitialContent.replace(/\r\n/g, '\n');
    const outcome = await saveEditedLyrics({ ...input('/L/a.txt', plainText), state: plan });
    expect(outcome.kind).toBe(edited === null ? 'unchanged' : 'saved');
    const want = typeof expected === 'string' ? new TextEncoder().encode(expected) : Uint8Array.from(expected);
    expect([...host.files.get('/L/a.txt')!]).toEqual([...want]);
  });

  it.each([
    ['a\nb', { lineEnd: '\n', finalLineEnd: false }],
    ['a\r\nb\r\n \t', { lineEnd: '\r\n', finalLineEnd: true }],
    ['a\r\nb\nc\n', { lineEnd: '\n', finalLineEnd: true }],
    ['', { lineEnd: '\n', finalLineEnd: false }],
  ])('the shape of %j', (textValue, shape) => {
    expect(fileShapeOf(textValue)).toEqual(shape);
  });

  it('waits for a library-wide run to end', async () => {
    const lock = createLibraryLock();
    const release = lock.tryAcquire('upper')!;
    const saving = saveEditedLyrics({ ...input('/L/a.txt', 'new'), lock });
    await new Promise((r) => setTimeout(r, 0));
    expect(host.files.has('/L/a.txt')).toBe(false);
    release();
    await saving;
    expect(host.text('/L/a.txt')).toBe('new');
  });
});

it('withNodeContent finds the node by path, ignoring case and backslashes', () => {
  const tree: LibraryNode[] = [{ name: 'L', type: 'folder', path: '/L', children: [{ ...lyricsFile, content: 'old' }] }];
  const next = withNodeContent(tree, '\\l\\A.TXT'.replace(/^\\/, '/'), 'new');
  expect(next[0].children![0].content).toBe('new');
  expect(withNodeContent(tree, '/L/none.txt', 'x')).toBe(tree);
});
