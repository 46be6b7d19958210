// The only module that talks to the host. Each wrapper passes its arguments under
// the keys the host expects and converts nothing but the byte answers.

export type InvokeArgs = Record<string, unknown> | Uint8Array | ArrayBuffer;
export interface InvokeOptions {
  headers?: Record<string, string>;
}

export interface HostBridge {
  invoke(command: string, args?: InvokeArgs, options?: InvokeOptions): Promise<unknown>;
  registerCallback(fn: (payload: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
  windowLabel: string;
}

export interface OsValues {
  eol: string;
  os_type: string;
  platform: string;
  family: string;
  version: string;
  arch: string;
  exe_extension: string;
}

declare global {
  interface Window {
    __LYROVA__?: HostBridge;
    __LYROVA_OS__?: OsValues;
  }
}

let override: HostBridge | null = null;

// Tests put a fake host in place of the page-start bridge.
export function setHostBridge(bridge: HostBridge | null): void {
  override = bridge;
}

function bridge(): HostBridge {
  const b = override ?? window.__LYROVA__;
  if (!b) throw new Error('the host bridge is missing');
  return b;
}

export function invoke<T = unknown>(command: string, args: InvokeArgs = {}, options?: InvokeOptions): Promise<T> {
  try {
    return bridge().invoke(command, args, options) as Promise<T>;
  } catch (e) {
    return Promise.reject(e);
  }
}

// The OS type is placed in the page before its scripts; reading it fails when it is absent.
export function osType(): string {
  const os = window.__LYROVA_OS__;
  if (!os || typeof os.os_type !== 'string') throw new Error('the operating-system values are missing');
  return os.os_type;
}

export function currentWindowLabel(): string {
  return bridge().windowLabel;
}

function toBytes(answer: unknown): Uint8Array {
  if (ArrayBuffer.isView(answer)) return new Uint8Array(answer.buffer, answer.byteOffset, answer.byteLength);
  if (Object.prototype.toString.call(answer) === '[object ArrayBuffer]') return new Uint8Array(answer as ArrayBuffer);
  if (Array.isArray(answer)) return Uint8Array.from(answer as number[]);
  throw new Error('the host answered no bytes');
}

// ---- file system ----------------------------------------------------------

export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
  isSymlink: boolean;
}

export const readDir = (path: string) => invoke<DirEntry[]>('plugin:fs|read_dir', { path });

export async function readFile(path: string): Promise<Uint8Array> {
  return toBytes(await invoke('plugin:fs|read_file', { path }));
}

// A song's address on the host's media server, for a path the page may read: a media element
// streams it with range requests (and the page may fetch it).
export async function openSong(path: string): Promise<string> {
  const answer = await invoke<{ url?: unknown }>('open_media', { path });
  if (typeof answer?.url !== 'string') throw new Error('the host answered no song address');
  return answer.url;
}

// One library folder in one call: its entries in listing order and, for the entries that are
// not folders and whose lower-cased name ends with one of `extensions`, the file's bytes.
// A file past the call's byte bound comes without them (`overBound`: read it on its own);
// one that could not be read comes with the host's error text instead.
export interface LibraryFolderEntry extends DirEntry {
  bytes?: Uint8Array;
  overBound?: boolean;
  // Past the bound no lyrics file reaches (LIBRARY_FILE_BOUND): listed, never read whole.
  tooLarge?: boolean;
  // The file could not be read, or (nested) the folder could not be listed.
  error?: string;
  // A sub-folder in a nested answer: the index of the block that lists it, or left for a call of its own.
  listedIn?: number;
  leftOut?: boolean;
}

// The host's bound on one library file (kLibraryFileBound): real lyrics stay far below it.
export const LIBRARY_FILE_BOUND = 4 * 1024 * 1024;

export interface LibraryFolderListing {
  // What the path join of the folder and a name gives, without the name.
  prefix: string;
  entries: LibraryFolderEntry[];
}

const utf8Lenient = new TextDecoder('utf-8', { fatal: false, ignoreBOM: true });

// The answer's layout is documented in src/core/services/library_batch.hpp: one block per listed
// folder, the asked one first; byte views share one buffer.
export function decodeLibraryFolders(answer: unknown): LibraryFolderListing[] {
  const bytes = toBytes(answer);
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let at = 0;
  const u32 = () => {
    if (at + 4 > bytes.length) throw new Error('the library folder answer is cut short');
    const v = view.getUint32(at, true);
    at += 4;
    return v;
  };
  const take = (n: number) => {
    if (at + n > bytes.length) throw new Error('the library folder answer is cut short');
    const part = bytes.subarray(at, at + n);
    at += n;
    return part;
  };
  const blocks: LibraryFolderListing[] = [];
  const pointers: number[][] = [];
  do {
    const prefix = utf8Lenient.decode(take(u32()));
    const count = u32();
    const entries: LibraryFolderEntry[] = [];
    const from: number[] = [];
    for (let i = 0; i < count; i++) {
      const [kind, text] = take(2);
      const nameLength = u32();
      const payloadLength = u32();
      const entry: LibraryFolderEntry = {
        // Names that are not UTF-8 get replacement characters, as in the plain listing.
        name: utf8Lenient.decode(take(nameLength)),
        isDirectory: (kind & 1) !== 0,
        isFile: (kind & 2) !== 0,
        isSymlink: (kind & 4) !== 0,
      };
      const payload = take(payloadLength);
      if (text === 1) entry.bytes = payload;
      else if (text === 2) entry.overBound = true;
      else if (text === 3) entry.error = utf8Lenient.decode(payload);
      else if (text === 4) {
        if (payload.length !== 4) throw new Error('a listed folder without its block');
        entry.listedIn = new DataView(payload.buffer, payload.byteOffset, 4).getUint32(0, true);
        from.push(entry.listedIn);
      } else if (text === 5) entry.leftOut = true;
      else if (text === 6) entry.tooLarge = true;
      entries.push(entry);
    }
    blocks.push({ prefix, entries });
    pointers.push(from);
  } while (at < bytes.length);
  // Each block after the first is listed by exactly one entry of an earlier block, so the tree has no loop.
  const owned = new Set<number>();
  pointers.forEach((from, block) => from.forEach((to) => {
    if (to <= block || to >= blocks.length || owned.has(to)) throw new Error('the library folder answer points at a wrong block');
    owned.add(to);
  }));
  if (owned.size !== blocks.length - 1) throw new Error('the library folder answer has bytes left over');
  return blocks;
}

export interface LibraryFolderOptions {
  maxBytes?: number;
  // Also the sub-folders, as far as one answer's bounds go.
  nested?: boolean;
  // False: the kept files without their texts, those past the file bound still marked.
  texts?: boolean;
}

export async function readLibraryFolder(path: string, extensions: readonly string[], options: LibraryFolderOptions = {}): Promise<LibraryFolderListing[]> {
  const args: Record<string, unknown> = { path, extensions };
  if (options.maxBytes !== undefined) args.maxBytes = options.maxBytes;
  if (options.nested) args.nested = true;
  if (options.texts === false) args.texts = false;
  return decodeLibraryFolders(await invoke('read_library_folder', args));
}

// UTF-8 with a leading byte-order mark dropped and invalid sequences as U+FFFD: never fails on content.
export async function readTextFile(path: string): Promise<string> {
  const bytes = toBytes(await invoke('plugin:fs|read_text_file', { path }));
  return new TextDecoder('utf-8', { fatal: false, ignoreBOM: false }).decode(bytes);
}

// Everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX of its UTF-8 bytes.
export function encodePathHeader(path: string): string {
  return encodeURIComponent(path);
}

// FNV-1a over the raw bytes, 64 bits, as 16 lowercase hex digits: what `expect` names a file's content by.
export function fnv1a64(bytes: Uint8Array): string {
  // In 32-bit halves: the prime is 2^40 + 0x1b3, so hash * prime = hash * 0x1b3 + (hash << 40)
  // modulo 2^64. BigInt steps cost a millisecond per few KB, and a rewrite stamps every file.
  let hi = 0xcbf29ce4;
  let lo = 0x84222325;
  for (let i = 0; i < bytes.length; i++) {
    lo ^= bytes[i];
    const low = (lo >>> 0) * 0x1b3;  // below 2^41: exact
    hi = (Math.imul(hi, 0x1b3) + (lo << 8) + Math.floor(low / 0x100000000)) >>> 0;
    lo = low >>> 0;
  }
  return hi.toString(16).padStart(8, '0') + lo.toString(16).padStart(8, '0');
}

export interface WriteTextOptions {
  // Write only when the target, every link followed, lies inside this folder (also resolved).
  within?: string;
  // Write only when the file still holds exactly these bytes (a missing file counts as changed).
  expect?: { size: number; fnv1a64: string };
}

// The host's refusals for the two conditions contain these texts.
export const OUTSIDE_FOLDER_ERROR = 'outside the folder';
export const CHANGED_SINCE_READ_ERROR = 'changed since it was read';

// Header values must be Latin-1: every character past ASCII goes as a JSON \u escape.
function asciiJson(value: unknown): string {
  return JSON.stringify(value).replace(/[\u007f-\uffff]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
}

export const contentStamp = (bytes: Uint8Array) => ({ size: bytes.length, fnv1a64: fnv1a64(bytes) });

// The text write with bytes already encoded: the host writes them as they are.
export async function writeTextBytes(path: string, bytes: Uint8Array, options: WriteTextOptions = {}): Promise<void> {
  const header: Record<string, unknown> = {};
  if (options.within !== undefined) header.within = options.within;
  if (options.expect !== undefined) header.expect = { size: options.expect.size, fnv1a64: options.expect.fnv1a64 };
  await invoke('plugin:fs|write_text_file', bytes, {
    headers: { path: encodePathHeader(path), options: asciiJson(header) },
  });
}

export function writeTextFile(path: string, text: string, options: WriteTextOptions = {}): Promise<void> {
  return writeTextBytes(path, new TextEncoder().encode(text), options);
}

export const exists = (path: string) => invoke<boolean>('plugin:fs|exists', { path });

export async function mkdir(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  await invoke('plugin:fs|mkdir', { path, options });
}

export async function remove(path: string, options: { recursive?: boolean } = {}): Promise<void> {
  await invoke('plugin:fs|remove', { path, options });
}

// ---- paths ------------------------------------------------------------------

const HOME_DIRECTORY = 21;

export const homeDir = () => invoke<string>('plugin:path|resolve_directory', { directory: HOME_DIRECTORY });
export const join = (...paths: string[]) => invoke<string>('plugin:path|join', { paths });

// ---- operating system -------------------------------------------------------------

export const locale = () => invoke<string | null>('plugin:os|locale');

// ---- dialogs ------------------------------------------------------------------------

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  directory?: boolean;
  multiple?: boolean;
  title?: string;
  // The folder the dialog starts in.
  defaultPath?: string;
  filters?: DialogFilter[];
}

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
}

