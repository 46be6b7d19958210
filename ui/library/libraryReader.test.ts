import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { translationsFor } from '../i18n/translations';
import { setHostBridge, type DirEntry } from '../platform/host';
import type { LibraryMode, LibraryNode } from '../core/libraryTypes';
import { FakeHost } from '../tests/fakeHost';
import {
  chooseLibraryRoot,
  compareSiblings,
  isTooLargeLyricsFile,
  createLatestReadGate,
  loadLibraryTree,
  readTreeAhead,
  readLibraryTree,
  readTextsInto,
  KEYED_SORT_FROM,
  selectFolderDialogTitle,
  sortSiblings,
  unreadableFileNotice,
  withMirrorRoot,
  type ChooseLibraryRootDeps,
} from './libraryReader';

const names = (nodes: LibraryNode[]) => nodes.map((n) => n.name);
// A compact picture of a tree: folders as [name, children].
type Shape = string | [string, Shape[]];
const shape = (nodes: LibraryNode[]): Shape[] =>
  nodes.map((n) => (n.type === 'folder' ? [n.name, shape(n.children ?? [])] : n.name));

let host: FakeHost;
let warn: ReturnType<typeof vi.spyOn>;
let error: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  host = new FakeHost();
  setHostBridge(host);
  localStorage.clear();
  warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  error = vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  setHostBridge(null);
  vi.restoreAllMocks();
});

