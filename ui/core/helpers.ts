// Pure helpers every feature uses, plus the one lyrics reader with its encoding fallback.
import { osType, readFile } from '../platform/host';
import { ROOT_STORAGE_KEYS, type LibraryNode } from './libraryTypes';

const MIME_TYPES = new Map<string, string>([
  ['mp3', 'audio/mpeg'],
  ['wav', 'audio/wav'],
  ['ogg', 'audio/ogg'],
  ['flac', 'audio/flac'],
  ['m4a', 'audio/mp4'],
  ['aac', 'audio/aac'],
]);

// The extension is whatever follows the last "." of the whole path, so a dot in a
// folder name alone gives no known type.
export function mimeTypeFor(path: string): string {
  const ext = path.slice(path.lastIndexOf('.') + 1).toLowerCase();
  return MIME_TYPES.get(ext) ?? 'audio/mpeg';
}

// Depth-first, pre-order: a folder is compared before its children; files are never descended into.
export function findNodeByPath(nodes: readonly LibraryNode[], path: string): LibraryNode | null {
  for (const node of nodes) {
    if (node.path === path) return node;
    if (node.type === 'folder' && node.children) {
      const found = findNodeByPath(node.children, path);
      if (found) return found;
    }
  }
  return null;
}

// True on a Windows host; a page without the operating-system values counts as elsewhere.
export function hostIsWindows(readOsType: () => string = osType): boolean {
  try {
    return readOsType() === 'windows';
  } catch {
    return false;
  }
}

// A host path in the library's "/" form: only on Windows is "\\" a separator; elsewhere it is
// an ordinary character of a name and stays, or a folder named "a\\b" would get a wrong path.
export function libraryPathOf(hostPath: string, windows: boolean = hostIsWindows()): string {
  return windows ? hostPath.replace(/\\/g, '/') : hostPath;
}

const slashes = (p: string) => libraryPathOf(p);

// A stored root in "/" form without trailing separators, so that a drive root such as E:\
// still counts as the root of E:/x.mp3. Empty text counts as no root.
function storedRoot(key: string): string | null {
  const value = localStorage.getItem(key);
  if (!value) return null;
  return slashes(value).replace(/\/+$/, '');
}

// The folder of a path in "/" form, or null when the path sits directly in a library root
// or has no separator. The roots are read at every call so a newly chosen root applies at once.
// Library paths compare without regard to letter case or the kind of slash.
export const pathKey = (path: string): string => path.replace(/\\/g, '/').toLowerCase();

export function samePath(a: string, b: string): boolean {
  return pathKey(a) === pathKey(b);
}

export function parentFolderOf(path: string): string | null {
  const p = slashes(path);
  const last = p.lastIndexOf('/');
  if (last < 0) return null;
  // The lyrics root first: with nested roots it wins.
  for (const root of [storedRoot(ROOT_STORAGE_KEYS.lyrics), storedRoot(ROOT_STORAGE_KEYS.infra)]) {
    if (root === null || !p.startsWith(`${root}/`)) continue;
    if (!p.slice(root.length + 1).includes('/')) return null;
    break;
  }
  return p.slice(0, last);
}

const strictUtf8 = new TextDecoder('utf-8', { fatal: true });
const turkishCodePage = new TextDecoder('windows-1254');

// Strict UTF-8 (a leading byte-order mark dropped), else windows-1254, which maps every byte to
// one character, so decoding never fails.
export function decodeTextWithFallback(bytes: Uint8Array, path: string): string {
  try {
    return strictUtf8.decode(bytes);
  } catch {
    console.warn(`File "${path}" is not valid UTF-8. Falling back to windows-1254.`);
    return turkishCodePage.decode(bytes);
  }
}

// Only a failed read rejects, with the host's error.
export async function readTextWithFallback(path: string): Promise<string> {
  return decodeTextWithFallback(await readFile(path), path);
}

// Bytes that are not one-byte-based text: a UTF-16 or UTF-32 byte-order mark, or a NUL byte.
// Decoded as UTF-8 or windows-1254 they would come out as garbage, so no writer may replace them.
export function isWideOrBinaryText(bytes: Uint8Array): boolean {
  const b = bytes;
  if (b.length >= 2 && ((b[0] === 0xff && b[1] === 0xfe) || (b[0] === 0xfe && b[1] === 0xff))) return true;
  if (b.length >= 4 && b[0] === 0 && b[1] === 0 && b[2] === 0xfe && b[3] === 0xff) return true;
  return b.includes(0);
}

// The Turkish rules part from the default lower-casing only at I, İ and a dot above after an I.
// The locale-aware call costs the engines many times the default one, and a library's search
// folds every name of it, so only a text with a combining dot above takes it.
export function turkishLower(text: string): string {
  if (text.includes('\u0307')) return text.toLocaleLowerCase('tr-TR');
  return text.replace(/[Iİ]/g, (c) => (c === 'I' ? 'ı' : 'i')).toLowerCase();
}

export function turkishUpper(text: string): string {
  return text.toLocaleUpperCase('tr-TR');
}

const SEARCH_FOLDS: Record<string, string> = { ç: 'c', ğ: 'g', ı: 'i', ö: 'o', ş: 's', ü: 'u' };

// Both I and İ end as i; circumflexes and other accents stay.
export function foldForSearch(text: string | null | undefined): string {
  if (!text) return '';
  return foldLowered(turkishLower(text));
}

// foldForSearch of a text already lower-cased by turkishLower.
export function foldLowered(lowered: string): string {
  return lowered.replace(/[çğıöşü]/g, (c) => SEARCH_FOLDS[c]);
}
