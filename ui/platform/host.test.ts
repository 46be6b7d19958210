import { afterEach, describe, expect, it } from 'vitest';

import { blockIndex, encodeLibraryFolder, encodeLibraryFolders, FakeHost } from '../tests/fakeHost';
import * as host from './host';

afterEach(() => host.setHostBridge(null));

function recording(answer: unknown = null) {
  const calls: { command: string; args: unknown; options: unknown }[] = [];
  host.setHostBridge({
    windowLabel: 'main',
    registerCallback: () => 7,
    unregisterCallback: () => {},
    invoke: async (command, args, options) => {
      calls.push({ command, args, options });
      return answer;
    },
  });
  return calls;
}

describe('host wrappers', () => {
  it('send each command under the keys the host expects', async () => {
    const calls = recording();
    await host.readDir('/a');
    await host.exists('/a');
    await host.mkdir('/a/b', { recursive: true });
    await host.remove('/a', { recursive: true });
    await host.homeDir();
    await host.join('/h', 'AppData', 'Roaming');
    await host.locale();
    await host.openDialog({ directory: true, title: 'T', multiple: undefined });
    await host.saveDialog({ defaultPath: 'backup.lrv' });
    await host.ask('Sure?', { title: 'X', kind: 'warning', yesButtonLabel: 'Evet' });
    await host.message('Hi');
    await host.minimizeWindow();
    await host.closeWindow();
    await host.readAndroidUri('u');
    await host.saveAndroidUri('u', 'c');
    expect(calls.map((c) => [c.command, c.args])).toEqual([
      ['plugin:fs|read_dir', { path: '/a' }],
      ['plugin:fs|exists', { path: '/a' }],
      ['plugin:fs|mkdir', { path: '/a/b', options: { recursive: true } }],
      ['plugin:fs|remove', { path: '/a', options: { recursive: true } }],
      ['plugin:path|resolve_directory', { directory: 21 }],
      ['plugin:path|join', { paths: ['/h', 'AppData', 'Roaming'] }],
      ['plugin:os|locale', {}],
      ['plugin:dialog|open', { options: { directory: true, title: 'T' } }],
      ['plugin:dialog|save', { options: { defaultPath: 'backup.lrv' } }],
      ['plugin:dialog|ask', { message: 'Sure?', title: 'X', kind: 'warning', yesButtonLabel: 'Evet' }],
      ['plugin:dialog|message', { message: 'Hi' }],
      ['plugin:window|minimize', { label: 'main' }],
      ['plugin:window|close', { label: 'main' }],
      ['read_android_uri', { uri: 'u' }],
      ['save_android_uri', { uri: 'u', content: 'c' }],
    ]);
  });

  it('writes text as raw UTF-8 bytes with the percent-encoded path header', async () => {
    const calls = recording();
    await host.writeTextFile('/Şarkılar/100% #1 (live).txt', 'ğ');
    const [call] = calls;
    expect(call.command).toBe('plugin:fs|write_text_file');
    expect(Array.from(call.args as Uint8Array)).toEqual([0xc4, 0x9f]);
    expect(call.options).toEqual({ headers: { path: '%2F%C5%9Eark%C4%B1lar%2F100%25%20%231%20(live).txt', options: '{}' } });
    // Header values must be Latin-1: nothing above ASCII is left.
    expect(/^[\x20-\x7e]*$/.test((call.options as { headers: { path: string } }).headers.path)).toBe(true);
  });

  it('sends the two write conditions as ASCII-only JSON in the options header', async () => {
    const calls = recording();
    await host.writeTextFile('/L/a.txt', 'x', { within: '/Şarkı/𝄞', expect: { size: 3, fnv1a64: 'af63bd4c8601b7df' } });
    const options = (calls[0].options as { headers: { options: string } }).headers.options;
    expect(/^[\x20-\x7e]*$/.test(options)).toBe(true);
    expect(JSON.parse(options)).toEqual({ within: '/Şarkı/𝄞', expect: { size: 3, fnv1a64: 'af63bd4c8601b7df' } });
  });

  it.each([
    ['', 'cbf29ce484222325'],
    ['a', 'af63dc4c8601ec8c'],
    ['foobar', '85944171f73967e8'],
  ])('FNV-1a 64 of %j is %s', (input, hash) => {
    expect(host.fnv1a64(new TextEncoder().encode(input))).toBe(hash);
  });

  it('FNV-1a 64 in 32-bit halves equals the 64-bit steps over every byte value, many times over', () => {
    const bytes = Uint8Array.from({ length: 4096 }, (_, i) => (i * 167 + (i >> 8)) & 0xff);
    let hash = 0xcbf29ce484222325n;
    for (const b of bytes) hash = ((hash ^ BigInt(b)) * 0x100000001b3n) & 0xffffffffffffffffn;
    expect(host.fnv1a64(bytes)).toBe(hash.toString(16).padStart(16, '0'));
  });

  it.each([
    ['an array buffer', new Uint8Array([1, 2, 3]).buffer],
    ['a byte array', new Uint8Array([1, 2, 3])],
    ['a list of byte values', [1, 2, 3]],
  ])('accepts the bytes of a file read as %s', async (_name, answer) => {
    recording(answer);
    expect(Array.from(await host.readFile('/f'))).toEqual([1, 2, 3]);
  });

  it('decodes text reads leniently and drops the byte-order mark', async () => {
    recording(new Uint8Array([0xef, 0xbb, 0xbf, 0x41, 0xff, 0x42]));
    expect(await host.readTextFile('/f')).toBe('A\uFFFDB');
  });

  it('rejects with the host error text and without a bridge', async () => {
    const fake = new FakeHost();
    host.setHostBridge(fake);
    await expect(host.readFile('/missing')).rejects.toMatch(/No such file/);
    host.setHostBridge(null);
    await expect(host.locale()).rejects.toThrow(/bridge is missing/);
  });

  it('round-trips files through the fake host', async () => {
    const fake = new FakeHost({ home: '/home/u' });
    host.setHostBridge(fake);
    const dir = await host.join(await host.homeDir(), 'AppData', 'Roaming', 'lyrova');
    await expect(host.writeTextFile(`${dir}/settings.json`, '{}')).rejects.toMatch(/No such file/);
    await host.mkdir(dir, { recursive: true });
    await host.writeTextFile(`${dir}/settings.json`, '{"a": "ş"}');
    expect(await host.readTextFile(`${dir}/settings.json`)).toBe('{"a": "ş"}');
    expect((await host.readDir(dir)).map((e) => e.name)).toEqual(['settings.json']);
  });

  it('listens and unlistens through registered callbacks', async () => {
    const fake = new FakeHost();
    host.setHostBridge(fake);
    const seen: unknown[] = [];
    const stop = await host.listen(host.WINDOW_FOCUS_EVENT, (e) => seen.push(e.event));
    const handler = fake.calls.find((c) => c.command === 'plugin:event|listen')!.args.handler as number;
    fake.emit(handler, host.WINDOW_FOCUS_EVENT);
    await stop();
    fake.emit(handler, host.WINDOW_FOCUS_EVENT);
    expect(seen).toEqual([host.WINDOW_FOCUS_EVENT]);
  });
});