describe('readLibraryTree', () => {
  it('leaves out hidden entries and folders without files of the kind', async () => {
    host
      .addFile('/lib/.hidden.txt', 'x')
      .addFile('/lib/.txt', 'x')
      .addFile('/lib/.git/config.txt', 'x')
      .addFile('/lib/OnlyAudio/a.mp3', 'x')
      .addFile('/lib/OnlyHidden/.b.txt', 'x')
      .addFolder('/lib/Empty/Deeper/Deepest')
      .addFile('/lib/Deep/Inner/Leaf/song.txt', 'la')
      .addFile('/lib/notes.doc', 'x')
      .addFile('/lib/kept.txt', 'k');
    const tree = await readLibraryTree('/lib', 'lyrics');
    expect(shape(tree)).toEqual([['Deep', [['Inner', [['Leaf', ['song']]]]]], 'kept']);
  });

  it('keeps folders without files of the kind when asked to, still skipping hidden and unreadable ones', async () => {
    host
      .addFile('/lib/.git/config.txt', 'x')
      .addFile('/lib/OnlyAudio/a.mp3', 'x')
      .addFolder('/lib/Empty/Deeper')
      .addFile('/lib/Shut/b.txt', 'b')
      .addFile('/lib/a.b.txt', 'k');
    host.failWhen('plugin:fs|read_dir', (a) => (String(a.path).endsWith('/Shut') ? 'access denied' : null));
    const tree = await readLibraryTree('/lib', 'lyrics', { keepEmptyFolders: true });
    expect(shape(tree)).toEqual([['Empty', [['Deeper', []]]], ['OnlyAudio', []], 'a.b']);
    expect(shape(await readLibraryTree('/lib', 'lyrics'))).toEqual(['a.b']);
  });

  it('puts folders first and orders names naturally, ignoring case and accents', async () => {
    host
      .addFile('/m/Track 10.mp3', '')
      .addFile('/m/track 2.mp3', '')
      .addFile('/m/Alpha.mp3', '')
      .addFile('/m/Zeta/x.mp3', '')
      .addFile('/m/beta/y.mp3', '');
    expect(names(await readLibraryTree('/m', 'infra'))).toEqual(['beta', 'Zeta', 'Alpha', 'track 2', 'Track 10']);
  });

  it.each([
    [['Cafe.txt', 'Café.txt'], ['Cafe', 'Café']],
    [['Café.txt', 'Cafe.txt'], ['Café', 'Cafe']],
    [['song.txt', 'SONG.TXT'], ['song', 'SONG']],
    [['SONG.TXT', 'song.txt'], ['SONG', 'song']],
  ])('names that compare equal keep the listing order: %j', async (files, expected) => {
    for (const f of files) host.addFile(`/l/${f}`, '');
    expect(names(await readLibraryTree('/l', 'lyrics'))).toEqual(expected);
  });

  it.each<[string, LibraryMode, string[]]>([
    ['Song.TXT', 'lyrics', ['Song']],
    ['Intro.mp3.txt', 'lyrics', ['Intro.mp3']],
    ['Song.Mp3', 'infra', ['Song']],
    ['a.FLAC', 'infra', ['a']],
    ['b.ogg', 'infra', ['b']],
    ['c.wma', 'infra', []],
    ['d.txt', 'infra', []],
    ['e.mp3', 'lyrics', []],
  ])('%s in %s mode gives %j', async (file, mode, expected) => {
    host.addFile(`/r/${file}`, '');
    expect(names(await readLibraryTree('/r', mode))).toEqual(expected);
  });

  it('reads lyrics text with the encoding fallback and none for songs, one call for a whole tree', async () => {
    host.addFile('/l/a.txt', 'Söz\r\n  ').addFile('/l/b.txt', [0xfd]).addFile('/l/Sub/c.txt', 'c').addFile('/m/s.mp3', 'bytes');
    const lyrics = await readLibraryTree('/l', 'lyrics');
    expect(lyrics.map((n) => n.content)).toEqual([undefined, 'Söz\r\n  ', 'ı']);
    expect(lyrics[0].children?.[0].content).toBe('c');
    expect(warn).toHaveBeenCalledWith('File "/l/b.txt" is not valid UTF-8. Falling back to windows-1254.');
    const songs = await readLibraryTree('/m', 'infra');
    expect(songs[0]).toEqual({ name: 's', type: 'file', path: '/m/s.mp3' });
    expect(host.calls.map((c) => [c.command, c.args.path, c.args.extensions, c.args.nested])).toEqual([
      ['read_library_folder', '/l', ['.txt'], true], ['read_library_folder', '/m', [], true]]);
  });

  it('asks again for each folder an answer left out, with the same tree', async () => {
    for (const f of ['A', 'A/B', 'C', 'C/D/E']) host.addFile(`/l/${f}/s.txt`, f);
    const whole = await readLibraryTree('/l', 'lyrics');
    expect(host.calls).toHaveLength(1);
    host.calls.length = 0;
    host.libraryEntryBound = 1;  // each answer lists its own folder and at most one entry below
    expect(await readLibraryTree('/l', 'lyrics')).toEqual(whole);
    expect(host.calls.map((c) => c.args.path)).toEqual(['/l', '/l/A', '/l/C', '/l/C/D/E']);
  });

  it('reads a file past the answer\'s byte bound on its own, with the same outcome', async () => {
    host.libraryTextBound = 8;
    host.addFile('/l/big.txt', 'a text longer than eight bytes').addFile('/l/small.txt', 'small').addFile('/l/gone.txt', 'too big, then gone');
    // Gone by the time it is read on its own.
    const readAlone = (path: string) => host.calls.some((c) => c.command === 'plugin:fs|read_file' && c.args.path === path);
    host.failWhen('plugin:fs|read_file', (a) => (a.path === '/l/gone.txt' && readAlone(a.path) ? 'failed to open file /l/gone.txt: No such file or directory' : null));
    const tree = await readLibraryTree('/l', 'lyrics');
    expect(tree.map((n) => [n.name, n.content])).toEqual([
      ['big', 'a text longer than eight bytes'], ['gone', unreadableFileNotice('gone.txt')], ['small', 'small']]);
    expect(host.calls.filter((c) => c.command === 'plugin:fs|read_file').map((c) => c.args.path).sort()).toEqual(['/l/big.txt', '/l/gone.txt']);
    expect(error).toHaveBeenCalledWith('Could not read file /l/gone.txt:', 'failed to open file /l/gone.txt: No such file or directory');
  });

  it('lists a file past the file bound without its text and never reads it', async () => {
    host.libraryFileBound = 16;
    host.addFile('/l/huge.txt', 'x'.repeat(17)).addFile('/l/Sub/song.txt', 'song');
    const tree = await readLibraryTree('/l', 'lyrics');
    expect(tree.map((n) => [n.name, n.content ?? (n.children ?? []).map((c) => c.content)])).toEqual([['Sub', ['song']], ['huge', '']]);
    expect(isTooLargeLyricsFile('/l/huge.txt')).toBe(true);
    expect(isTooLargeLyricsFile('/l/Sub/song.txt')).toBe(false);
    expect(host.calls.filter((c) => c.command === 'plugin:fs|read_file')).toEqual([]);
    // Cut down to size, it reads again.
    host.addFile('/l/huge.txt', 'short now');
    expect((await readLibraryTree('/l', 'lyrics'))[1].content).toBe('short now');
    expect(isTooLargeLyricsFile('/l/huge.txt')).toBe(false);
  });

  // Listed inside its parent's answer, or left out of it and asked for on its own.
  it.each([['within the answer', 20000], ['on its own call', 1]])('skips a folder that vanishes after its parent was listed (%s), and keeps a file that vanished with the notice', async (_how, bound) => {
    host.libraryEntryBound = bound;
    host.addFile('/l/Gone/a.txt', 'a').addFile('/l/Kept/b.txt', 'b').addFile('/l/late.txt', 'late');
    host.failWhen('plugin:fs|read_dir', (a) => {
      if (a.path === '/l/Gone') {
        host.files.delete('/l/Gone/a.txt');
        host.folders.delete('/l/Gone');
      }
      return null;
    });
    host.failWhen('plugin:fs|read_file', (a) => (a.path === '/l/late.txt' ? 'failed to open file /l/late.txt: No such file or directory' : null));
    const tree = await readLibraryTree('/l', 'lyrics');
    expect(shape(tree)).toEqual([['Kept', ['b']], 'late']);
    expect(tree[1].content).toBe(unreadableFileNotice('late.txt'));
    expect(warn).toHaveBeenCalledWith('Skipping folder that cannot be listed /l/Gone:', 'failed to read directory /l/Gone');
    expect(error).toHaveBeenCalledWith('Could not read file /l/late.txt:', 'failed to open file /l/late.txt: No such file or directory');
  });

  it('reads the text of every kept file when the extension list holds .txt', async () => {
    host.addFile('/x/a.txt', 'A').addFile('/x/b.mp3', 'B');
    expect((await readLibraryTree('/x', ['.mp3'])).map((n) => n.content)).toEqual([undefined]);
    expect((await readLibraryTree('/x', ['.mp3', '.txt'])).map((n) => [n.name, n.content])).toEqual([['a', 'A'], ['b', 'B']]);
    expect((await readLibraryTree('/x', ['.txt'])).map((n) => n.content)).toEqual(['A']);
  });

  it('keeps an unreadable lyrics file with a notice and logs it', async () => {
    host.addFile('/l/ok.txt', 'fine').addFile('/l/locked.txt', 'secret');
    host.failWhen('plugin:fs|read_file', (a) => (a.path === '/l/locked.txt' ? 'permission denied' : null));
    const tree = await readLibraryTree('/l', 'lyrics');
    expect(tree.map((n) => [n.name, n.content])).toEqual([['locked', unreadableFileNotice('locked.txt')], ['ok', 'fine']]);
    expect(unreadableFileNotice('locked.txt')).toMatch(/^\[.*locked\.txt.*\]$/);
    expect(error).toHaveBeenCalledWith('Could not read file /l/locked.txt:', 'permission denied');
  });

  it('skips a sub-folder that cannot be listed, with a log entry', async () => {
    host.addFile('/l/Open/a.txt', 'a').addFile('/l/Shut/b.txt', 'b').addFile('/l/Open/Shut/c.txt', 'c').addFile('/l/top.txt', 't');
    host.failWhen('plugin:fs|read_dir', (a) => (String(a.path).endsWith('/Shut') ? 'access denied' : null));
    const tree = await readLibraryTree('/l', 'lyrics');
    expect(shape(tree)).toEqual([['Open', ['a']], 'top']);
    expect(warn).toHaveBeenCalledWith('Skipping folder that cannot be listed /l/Shut:', 'access denied');
    expect(warn).toHaveBeenCalledWith('Skipping folder that cannot be listed /l/Open/Shut:', 'access denied');
  });

  it('fails when the root cannot be listed', async () => {
    await expect(readLibraryTree('/nowhere', 'lyrics')).rejects.toBe('failed to read directory /nowhere');
  });

  it('gives the same order whatever order the answers arrive in', async () => {
    host.addFile('/l/B/x.txt', 'x').addFile('/l/A/y.txt', 'y');
    for (let i = 1; i <= 12; i++) host.addFile(`/l/Track ${i}.txt`, String(i));
    // Earlier entries answer later.
    host.delay('plugin:fs|read_file', (a) => 60 - Number(/(\d+)\.txt$/.exec(String(a.path))?.[1] ?? 0) * 4);
    host.delay('plugin:fs|read_dir', (a) => (a.path === '/l/A' ? 40 : a.path === '/l/B' ? 5 : 0));
    const tree = await readLibraryTree('/l', 'lyrics');
    expect(names(tree)).toEqual(['A', 'B', ...Array.from({ length: 12 }, (_, i) => `Track ${i + 1}`)]);
    expect(tree.slice(2).map((n) => n.content)).toEqual(Array.from({ length: 12 }, (_, i) => String(i + 1)));
  });

  it('starts every entry of a folder at once', async () => {
    for (let i = 0; i < 8; i++) host.addFile(`/l/f${i}.txt`, '');
    host.delay('plugin:fs|read_file', 40);
    // On the test's own clock, so a busy machine cannot make it fail: the time of one read
    // is enough only when all eight wait side by side.
    vi.useFakeTimers();
    try {
      let done = false;
      const reading = readLibraryTree('/l', 'lyrics').then(() => { done = true; });
      await vi.advanceTimersByTimeAsync(40);
      expect(done).toBe(true);
      await reading;
    } finally {
      vi.useRealTimers();
    }
  });

  it('sorts with folders first, then the collation', () => {
    const f = (name: string): LibraryNode => ({ name, type: 'file', path: `/${name}` });
    const d = (name: string): LibraryNode => ({ name, type: 'folder', path: `/${name}`, children: [f('x')] });
    expect(compareSiblings(d('Zeta'), f('Alpha'))).toBeLessThan(0);
    expect(compareSiblings(f('Track 2'), f('Track 10'))).toBeLessThan(0);
    expect(compareSiblings(f('Çay'), f('cay'))).toBe(0);
  });

  // A long folder is sorted by keys; whatever the names, the order is the collator's, and names
  // it takes as equal keep the listing order.
  it.each<[string, (i: number) => string]>([
    ['numbered, with leading zeros', (i) => `Empty ${String((i * 7919) % 1000).padStart(i % 3 ? 5 : 1, '0')}`],
    ['Turkish letters and case', (i) => ['Şarkı', 'sarki', 'Işık', 'ışık', 'İstanbul', 'istanbul', 'Çay', 'cay', 'Gül', 'gul', 'Öykü', 'oyku'][i % 12] + (i % 5)],
    ['punctuation and spaces', (i) => ['a-b', 'a b', 'a_b', 'a.b', 'ab', '(a)', '#1', 'a,b', "a'b", 'a&b', '[x]', '~z'][i % 12] + ' ' + (i % 9)],
    ['letters that combine or expand', (i) => ['straße', 'strasse', 'Æon', 'aeon', 'e\u0301t\u00e9', 'été', 'ﬁle', 'file', 'ǅ', 'dž', 'Ⅻ', 'xii'][i % 12] + (i % 4)],
    ['other scripts and digits', (i) => ['日本 1', '東京 2', 'Москва', 'москва', 'مرحبا ٣', 'नमस्ते', '１２', '12', '😀 smile', 'Ω', 'ω', 'ﻻ'][i % 12] + (i % 7)],
  ])('sorts a long folder as the collator does: %s', (_name, nameOf) => {
    const nodes: LibraryNode[] = Array.from({ length: KEYED_SORT_FROM * 2 }, (_, i) => ({
      name: nameOf(i), type: i % 17 === 0 ? 'folder' : 'file', path: `/${i}`,
    }));
    expect(sortSiblings(nodes).map((n) => n.path)).toEqual([...nodes].sort(compareSiblings).map((n) => n.path));
  });
});

