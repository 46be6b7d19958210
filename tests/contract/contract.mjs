// The host's command contract, as the pages rely on it. The cases only need an
// `invoke(command, args, options)` that behaves like the page bridge and a home
// folder to work in, so they run against the loopback harness and, through the
// page, against the real window.
import { assert } from './check.mjs';

const enc = new TextEncoder();
const dec = new TextDecoder('utf-8', { fatal: false, ignoreBOM: false });

// The text write, as the page sends it: raw UTF-8 body and the percent-encoded path header.
export function writeTextFile(invoke, path, text) {
  return invoke('plugin:fs|write_text_file', enc.encode(text), {
    headers: { path: encodeURIComponent(path), options: '{}' },
  });
}

// The answer of read_library_folder (see src/core/services/library_batch.hpp): its blocks,
// names decoded, payloads as byte views, none when absent; `block` is a listed folder's block.
export function decodeLibraryFolders(buffer) {
  const view = new DataView(buffer);
  const bytes = new Uint8Array(buffer);
  let at = 0;
  const u32 = () => { const v = view.getUint32(at, true); at += 4; return v; };
  const slice = (n) => { const part = bytes.subarray(at, at + n); if (part.length !== n) throw new Error('truncated'); at += n; return part; };
  const blocks = [];
  do {
    const prefix = dec.decode(slice(u32()));
    const entries = [];
    for (let count = u32(); count > 0; count--) {
      const kind = bytes[at], text = bytes[at + 1];
      at += 2;
      const nameLength = u32(), payloadLength = u32();
      const name = dec.decode(slice(nameLength));
      const payload = slice(payloadLength);
      const entry = { name, kind, text, payload: text === 1 || text === 3 ? payload : null };
      if (text === 4) entry.block = new DataView(payload.buffer, payload.byteOffset, 4).getUint32(0, true);
      entries.push(entry);
    }
    blocks.push({ prefix, entries });
  } while (at < bytes.length);
  return blocks;
}

export function decodeLibraryFolder(buffer) {
  const blocks = decodeLibraryFolders(buffer);
  if (blocks.length !== 1) throw new Error('trailing bytes');
  return blocks[0];
}