export interface MessageOptions {
  title?: string;
  kind?: 'info' | 'warning' | 'error';
}

// Absent members are left out, as the host expects.
function defined<T extends object>(o: T): Partial<T> {
  return Object.fromEntries(Object.entries(o).filter(([, v]) => v !== undefined)) as Partial<T>;
}

export const openDialog = (options: OpenDialogOptions) =>
  invoke<string | string[] | null>('plugin:dialog|open', { options: defined(options) });
export const saveDialog = (options: SaveDialogOptions) =>
  invoke<string | null>('plugin:dialog|save', { options: defined(options) });

export function ask(message: string, options: MessageOptions & { yesButtonLabel?: string; noButtonLabel?: string } = {}) {
  return invoke<boolean>('plugin:dialog|ask', defined({ message, ...options }));
}

export function confirm(message: string, options: MessageOptions & { okButtonLabel?: string; cancelButtonLabel?: string } = {}) {
  return invoke<boolean>('plugin:dialog|confirm', defined({ message, ...options }));
}

export async function message(text: string, options: MessageOptions & { okButtonLabel?: string } = {}): Promise<void> {
  await invoke('plugin:dialog|message', defined({ message: text, ...options }));
}

// ---- window -------------------------------------------------------------------------------

const label = () => currentWindowLabel();
export const minimizeWindow = () => invoke<null>('plugin:window|minimize', { label: label() });
export const closeWindow = () => invoke<null>('plugin:window|close', { label: label() });
export const setWindowFocus = () => invoke<null>('plugin:window|set_focus', { label: label() });
export const isWindowMaximized = () => invoke<boolean>('plugin:window|is_maximized', { label: label() });