// Backslash paths from the path service, and symbolic links, which the plain fake never reports.
class WindowsLikeHost extends FakeHost {
  links = new Map<string, string[]>();
  protected override hostPath(path: string): string {
    return path.replace(/\\/g, '/');
  }
  protected override joinPaths(parts: readonly string[]): string {
    return parts.join('\\');
  }
  protected override entriesOf(dir: string): DirEntry[] {
    const links = this.links.get(dir) ?? [];
    const entries = super.entriesOf(dir).filter((e) => !links.includes(e.name));
    return [...entries, ...links.map((name) => ({ name, isDirectory: false, isFile: false, isSymlink: true }))];
  }
}

describe('readLibraryTree with platform separators and links', () => {
  const setOs = (os_type: string | undefined) => {
    if (os_type === undefined) delete (window as { __LYROVA_OS__?: unknown }).__LYROVA_OS__;
    else (window as { __LYROVA_OS__?: unknown }).__LYROVA_OS__ = { os_type };
  };
  afterEach(() => setOs(undefined));

  it('writes paths with "/" whatever the separators on Windows', async () => {
    setOs('windows');
    const h = new WindowsLikeHost();
    setHostBridge(h);
    h.addFile('/Lyrics/Pop/a.txt', 'A');
    const tree = await readLibraryTree('\\Lyrics', 'lyrics');
    expect(tree).toEqual([{ name: 'Pop', type: 'folder', path: '/Lyrics/Pop', children: [{ name: 'a', type: 'file', path: '/Lyrics/Pop/a.txt', content: 'A' }] }]);
  });

  // Elsewhere a backslash is an ordinary character of a name: the node's path is the host's own.
  it.each([['linux'], ['macos'], [undefined]])('keeps a backslash of a name in the path on %s', async (os) => {
    setOs(os);
    host.libraryEntryBound = 0;  // every sub-folder on its own call, to see the path it is asked by
    host.addFile('/L/a\\b/c\\d.txt', 'inside').addFile('/L/a/b/e.txt', 'elsewhere');
    const tree = await readLibraryTree('/L', 'lyrics');
    expect(tree.map((n) => n.path)).toEqual(['/L/a', '/L/a\\b']);
    expect(tree[1].children).toEqual([{ name: 'c\\d', type: 'file', path: '/L/a\\b/c\\d.txt', content: 'inside' }]);
    expect(host.calls.map((c) => c.args.path)).toContain('/L/a\\b');
  });

  it('never descends into a link; a linked file counts by its name', async () => {
    const h = new WindowsLikeHost();
    setHostBridge(h);
    h.addFile('/L/own.txt', 'own').addFile('/L/Target/t.txt', 'target').addFile('/L/Linked/t.txt', 'through the link');
    h.addFile('/L/link.txt', 'linked text');
    h.links.set('/L', ['Linked', 'link.txt', 'link.mp3']);
    const tree = await readLibraryTree('/L', 'lyrics');
    expect(shape(tree)).toEqual([['Target', ['t']], 'link', 'own']);
    expect(tree.find((n) => n.name === 'link')?.content).toBe('linked text');
    expect(h.calls.some((c) => String(c.args.path).includes('Linked'))).toBe(false);
  });
});

