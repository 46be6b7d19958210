// One in-memory host for every suite: files and folders, scripted dialog answers,
// delays and failures on demand, and a log of the calls.
import { CHANGED_SINCE_READ_ERROR, fnv1a64, OUTSIDE_FOLDER_ERROR, type DirEntry, type HostBridge, type InvokeArgs, type InvokeOptions } from '../platform/host';
import { mainWindowGrant } from './hostGrant';

type Handler = (args: Record<string, unknown>, body: Uint8Array | undefined, headers: Record<string, string> | undefined, command: string) => unknown;

// read_library_folder's answer as the host lays it out (src/core/services/library_batch.hpp).
export interface EncodedFolderEntry {
  name: string | Uint8Array;
  kind: number;  // 1 folder, 2 file, 4 link
  text: number;  // 0 not asked, 1 bytes, 2 over the bound, 3 unreadable (error text), 4 listed in a block (index), 5 left out, 6 too large to read
  payload?: string | Uint8Array;
}

export function encodeLibraryFolder(prefix: string, entries: readonly EncodedFolderEntry[]): ArrayBuffer {
  const enc = new TextEncoder();
  const bytesOf = (v: string | Uint8Array | undefined) => (v === undefined ? new Uint8Array() : typeof v === 'string' ? enc.encode(v) : v);
  const parts = entries.map((e) => ({ e, name: bytesOf(e.name), payload: bytesOf(e.payload) }));
  const head = enc.encode(prefix);
  const size = 8 + head.length + parts.reduce((n, p) => n + 10 + p.name.length + p.payload.length, 0);
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  let at = 0;
  const u32 = (v: number) => { view.setUint32(at, v, true); at += 4; };
  const put = (b: Uint8Array) => { out.set(b, at); at += b.length; };
  u32(head.length);
  put(head);
  u32(parts.length);
  for (const { e, name, payload } of parts) {
    out[at++] = e.kind;
    out[at++] = e.text;
    u32(name.length);
    u32(payload.length);
    put(name);
    put(payload);
  }
  return out.buffer;
}

// A nested answer: the blocks back to back.
export function encodeLibraryFolders(blocks: readonly { prefix: string; entries: readonly EncodedFolderEntry[] }[]): ArrayBuffer {
  const parts = blocks.map((b) => new Uint8Array(encodeLibraryFolder(b.prefix, b.entries)));
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) { out.set(p, at); at += p.length; }
  return out.buffer;
}

export const blockIndex = (index: number): Uint8Array => {
  const bytes = new Uint8Array(4);
  new DataView(bytes.buffer).setUint32(0, index, true);
  return bytes;
};

export interface FakeHostOptions {
  home?: string;
  locale?: string | null;
}

// As the host words a bad argument.
const argumentError = (command: string, key: string, reason: string) =>
  `invalid args \`${key}\` for command \`${command.slice(command.indexOf('|') + 1)}\`: ${reason}`;

function requireString(command: string, args: Record<string, unknown>, key: string): string {
  const value = args[key];
  if (value === undefined) throw argumentError(command, key, `missing required key ${key}`);
  if (typeof value !== 'string') {
    const type = value === null ? 'null' : Array.isArray(value) ? 'sequence' : typeof value === 'object' ? 'map' : typeof value;
    throw argumentError(command, key, `invalid type: ${type}, expected a string`);
  }
  return value;
}

const ANDROID_ONLY = 'Bu komut sadece Android cihazlarda çalışır.';
const APP_IDENTIFIER = 'com.qerlan.lyrovane';

