// Host figures through the loopback harness: document requests and channel round
// trips per second, and listing plus reading a generated library of 10,000 small
// lyrics files through the channel (a call per file, then a call per folder) beside
// the same work done natively.
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { startHarness } from '../tests/contract/harness_client.mjs';

const h = await startHarness();
const concurrency = 8;

async function timed(count, one) {
  let next = 0;
  const start = performance.now();
  await Promise.all(Array.from({ length: concurrency }, async () => {
    while (next < count) { next++; await one(); }
  }));
  return (performance.now() - start) / 1000;
}

function print(name, value, unit) { console.log(`${name.padEnd(44)} ${value.toFixed(1).padStart(12)} ${unit}`); }

try {
  const docs = 5000;
  let seconds = await timed(docs, () => h.get('/index.html'));
  print('document requests (host page)', docs / seconds, 'req/s');
  seconds = await timed(docs, () => h.get('/no/such/document'));
  print('document requests (fallback to host page)', docs / seconds, 'req/s');

  const calls = 5000;
  seconds = await timed(calls, () => h.invoke('check_android_manage_storage'));
  print('channel round trips (program command)', calls / seconds, 'calls/s');
  seconds = await timed(calls, () => h.invoke('plugin:path|join', { paths: [h.home, 'a', 'b'] }));
  print('channel round trips (path join)', calls / seconds, 'calls/s');

  // 100 folders of 100 lyrics files each.
  const root = join(h.home, 'Lyrics');
  for (let f = 0; f < 100; f++) {
    const folder = join(root, `Folder ${f}`);
    mkdirSync(folder, { recursive: true });
    for (let i = 0; i < 100; i++) writeFileSync(join(folder, `Song ${i}.txt`), `[Am] line one of ${f}/${i}\n[C] line two\n`);
  }

  const nativeStart = performance.now();
  let nativeBytes = 0;
  (function walk(dir) {
    for (const e of readdirSync(dir, { withFileTypes: true })) {
      const p = join(dir, e.name);
      if (e.isDirectory()) walk(p); else nativeBytes += readFileSync(p).length;
    }
  })(root);
  const native = (performance.now() - nativeStart) / 1000;

  const channelStart = performance.now();
  let channelBytes = 0;
  const files = [];
  const folders = await h.invoke('plugin:fs|read_dir', { path: root });
  await Promise.all(folders.map(async (f) => {
    const path = `${root}/${f.name}`;
    for (const e of await h.invoke('plugin:fs|read_dir', { path })) if (!e.isDirectory) files.push(`${path}/${e.name}`);
  }));
  let next = 0;
  await Promise.all(Array.from({ length: concurrency }, async () => {
    while (next < files.length) {
      const bytes = await h.invoke('plugin:fs|read_file', { path: files[next++] });
      channelBytes += bytes.byteLength;
    }
  }));
  const channel = (performance.now() - channelStart) / 1000;
  if (channelBytes !== nativeBytes) throw new Error(`read ${channelBytes} bytes through the channel, ${nativeBytes} natively`);

  // The same through read_library_folder: one call per folder.
  const batchStart = performance.now();
  let batchBytes = 0;
  const top = new DataView(await h.invoke('read_library_folder', { path: root }));
  const count = (view) => view.getUint32(4 + view.getUint32(0, true), true);
  if (count(top) !== 100) throw new Error('the library folder listing lost entries');
  let nextFolder = 0;
  await Promise.all(Array.from({ length: concurrency }, async () => {
    while (nextFolder < 100) {
      const view = new DataView(await h.invoke('read_library_folder', { path: `${root}/Folder ${nextFolder++}`, extensions: ['.txt'] }));
      let at = 4 + view.getUint32(0, true) + 4;
      for (let n = count(view); n > 0; n--) {
        const nameLength = view.getUint32(at + 2, true), payloadLength = view.getUint32(at + 6, true);
        if (view.getUint8(at + 1) === 1) batchBytes += payloadLength;
        at += 10 + nameLength + payloadLength;
      }
    }
  }));
  const batch = (performance.now() - batchStart) / 1000;
  if (batchBytes !== nativeBytes) throw new Error(`read ${batchBytes} bytes in folder calls, ${nativeBytes} natively`);

  print('list+read 10,000 files natively', native * 1000, 'ms');
  print('list+read 10,000 files through the channel', channel * 1000, 'ms');
  print('channel / native', channel / native, 'x');
  print('list+read 10,000 files, one call per folder', batch * 1000, 'ms');
  print('one call per folder / native', batch / native, 'x');
} finally {
  h.stop();
}