describe('newest read wins', () => {
  it('keeps one counter per mode', () => {
    const gate = createLatestReadGate();
    const a = gate.begin('lyrics');
    const b = gate.begin('infra');
    expect([gate.isLatest('lyrics', a), gate.isLatest('infra', b)]).toEqual([true, true]);
    const c = gate.begin('lyrics');
    expect([gate.isLatest('lyrics', a), gate.isLatest('lyrics', c), gate.isLatest('infra', b)]).toEqual([false, true, true]);
  });

  it('does nothing without a stored root', async () => {
    const setTree = vi.fn();
    await loadLibraryTree('lyrics', { gate: createLatestReadGate(), setTree });
    localStorage.setItem('infraPath', '');
    await loadLibraryTree('infra', { gate: createLatestReadGate(), setTree });
    expect(setTree).not.toHaveBeenCalled();
    expect(host.calls).toEqual([]);
  });

  it('reads the stored root of each mode', async () => {
    host.addFile('/L/a.txt', 'A').addFile('/M/b.mp3', '');
    localStorage.setItem('lyricsPath', '/L');
    localStorage.setItem('infraPath', '/M');
    const setTree = vi.fn();
    const gate = createLatestReadGate();
    const texts: Promise<void>[] = [];
    const deps = { gate, setTree, texts: (done: Promise<void>) => { texts.push(done); } };
    await Promise.all([loadLibraryTree('lyrics', deps), loadLibraryTree('infra', deps)]);
    expect(setTree).toHaveBeenCalledWith('lyrics', [{ name: 'a', type: 'file', path: '/L/a.txt' }]);
    expect(setTree).toHaveBeenCalledWith('infra', [{ name: 'b', type: 'file', path: '/M/b.mp3' }]);
    // The lyrics texts follow into the same nodes; songs have none to read.
    expect(texts).toHaveLength(1);
    await Promise.all(texts);
    expect(setTree).toHaveBeenCalledWith('lyrics', [{ name: 'a', type: 'file', path: '/L/a.txt', content: 'A' }]);
    expect(setTree).toHaveBeenCalledTimes(2);
  });

  it('takes a read started ahead only for the same mode and root, failures included', async () => {
    host.addFile('/L/a.txt', 'A').addFile('/Other/b.txt', 'B');
    localStorage.setItem('lyricsPath', '/L');
    const setTree = vi.fn();
    const gate = createLatestReadGate();
    const texts: Promise<void>[] = [];
    const deps = { gate, setTree, texts: (done: Promise<void>) => { texts.push(done); } };
    await loadLibraryTree('lyrics', deps, readTreeAhead('lyrics', '/L'));
    await Promise.all(texts);
    // The names, then the texts.
    expect(host.calls.map((c) => c.args.path)).toEqual(['/L', '/L']);
    expect(setTree).toHaveBeenLastCalledWith('lyrics', [{ name: 'a', type: 'file', path: '/L/a.txt', content: 'A' }]);
    // Stale: another root was stored meanwhile, or the other mode's; the load reads for itself.
    for (const [mode, root] of [['lyrics', '/Other'], ['infra', '/L']] as const) {
      host.calls.length = 0;
      const ahead = readTreeAhead(mode, root);
      await loadLibraryTree('lyrics', deps, ahead);
      await Promise.all(texts);
      expect(host.calls.map((c) => c.args.path)).toEqual([ahead.root, '/L', '/L']);
      expect(setTree).toHaveBeenLastCalledWith('lyrics', [{ name: 'a', type: 'file', path: '/L/a.txt', content: 'A' }]);
    }
    // A failed read ahead is the load's failure, logged once by it; one nobody takes is not reported.
    localStorage.setItem('lyricsPath', '/gone');
    await loadLibraryTree('lyrics', { gate, setTree }, readTreeAhead('lyrics', '/gone'));
    readTreeAhead('lyrics', '/gone too');
    await new Promise((r) => setTimeout(r, 0));
    expect(error.mock.calls).toEqual([['Error loading directory for lyrics:', 'failed to read directory /gone']]);
  });

  it('hands the list over with the names in one call, files past the file bound marked; the texts follow into the same nodes unless a newer read came', async () => {
    host.libraryFileBound = 16;
    host.libraryTextBound = 4;
    host.addFile('/L/Set/a.txt', 'Am C G').addFile('/L/huge.txt', 'x'.repeat(17)).addFile('/L/empty.txt', '');
    localStorage.setItem('lyricsPath', '/L');
    const trees: LibraryNode[][] = [];
    const texts: Promise<void>[] = [];
    const deps = { gate: createLatestReadGate(), setTree: (_: LibraryMode, t: LibraryNode[]) => { trees.push(t); }, texts: (d: Promise<void>) => { texts.push(d); } };
    const contents = (tree: LibraryNode[]) => [tree[0].children![0].content, tree[1].content, tree[2].content];
    await loadLibraryTree('lyrics', deps);
    expect(shape(trees[0])).toEqual([['Set', ['a']], 'empty', 'huge']);
    expect(contents(trees[0])).toEqual([undefined, undefined, '']);
    expect(isTooLargeLyricsFile('/L/huge.txt')).toBe(true);
    expect(host.calls.map((c) => [c.command, c.args.texts])).toEqual([['read_library_folder', false]]);
    const a = trees[0][0].children![0];
    await Promise.all(texts);
    expect(trees).toHaveLength(1);
    expect(trees[0][0].children![0]).toBe(a);
    expect(contents(trees[0])).toEqual(['Am C G', '', '']);
    // A newer read of the mode before the texts arrived: they go nowhere.
    await loadLibraryTree('lyrics', deps);
    host.addFile('/L/Set/a.txt', 'changed');
    await loadLibraryTree('lyrics', deps);
    await Promise.all(texts);
    expect(contents(trees[1])).toEqual([undefined, undefined, '']);
    expect(contents(trees[2])).toEqual(['changed', '', '']);
    // Nobody waiting for them: the texts come all the same.
    await loadLibraryTree('lyrics', { gate: deps.gate, setTree: deps.setTree });
    await vi.waitFor(() => expect(contents(trees[3])).toEqual(['changed', '', '']));
  });

  it('a texts read nobody wants any more makes no further calls', async () => {
    host.libraryEntryBound = 1;  // each sub-folder takes a call of its own
    host.addFile('/L/A/a.txt', 'a').addFile('/L/B/b.txt', 'b').addFile('/L/C/c.txt', 'c');
    const tree = await readLibraryTree('/L', 'lyrics', { textsLater: true });
    host.calls.length = 0;
    let wanted = true;
    // A newer read begins while the first answer is under way.
    host.failWhen('read_library_folder', () => { wanted = false; return null; });
    await readTextsInto(tree, '/L', 'lyrics', () => wanted);
    expect(host.calls.filter((c) => c.command === 'read_library_folder')).toHaveLength(1);
    expect(tree.map((folder) => folder.children![0].content)).toEqual([undefined, undefined, undefined]);
  });

  it('logs a failed read and keeps the tree', async () => {
    localStorage.setItem('infraPath', '/gone');
    const setTree = vi.fn();
    await loadLibraryTree('infra', { gate: createLatestReadGate(), setTree });
    expect(setTree).not.toHaveBeenCalled();
    expect(error).toHaveBeenCalledWith('Error loading directory for infra:', 'failed to read directory /gone');
  });

  it('drops an older read that finishes last', async () => {
    host.addFile('/Old/old.txt', 'o').addFile('/New/new.txt', 'n');
    host.delay('plugin:fs|read_dir', (a) => (a.path === '/Old' ? 50 : 0));
    const setTree = vi.fn();
    const gate = createLatestReadGate();
    localStorage.setItem('lyricsPath', '/Old');
    const older = loadLibraryTree('lyrics', { gate, setTree });
    localStorage.setItem('lyricsPath', '/New');
    const newer = loadLibraryTree('lyrics', { gate, setTree });
    await newer;
    expect(setTree).toHaveBeenCalledTimes(1);
    await older;
    expect(setTree).toHaveBeenCalledTimes(1);
    expect(setTree.mock.calls[0][1][0].path).toBe('/New/new.txt');
  });

  it('drops an older read also when the newer one failed', async () => {
    host.addFile('/Old/old.txt', 'o');
    host.delay('plugin:fs|read_dir', (a) => (a.path === '/Old' ? 30 : 0));
    const setTree = vi.fn();
    const gate = createLatestReadGate();
    localStorage.setItem('lyricsPath', '/Old');
    const older = loadLibraryTree('lyrics', { gate, setTree });
    localStorage.setItem('lyricsPath', '/Missing');
    await Promise.all([older, loadLibraryTree('lyrics', { gate, setTree })]);
    expect(setTree).not.toHaveBeenCalled();
  });

  it('lets a read of the other mode stand', async () => {
    host.addFile('/L/a.txt', 'A').addFile('/M/b.mp3', '');
    host.delay('plugin:fs|read_dir', (a) => (a.path === '/L' ? 30 : 0));
    localStorage.setItem('lyricsPath', '/L');
    localStorage.setItem('infraPath', '/M');
    const setTree = vi.fn();
    const gate = createLatestReadGate();
    const lyrics = loadLibraryTree('lyrics', { gate, setTree });
    await loadLibraryTree('infra', { gate, setTree });
    await lyrics;
    expect(setTree.mock.calls.map((c) => c[0])).toEqual(['infra', 'lyrics']);
  });
});