export class FakeHost implements HostBridge {
  readonly windowLabel = 'main';
  readonly files = new Map<string, Uint8Array>();
  readonly folders = new Set<string>();
  // Symbolic links: the link's path to its target as written (absolute, or relative to the link's folder).
  readonly symlinks = new Map<string, string>();
  readonly calls: { command: string; args: Record<string, unknown> }[] = [];
  readonly dialogAnswers: unknown[] = [];
  readonly dialogs: { command: string; args: Record<string, unknown> }[] = [];
  private readonly failures = new Map<string, (args: Record<string, unknown>) => string | null>();
  private readonly delays = new Map<string, (args: Record<string, unknown>) => number>();
  private readonly callbacks = new Map<number, (payload: unknown) => void>();
  private nextCallback = 1;
  home: string;
  localeValue: string | null;
  // The byte bound of one read_library_folder answer, and the sub-folder entries a nested one lists.
  libraryTextBound = 2 * 1024 * 1024;
  libraryEntryBound = 20000;
  // A file past this is listed but never read by read_library_folder.
  libraryFileBound = 4 * 1024 * 1024;

  constructor(options: FakeHostOptions = {}) {
    this.home = options.home ?? '/home/user';
    this.localeValue = options.locale === undefined ? 'en-US' : options.locale;
    this.addFolder(this.home);
  }

  // ---- set-up -----------------------------------------------------------------
  addFolder(path: string): this {
    let p = path;
    while (p && p !== '/') {
      this.folders.add(p);
      p = p.slice(0, p.lastIndexOf('/')) || '/';
    }
    return this;
  }
  addFile(path: string, content: string | Uint8Array | number[]): this {
    this.addFolder(path.slice(0, path.lastIndexOf('/')));
    const bytes = typeof content === 'string' ? new TextEncoder().encode(content)
      : content instanceof Uint8Array ? content : Uint8Array.from(content);
    this.files.set(path, bytes);
    return this;
  }
  addLink(path: string, target: string): this {
    this.addFolder(path.slice(0, path.lastIndexOf('/')));
    this.symlinks.set(path, target);
    return this;
  }
  // Every link on the way followed, the last component's too; ".." and "." taken out.
  resolve(path: string): string {
    let parts = path.split('/').filter(Boolean);
    for (let hops = 0, i = 0; i < parts.length;) {
      const partial = `/${parts.slice(0, i + 1).join('/')}`;
      const target = this.symlinks.get(partial);
      if (target === undefined) {
        if (parts[i] === '.') parts.splice(i, 1);
        else if (parts[i] === '..') { parts.splice(Math.max(0, i - 1), i > 0 ? 2 : 1); i = Math.max(0, i - 1); }
        else i++;
        continue;
      }
      if (++hops > 40) throw `failed to resolve ${path}: Too many levels of symbolic links`;
      const base = target.startsWith('/') ? [] : parts.slice(0, i);
      parts = [...base, ...target.split('/').filter(Boolean), ...parts.slice(i + 1)];
      i = 0;
    }
    return `/${parts.join('/')}`;
  }
  text(path: string): string | undefined {
    const b = this.files.get(path);
    return b && new TextDecoder().decode(b);
  }
  // Makes a command fail while `when` answers an error text.
  failWhen(command: string, when: (args: Record<string, unknown>) => string | null): this {
    this.failures.set(command, when);
    return this;
  }
  delay(command: string, ms: number | ((args: Record<string, unknown>) => number)): this {
    this.delays.set(command, typeof ms === 'number' ? () => ms : ms);
    return this;
  }
  answerDialogs(...answers: unknown[]): this {
    this.dialogAnswers.push(...answers);
    return this;
  }
  emit(handler: number, event: string, payload: unknown = null): void {
    this.callbacks.get(handler)?.({ event, id: 0, payload });
  }

  // ---- bridge -------------------------------------------------------------------
  registerCallback(fn: (payload: unknown) => void): number {
    const id = this.nextCallback++;
    this.callbacks.set(id, fn);
    return id;
  }
  unregisterCallback(id: number): void {
    this.callbacks.delete(id);
  }

  async invoke(command: string, args: InvokeArgs = {}, options?: InvokeOptions): Promise<unknown> {
    // Byte arrays may come from another realm (jsdom's encoder), so no instanceof here.
    const isView = ArrayBuffer.isView(args);
    const isBuffer = Object.prototype.toString.call(args) === '[object ArrayBuffer]';
    const record = isView || isBuffer ? {} : (args as Record<string, unknown>);
    const body = isView ? Uint8Array.from(args as Uint8Array) : isBuffer ? new Uint8Array(args as ArrayBuffer) : undefined;
    this.calls.push({ command, args: record });
    // The grant is checked before anything else, as the host does.
    if (!mainWindowGrant().has(command)) throw `Command ${command} not allowed by ACL`;
    await this.scripted(command, record);
    const handler = this.handlers[command];
    if (!handler) throw `Command ${command.slice(command.indexOf('|') + 1)} not found`;
    return handler(record, body, options?.headers, command);
  }