// ---- events --------------------------------------------------------------------------------

export const WINDOW_FOCUS_EVENT = 'lyrova://focus';
export const WINDOW_BLUR_EVENT = 'lyrova://blur';
export const APP_RESUMED_EVENT = 'lyrova://resumed';

export type HostEventTarget = { kind: 'Window'; label: string } | { kind: 'Any' };

export interface HostEvent<T = unknown> {
  event: string;
  id: number;
  payload: T;
}

// Subscribes a handler; answers the function that removes the subscription.
export async function listen<T = unknown>(
  event: string,
  handler: (e: HostEvent<T>) => void,
  target: HostEventTarget = { kind: 'Any' },
): Promise<() => Promise<void>> {
  const b = bridge();
  const callback = b.registerCallback((payload) => handler(payload as HostEvent<T>));
  const eventId = await invoke<number>('plugin:event|listen', { event, target, handler: callback });
  return async () => {
    b.unregisterCallback(callback);
    await invoke('plugin:event|unlisten', { event, eventId });
  };
}

// ---- the program's own commands ----------------------------------------------------------------

export const checkAndroidManageStorage = () => invoke<boolean>('check_android_manage_storage');
export const openAndroidManageStorageSettings = () => invoke<null>('open_android_manage_storage_settings');
export const selectFolder = () => invoke<string>('select_folder');
export const readAndroidUri = (uri: string) => invoke<string>('read_android_uri', { uri });
export const saveAndroidUri = (uri: string, content: string) => invoke<null>('save_android_uri', { uri, content });