// Returns the cases as [name, run] pairs; each runner wraps them in its own tests.
export function contractCases({ invoke, home, label = 'contract' }) {
  const cases = [];
  const test = (name, run) => cases.push([name, run]);
  const join = (...parts) => invoke('plugin:path|join', { paths: parts });

  test(`${label}: program commands`, async () => {
    assert.equal(await invoke('check_android_manage_storage', {}), true);
    assert.equal(await invoke('open_android_manage_storage_settings'), null);
    await assert.rejects(invoke('select_folder'), (e) => e === 'This command is only available on Android');
    await assert.rejects(invoke('read_android_uri', { uri: 'x' }), (e) => e === 'Bu komut sadece Android cihazlarda çalışır.');
    await assert.rejects(invoke('read_android_uri', { uri: 3 }), (e) => /`uri`/.test(e));
    await assert.rejects(invoke('save_android_uri', { uri: 'x' }), (e) => /`content`/.test(e));
  });

  test(`${label}: refusals name the command`, async () => {
    for (const name of ['analyze_volume', 'plugin:fs|copy_file', 'plugin:FS|read_file', 'plugin:window|set_title', 'Check_android_manage_storage']) {
      await assert.rejects(invoke(name, {}), (e) => e === `Command ${name} not allowed by ACL`);
    }
    await assert.rejects(invoke('plugin:menu|new', {}), (e) => e === 'Command new not found');
  });

  test(`${label}: home, join, locale`, async () => {
    assert.equal(await invoke('plugin:path|resolve_directory', { directory: 21 }), home);
    assert.equal(await join(home, 'AppData', 'Roaming', 'lyrova'), `${home}/AppData/Roaming/lyrova`);
    const locale = await invoke('plugin:os|locale');
    assert.ok(locale === null || typeof locale === 'string');
  });

  test(`${label}: files round trip through the channel`, async () => {
    const folder = await join(home, 'AppData', 'Roaming', 'lyrova');
    const file = await join(folder, 'settings.json');
    await assert.rejects(writeTextFile(invoke, file, '{}'));
    assert.equal(await invoke('plugin:fs|exists', { path: folder }), false);
    assert.equal(await invoke('plugin:fs|mkdir', { path: folder, options: { recursive: true } }), null);
    const text = JSON.stringify({ general: { lyrics_folder: 'C:/Şarkılar' } }, null, 4);
    assert.equal(await writeTextFile(invoke, file, text), null);
    const bytes = await invoke('plugin:fs|read_text_file', { path: file });
    assert.ok(bytes instanceof ArrayBuffer);
    assert.equal(dec.decode(bytes), text);
    const entries = await invoke('plugin:fs|read_dir', { path: folder });
    assert.deepEqual(entries.map((e) => [e.name, e.isDirectory]), [['settings.json', false]]);
    assert.equal(await invoke('plugin:fs|remove', { path: folder, options: { recursive: true } }), null);
    assert.equal(await invoke('plugin:fs|exists', { path: folder }), false);
  });

  test(`${label}: awkward names survive the path header`, async () => {
    for (const name of ['with space.txt', '100% pure.txt', '#5 şarkı.txt', 'İstanbul ğece.txt', "it's (live)!.txt"]) {
      const path = await join(home, name);
      await writeTextFile(invoke, path, `[Em] ${name}`);
      assert.equal(dec.decode(await invoke('plugin:fs|read_file', { path })), `[Em] ${name}`);
    }
  });

  test(`${label}: invalid UTF-8 comes back byte for byte`, async () => {
    const path = await join(home, 'cp1254.txt');
    const raw = new Uint8Array([0x53, 0xfe, 0x61, 0x72, 0x6b, 0xfd, 0xff]);
    // The page never writes such bytes through the text write, but reads must return them.
    await invoke('plugin:fs|write_text_file', raw, { headers: { path: encodeURIComponent(path), options: '{}' } });
    assert.deepEqual(new Uint8Array(await invoke('plugin:fs|read_file', { path })), raw);
  });

  test(`${label}: bad input changes nothing`, async () => {
    const keep = await join(home, 'keep.txt');
    await writeTextFile(invoke, keep, 'keep');
    await assert.rejects(invoke('plugin:fs|read_file', { path: 'relative.txt' }));
    await assert.rejects(invoke('plugin:fs|read_file', { path: `${home}/x/../keep.txt` }));
    await assert.rejects(invoke('plugin:fs|read_file', {}), (e) => /missing required key path/.test(e));
    await assert.rejects(invoke('plugin:fs|read_file', { path: 12 }), (e) => /`path`/.test(e));
    await assert.rejects(invoke('plugin:fs|remove', { path: home, options: { recursive: true } }));
    await assert.rejects(invoke('plugin:fs|remove', { path: `${home}/Music`, options: { recursive: true } }));
    await assert.rejects(writeTextFile(invoke, `${home}/../keep.txt`, 'x'));
    assert.equal(dec.decode(await invoke('plugin:fs|read_file', { path: keep })), 'keep');
  });

  test(`${label}: a library folder in one call`, async () => {
    const folder = await join(home, 'AppData', 'Roaming', 'lyrova', 'library-check');
    await invoke('plugin:fs|mkdir', { path: `${folder}/Sub`, options: { recursive: true } });
    await writeTextFile(invoke, `${folder}/Şarkı 1.txt`, '[Am] bir');
    await writeTextFile(invoke, `${folder}/LOUD.TXT`, 'loud');
    await writeTextFile(invoke, `${folder}/.hidden.txt`, 'hidden');
    await writeTextFile(invoke, `${folder}/song.mp3`, 'ID3');
    await writeTextFile(invoke, `${folder}/Sub/inner.txt`, 'inner');
    const answer = await invoke('read_library_folder', { path: `${folder}/`, extensions: ['.txt'] });
    assert.ok(answer instanceof ArrayBuffer, 'the answer is bytes');
    const listing = decodeLibraryFolder(answer);
    assert.equal(listing.prefix, (await join(`${folder}/`, 'x')).slice(0, -1));
    const seen = listing.entries.map((e) => [e.name, e.kind, e.text, e.payload === null ? null : dec.decode(e.payload)])
      .sort((a, b) => (a[0] < b[0] ? -1 : 1));
    assert.deepEqual(seen, [
      ['.hidden.txt', 2, 0, null], ['LOUD.TXT', 2, 1, 'loud'], ['Sub', 1, 0, null], ['song.mp3', 2, 0, null], ['Şarkı 1.txt', 2, 1, '[Am] bir'],
    ]);
    const bounded = decodeLibraryFolder(await invoke('read_library_folder', { path: folder, extensions: ['.txt'], maxBytes: 4 }));
    assert.deepEqual(bounded.entries.filter((e) => e.text === 2).map((e) => e.name).sort(), ['Şarkı 1.txt']);
    // Nested, the sub-folder comes in the same answer, in the block its entry names.
    const [top, ...below] = decodeLibraryFolders(await invoke('read_library_folder', { path: folder, extensions: ['.txt'], nested: true }));
    const sub = top.entries.find((e) => e.name === 'Sub');
    assert.equal(sub.text, 4);
    assert.equal(below.length, 1);
    assert.equal(sub.block, 1);
    assert.equal(below[0].prefix, `${top.prefix}Sub/`);
    assert.deepEqual(below[0].entries.map((e) => [e.name, e.kind, e.text, dec.decode(e.payload)]), [['inner.txt', 2, 1, 'inner']]);
    await assert.rejects(invoke('read_library_folder', { path: folder, nested: 1 }), (e) => /expected a boolean/.test(e));
    await assert.rejects(invoke('read_library_folder', { path: 'relative' }), (e) => /must be absolute/.test(e));
    await assert.rejects(invoke('read_library_folder', { path: `${folder}/../library-check` }), (e) => /'\.\.'/.test(e));
    await assert.rejects(invoke('read_library_folder', { path: `${folder}/gone` }), (e) => /^failed to read directory /.test(e));
    await invoke('plugin:fs|remove', { path: folder, options: { recursive: true } });
  });

  test(`${label}: a large body is written intact`, async () => {
    const path = await join(home, 'large.txt');
    const size = 24 * 1024 * 1024;
    const big = new Uint8Array(size);
    for (let i = 0; i < size; i++) big[i] = 97 + (i % 26);
    await invoke('plugin:fs|write_text_file', big, { headers: { path: encodeURIComponent(path), options: '{}' } });
    const back = new Uint8Array(await invoke('plugin:fs|read_file', { path }));
    assert.equal(back.length, size);
    assert.ok(back.every((b, i) => b === big[i]));
  });
  return cases;
}