  // The delay and failure set for a command.
  private async scripted(command: string, record: Record<string, unknown>): Promise<void> {
    const wait = this.delays.get(command)?.(record) ?? 0;
    if (wait > 0) await new Promise((r) => setTimeout(r, wait));
    const failure = this.failures.get(command)?.(record);
    if (failure) throw failure;
  }

  // ---- what a subclass may change: path spelling, joining, listing ----------------
  // The stored form of a path the page sent.
  protected hostPath(path: string): string {
    return path;
  }
  protected joinPaths(parts: readonly string[]): string {
    return parts.reduce((acc, part) => {
      if (!part) return acc;
      if (part.startsWith('/') || !acc) return part;
      return `${acc.replace(/\/$/, '')}/${part}`;
    }, '');
  }
  protected entriesOf(dir: string): DirEntry[] {
    if (!this.folders.has(dir)) throw `failed to read directory ${dir}`;
    const prefix = dir === '/' ? '/' : `${dir}/`;
    const names = new Map<string, boolean>();
    for (const f of this.folders) if (f.startsWith(prefix) && !f.slice(prefix.length).includes('/') && f !== dir) names.set(f.slice(prefix.length), true);
    for (const f of this.files.keys()) if (f.startsWith(prefix) && !f.slice(prefix.length).includes('/')) names.set(f.slice(prefix.length), false);
    const entries: DirEntry[] = [...names].map(([name, isDirectory]) => ({ name, isDirectory, isFile: !isDirectory, isSymlink: false }));
    for (const l of this.symlinks.keys()) {
      if (!l.startsWith(prefix) || l.slice(prefix.length).includes('/')) continue;
      let real = '';
      try { real = this.resolve(l); } catch { /* a loop lists as a link to nothing */ }
      entries.push({ name: l.slice(prefix.length), isDirectory: this.folders.has(real), isFile: this.files.has(real), isSymlink: true });
    }
    return entries;
  }

  // As the host checks a path: a string, absolute, without "..", then cleaned of "." and doubled
  // or trailing slashes; one that changes the disk never names the root or the home folder.
  private path(args: Record<string, unknown>, command: string, changesDisk = false): string {
    const raw = requireString(command, args, 'path');
    const p = this.hostPath(raw);
    if (!p.startsWith('/')) throw `path must be absolute: ${raw}`;
    if (p.split('/').includes('..')) throw `path must not contain '..': ${raw}`;
    const clean = `/${p.split('/').filter((part) => part && part !== '.').join('/')}`;
    if (changesDisk && (clean === '/' || clean === this.home || this.resolve(clean) === this.resolve(this.home))) throw `refusing to change ${clean}`;
    return clean;
  }

  // The program's own data folders, the only ones a recursive removal may empty.
  private ownDataFolders(): string[] {
    const app = (base: string) => `${this.home}/${base}/${APP_IDENTIFIER}`;
    return [`${this.home}/AppData/Roaming/lyrova`, app('.config'), app('.local/share'), app('.cache')];
  }