describe('the library folder answer', () => {
  it('decodes entries, kinds, texts, bounds and errors, with names of any bytes', async () => {
    const answer = encodeLibraryFolder('/L/Şarkılar/', [
      { name: 'Sub', kind: 1, text: 0 },
      { name: 'a.txt', kind: 2, text: 1, payload: '[Am] bir' },
      { name: new Uint8Array([0xff, 0x2e, 0x74, 0x78, 0x74]), kind: 2, text: 1, payload: new Uint8Array([0xfd]) },
      { name: 'big.txt', kind: 4, text: 2 },
      { name: 'pipe.txt', kind: 0, text: 3, payload: 'failed to read file /L/pipe.txt: not a regular file' },
    ]);
    const recorded = recording(answer);
    const [listing, ...more] = await host.readLibraryFolder('/L/Şarkılar', ['.txt'], { maxBytes: 100 });
    expect(more).toEqual([]);
    expect(recorded[0]).toMatchObject({ command: 'read_library_folder', args: { path: '/L/Şarkılar', extensions: ['.txt'], maxBytes: 100 } });
    expect(recorded[0].args).not.toHaveProperty('nested');
    expect(listing.prefix).toBe('/L/Şarkılar/');
    const plain = listing.entries.map(({ bytes, ...rest }) => ({ ...rest, bytes: bytes && [...bytes] }));
    expect(plain).toEqual([
      { name: 'Sub', isDirectory: true, isFile: false, isSymlink: false, bytes: undefined },
      { name: 'a.txt', isDirectory: false, isFile: true, isSymlink: false, bytes: [...new TextEncoder().encode('[Am] bir')] },
      { name: '\uFFFD.txt', isDirectory: false, isFile: true, isSymlink: false, bytes: [0xfd] },
      { name: 'big.txt', isDirectory: false, isFile: false, isSymlink: true, overBound: true, bytes: undefined },
      { name: 'pipe.txt', isDirectory: false, isFile: false, isSymlink: false, error: 'failed to read file /L/pipe.txt: not a regular file', bytes: undefined },
    ]);
  });

  it('refuses an answer cut short or with bytes left over', () => {
    const whole = new Uint8Array(encodeLibraryFolder('/', [{ name: 'a.txt', kind: 2, text: 1, payload: 'abc' }]));
    expect(() => host.decodeLibraryFolders(whole.slice(0, whole.length - 1))).toThrow();
    const longer = new Uint8Array(whole.length + 1);
    longer.set(whole);
    expect(() => host.decodeLibraryFolders(longer)).toThrow();
    expect(() => host.decodeLibraryFolders({})).toThrow(/no bytes/);
    // A whole second block that no entry lists is left over too.
    expect(() => host.decodeLibraryFolders(encodeLibraryFolders([{ prefix: '/', entries: [] }, { prefix: '/x/', entries: [] }]))).toThrow(/left over/);
  });

  it('decodes a nested answer into its blocks, and refuses pointers that could loop', async () => {
    const answer = encodeLibraryFolders([
      { prefix: '/L/', entries: [
        { name: 'A', kind: 1, text: 4, payload: blockIndex(1) },
        { name: 'Later', kind: 1, text: 5 },
        { name: 'Shut', kind: 1, text: 3, payload: 'failed to read directory /L/Shut: Permission denied (os error 13)' },
      ] },
      { prefix: '/L/A/', entries: [{ name: 'B', kind: 1, text: 4, payload: blockIndex(2) }, { name: 'a.txt', kind: 2, text: 1, payload: 'a' }] },
      { prefix: '/L/A/B/', entries: [] },
    ]);
    const recorded = recording(answer);
    const blocks = await host.readLibraryFolder('/L', ['.txt'], { nested: true });
    expect(recorded[0].args).toEqual({ path: '/L', extensions: ['.txt'], nested: true });
    expect(blocks.map((b) => b.prefix)).toEqual(['/L/', '/L/A/', '/L/A/B/']);
    expect(blocks[0].entries.map(({ name, listedIn, leftOut, error }) => ({ name, listedIn, leftOut, error }))).toEqual([
      { name: 'A', listedIn: 1, leftOut: undefined, error: undefined },
      { name: 'Later', listedIn: undefined, leftOut: true, error: undefined },
      { name: 'Shut', listedIn: undefined, leftOut: undefined, error: 'failed to read directory /L/Shut: Permission denied (os error 13)' },
    ]);
    expect(blocks[1].entries[0].listedIn).toBe(2);
    const pointing = (...targets: number[][]) => encodeLibraryFolders(targets.map((to, i) => ({
      prefix: `/${i}/`, entries: to.map((t) => ({ name: `to${t}`, kind: 1, text: 4, payload: blockIndex(t) })),
    })));
    for (const [label, bad] of [
      ['itself', pointing([0])], ['back', pointing([1], [0])], ['twice', pointing([1, 1], [])], ['past the end', pointing([5])],
    ] as const) expect(() => host.decodeLibraryFolders(bad), label).toThrow(/wrong block/);
    expect(() => host.decodeLibraryFolders(encodeLibraryFolders([{ prefix: '/', entries: [{ name: 'A', kind: 1, text: 4, payload: 'x' }] }]))).toThrow(/without its block/);
  });
});