describe('choosing a library root', () => {
  const en = translationsFor('en', 'desktop');

  function deps(mode: LibraryMode, log: string[], over: Partial<ChooseLibraryRootDeps> = {}): ChooseLibraryRootDeps {
    let mirror: Record<string, unknown> = { general: { prompter_speed: 3 }, other: 1 };
    return {
      mode,
      translations: en,
      setIsLoadingFolder: (v) => log.push(`loading ${v}`),
      updateMirrorSettings: async (change) => {
        mirror = change(mirror);
        log.push(`mirror ${JSON.stringify(mirror)}`);
      },
      clearTree: (m) => log.push(`clear tree ${m}`),
      clearSelection: () => log.push('clear selection'),
      loadLibraryTree: async (m) => {
        log.push(`load ${m} from ${localStorage.getItem(m === 'lyrics' ? 'lyricsPath' : 'infraPath')}`);
      },
      pause: async (ms) => {
        log.push(`pause ${ms}`);
      },
      ...over,
    };
  }

  it.each<[LibraryMode, string]>([
    ['lyrics', 'Select Main Folder for 1.LYRICS'],
    ['infra', 'Select Main Folder for 2.SONGS'],
  ])('titles the dialog for %s mode', async (mode, title) => {
    expect(selectFolderDialogTitle(mode, en)).toBe(title);
    await chooseLibraryRoot(deps(mode, []));
    expect(host.dialogs).toEqual([{ command: 'open', args: { options: { directory: true, multiple: false, title } } }]);
  });

  it('changes nothing when the dialog is cancelled', async () => {
    const log: string[] = [];
    await chooseLibraryRoot(deps('lyrics', log));
    expect(log).toEqual([]);
    expect(localStorage.getItem('lyricsPath')).toBeNull();
  });

  it('stores the root, writes the mirror, empties the tree and reads it, in this order', async () => {
    host.answerDialogs('C:\\Music\\Backing');
    const log: string[] = [];
    await chooseLibraryRoot(deps('infra', log));
    expect(log).toEqual([
      'loading true',
      'pause 10',
      'mirror {"general":{"prompter_speed":3,"music_folder":"C:\\\\Music\\\\Backing"},"other":1}',
      'clear tree infra',
      'clear selection',
      'load infra from C:\\Music\\Backing',
      'loading false',
    ]);
    expect(localStorage.getItem('infraPath')).toBe('C:\\Music\\Backing');
    expect(localStorage.getItem('lyricsPath')).toBeNull();
  });

  it('starts reading the chosen root before the pause and hands that read to the load', async () => {
    host.answerDialogs('/L');
    const log: string[] = [];
    const ahead = { mode: 'lyrics' as const, root: '/L', tree: Promise.resolve([]) };
    await chooseLibraryRoot(deps('lyrics', log, {
      readAhead: (m, root) => { log.push(`read ahead ${m} ${root}`); return ahead; },
      loadLibraryTree: async (_m, given) => { log.push(`load with ${given === ahead ? 'the read ahead' : String(given)}`); },
    }));
    expect(log).toEqual([
      'read ahead lyrics /L', 'loading true', 'pause 10', 'mirror {"general":{"prompter_speed":3,"lyrics_folder":"/L"},"other":1}',
      'clear tree lyrics', 'clear selection', 'load with the read ahead', 'loading false',
    ]);
  });

  it('goes on when the mirror write fails', async () => {
    host.answerDialogs('/L');
    const log: string[] = [];
    await chooseLibraryRoot(deps('lyrics', log, { updateMirrorSettings: () => Promise.reject('disk full') }));
    expect(error).toHaveBeenCalledWith('Path sync failed:', 'disk full');
    expect(log).toEqual(['loading true', 'pause 10', 'clear tree lyrics', 'clear selection', 'load lyrics from /L', 'loading false']);
  });

  it('logs any other failure and still clears the loading notice', async () => {
    host.answerDialogs('/L');
    const log: string[] = [];
    await chooseLibraryRoot(deps('lyrics', log, { loadLibraryTree: () => Promise.reject(new Error('boom')) }));
    expect(error).toHaveBeenCalledWith('Error processing selected folder:', new Error('boom'));
    expect(log.at(-1)).toBe('loading false');
  });

  it('waits 10 ms before the work by default', async () => {
    vi.useFakeTimers();
    try {
      host.answerDialogs('/L');
      const log: string[] = [];
      const { pause: _unused, ...rest } = deps('lyrics', log);
      void _unused;
      const done = chooseLibraryRoot(rest);
      await vi.advanceTimersByTimeAsync(9);
      expect(log).toEqual(['loading true']);
      await vi.advanceTimersByTimeAsync(1);
      await done;
      expect(log.at(-1)).toBe('loading false');
    } finally {
      vi.useRealTimers();
    }
  });

  it.each<[Record<string, unknown>, LibraryMode, unknown]>([
    [{}, 'lyrics', { general: { lyrics_folder: '/p' } }],
    [{ general: 'broken', a: [1] }, 'infra', { general: { music_folder: '/p' }, a: [1] }],
    [{ general: { lyrics_folder: '/old', music_folder: '/m' } }, 'lyrics', { general: { lyrics_folder: '/p', music_folder: '/m' } }],
  ])('mirror change on %j for %s', (before, mode, after) => {
    expect(withMirrorRoot(before, mode, '/p')).toEqual(after);
  });
});