  // As read_dir and then read_file of every kept file would answer, with the failures set for
  // those two commands and the delays set for read_dir; texts past the bound are left out.
  // Nested, the sub-folders follow breadth first, each listed through read_dir's failures.
  private async libraryFolder(a: Record<string, unknown>): Promise<ArrayBuffer> {
    const dir = this.path(a, 'read_library_folder');
    if (a.nested !== undefined && a.nested !== null && typeof a.nested !== 'boolean') {
      throw argumentError('read_library_folder', 'nested', 'expected a boolean');
    }
    await this.scripted('plugin:fs|read_dir', { path: dir });
    const extensions = Array.isArray(a.extensions) ? (a.extensions as string[]).map((e) => e.toLowerCase()) : [];
    const texts = a.texts !== false;
    let room = texts ? Math.min(this.libraryTextBound, typeof a.maxBytes === 'number' ? a.maxBytes : Infinity) : Infinity;
    const nested = a.nested === true;
    const kept = (e: DirEntry) => !e.isDirectory && !!e.name && !e.name.startsWith('.') && extensions.some((x) => e.name.toLowerCase().endsWith(x));
    const blocks: { prefix: string; entries: EncodedFolderEntry[] }[] = [];
    const waiting: { entry: EncodedFolderEntry; dir: string; prefix: string }[] = [];
    const fill = (folder: string, prefix: string, listing: DirEntry[]) => {
      const childBase = folder === '/' ? '/' : `${folder}/`;
      blocks.push({ prefix, entries: listing.map((e): EncodedFolderEntry => {
        const kind = e.isDirectory ? 1 : e.isSymlink ? 4 : e.isFile ? 2 : 0;
        if (e.isDirectory && nested) {
          const entry: EncodedFolderEntry = { name: e.name, kind, text: 5 };
          waiting.push({ entry, dir: childBase + e.name, prefix: this.joinPaths([prefix + e.name, 'x']).slice(0, -1) });
          return entry;
        }
        if (!kept(e)) return { name: e.name, kind, text: 0 };
        const path = childBase + e.name;
        const failure = this.failures.get('plugin:fs|read_file')?.({ path });
        if (failure) return { name: e.name, kind, text: 3, payload: failure };
        const bytes = this.files.get(this.resolve(path));
        if (!bytes) return { name: e.name, kind, text: 3, payload: `failed to open file ${path}: No such file or directory` };
        if (bytes.length > this.libraryFileBound) return { name: e.name, kind, text: 6 };
        if (!texts) return { name: e.name, kind, text: 0 };
        if (bytes.length > room) return { name: e.name, kind, text: 2 };
        room -= bytes.length;
        return { name: e.name, kind, text: 1, payload: bytes };
      }) });
    };
    fill(dir, this.joinPaths([String(a.path), 'x']).slice(0, -1), this.entriesOf(dir));
    let listed = 0;
    for (let next = waiting.shift(); next; next = waiting.shift()) {
      let listing: DirEntry[];
      try {
        await this.scripted('plugin:fs|read_dir', { path: next.dir });
        listing = this.entriesOf(next.dir);
      } catch (e) {
        Object.assign(next.entry, { text: 3, payload: String(e) });
        continue;
      }
      const bytes = listing.filter(kept).reduce((n, e) => {
        const size = this.files.get(this.resolve(`${next.dir}/${e.name}`))?.length ?? 0;
        return size > this.libraryFileBound ? n : n + size;
      }, 0);
      if (listed + listing.length > this.libraryEntryBound || bytes > room) continue;
      listed += listing.length;
      Object.assign(next.entry, { text: 4, payload: blockIndex(blocks.length) });
      fill(next.dir, next.prefix, listing);
    }
    return encodeLibraryFolders(blocks);
  }

  private readonly handlers: Record<string, Handler> = {
    'plugin:fs|read_dir': (a, _b, _h, c) => this.entriesOf(this.path(a, c)),
    read_library_folder: (a) => this.libraryFolder(a),
    'plugin:fs|read_file': (a, _b, _h, c) => this.read(this.path(a, c)),
    'plugin:fs|read_text_file': (a, _b, _h, c) => this.read(this.path(a, c)),
    'plugin:fs|write_text_file': (_a, body, headers, c) =>
      this.write(this.path({ path: decodeURIComponent(headers?.path ?? '') }, c, true), body, headers?.options),
    'plugin:fs|exists': (a, _b, _h, c) => { const p = this.path(a, c); return this.files.has(p) || this.folders.has(p); },
    'plugin:fs|mkdir': (a, _b, _h, c) => { this.addFolder(this.path(a, c, true)); return null; },
    'plugin:fs|remove': (a, _b, _h, c) => {
      const p = this.path(a, c, true);
      if (!this.files.has(p) && !this.folders.has(p)) throw `failed to remove ${p}: No such file or directory (os error 2)`;
      const recursive = (a.options as { recursive?: unknown } | undefined)?.recursive === true;
      if (recursive && !this.ownDataFolders().some((own) => p === own || p.startsWith(`${own}/`))) {
        throw `recursive removal is only allowed inside the program's own data folders: ${p}`;
      }
      const inside = (f: string) => f.startsWith(`${p}/`);
      if (!recursive && ([...this.files.keys()].some(inside) || [...this.folders].some(inside))) {
        throw `failed to remove ${p}: Directory not empty (os error 39)`;
      }
      this.files.delete(p);
      for (const f of [...this.files.keys()]) if (f.startsWith(`${p}/`)) this.files.delete(f);
      for (const f of [...this.folders]) if (f === p || f.startsWith(`${p}/`)) this.folders.delete(f);
      return null;
    },
    'plugin:path|resolve_directory': (a) => { if (a.directory !== 21) throw 'unknown folder number'; return this.home; },
    'plugin:path|join': (a) => this.joinPaths(a.paths as string[]),
    'plugin:os|locale': () => this.localeValue,
    'plugin:dialog|open': (a) => this.dialog('open', a, null),
    'plugin:dialog|save': (a) => this.dialog('save', a, null),
    'plugin:dialog|ask': (a) => this.dialog('ask', a, false),
    'plugin:dialog|confirm': (a) => this.dialog('confirm', a, false),
    'plugin:dialog|message': (a) => { this.dialogs.push({ command: 'message', args: a }); return null; },
    'plugin:window|minimize': () => null,
    'plugin:window|close': () => null,
    'plugin:window|set_focus': () => null,
    'plugin:window|is_maximized': () => true,
    'plugin:window|start_dragging': () => null,
    'plugin:window|internal_toggle_maximize': () => null,
    'plugin:event|listen': (a) => a.handler,
    'plugin:event|unlisten': () => null,
    check_android_manage_storage: () => true,
    open_android_manage_storage_settings: () => null,
    select_folder: () => { throw 'This command is only available on Android'; },
    read_android_uri: (a) => { requireString('read_android_uri', a, 'uri'); throw ANDROID_ONLY; },
    save_android_uri: (a) => {
      requireString('save_android_uri', a, 'uri');
      requireString('save_android_uri', a, 'content');
      throw ANDROID_ONLY;
    },
  };

  // As the host writes: through links, with the `within` and `expect` conditions of the options header.
  private write(path: string, body: Uint8Array | undefined, optionsHeader: string | undefined): null {
    const options = (optionsHeader ? JSON.parse(optionsHeader) : {}) as { within?: string; expect?: { size: number; fnv1a64: string } };
    const real = this.resolve(path);
    const folder = real.slice(0, real.lastIndexOf('/')) || '/';
    if (!this.folders.has(folder)) throw `failed to write file ${path}: No such file or directory`;
    if (options.within !== undefined) {
      const inside = this.resolve(options.within);
      if (!real.startsWith(inside === '/' ? '/' : `${inside}/`)) throw `failed to write file ${path}: the target lies ${OUTSIDE_FOLDER_ERROR}`;
    }
    if (options.expect !== undefined) {
      const now = this.files.get(real);
      if (!now || now.length !== options.expect.size || fnv1a64(now) !== options.expect.fnv1a64) {
        throw `failed to write file ${path}: the file ${CHANGED_SINCE_READ_ERROR}`;
      }
    }
    this.files.set(real, body ?? new Uint8Array());
    return null;
  }

  private read(path: string): ArrayBuffer {
    const b = this.files.get(this.resolve(path));
    if (!b) throw `failed to open file ${path}: No such file or directory`;
    return b.slice().buffer;
  }

  private dialog(command: string, args: Record<string, unknown>, cancelled: unknown): unknown {
    this.dialogs.push({ command, args });
    return this.dialogAnswers.length ? this.dialogAnswers.shift() : cancelled;
  }
}
