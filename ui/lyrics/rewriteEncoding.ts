// How the library-wide tools read a file's bytes and write them back: only in the encoding the
// file already has, and only when that encoding is certain. A guess that could be wrong (UTF-16
// without a byte-order mark, UTF-8 with a stray byte) would turn a rewrite into garbage.
import { isWideOrBinaryText } from '../core/helpers';

export type RewriteEncoding = 'utf-8' | 'utf-8-bom' | 'windows-1254';

export type DecodedForRewrite =
  | { ok: true; text: string; encoding: RewriteEncoding }
  | { ok: false };

const UTF8_BOM = [0xef, 0xbb, 0xbf];
const strictUtf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
const cp1254 = new TextDecoder('windows-1254');

// No lyrics text holds control characters but tab, line feed, form feed and carriage return;
// UTF-16 read as one-byte text shows them (你好世界 holds 0x16), and so do the bytes windows-1254 leaves undefined.
const FOREIGN_CONTROL = /[\u0000-\u0008\u000b\u000e-\u001f\u007f-\u009f]/;

// Whether the bytes hold at least one well-formed UTF-8 sequence of two bytes or more.
function holdsUtf8Sequence(b: Uint8Array): boolean {
  for (let i = 0; i < b.length; i++) {
    const lead = b[i];
    const length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
    if (length === 0 || i + length > b.length) continue;
    let whole = true;
    for (let k = 1; k < length; k++) if ((b[i + k] & 0xc0) !== 0x80) whole = false;
    if (whole) return true;
  }
  return false;
}

export function decodeForRewrite(bytes: Uint8Array): DecodedForRewrite {
  if (isWideOrBinaryText(bytes)) return { ok: false };
  const bom = UTF8_BOM.every((v, i) => bytes[i] === v);
  let text: string;
  let encoding: RewriteEncoding;
  try {
    text = strictUtf8.decode(bom ? bytes.subarray(3) : bytes);
    encoding = bom ? 'utf-8-bom' : 'utf-8';
  } catch {
    // Windows-1254 only when nothing in the file reads as UTF-8: one stray byte in a UTF-8 file is no code page.
    if (bom || holdsUtf8Sequence(bytes)) return { ok: false };
    text = cp1254.decode(bytes);
    encoding = 'windows-1254';
  }
  if (FOREIGN_CONTROL.test(text)) return { ok: false };
  return { ok: true, text, encoding };
}

let cp1254Table: Map<string, number> | null = null;

function cp1254Bytes(): Map<string, number> {
  if (!cp1254Table) {
    cp1254Table = new Map();
    for (let b = 0; b < 256; b++) {
      const c = cp1254.decode(Uint8Array.of(b));
      if (!cp1254Table.has(c)) cp1254Table.set(c, b);
    }
  }
  return cp1254Table;
}

// The text in the file's own encoding, or null when the encoding cannot hold it.
export function encodeForRewrite(text: string, encoding: RewriteEncoding): Uint8Array | null {
  if (encoding !== 'windows-1254') {
    const body = new TextEncoder().encode(text);
    if (encoding === 'utf-8') return body;
    const out = new Uint8Array(body.length + 3);
    out.set(UTF8_BOM);
    out.set(body, 3);
    return out;
  }
  const table = cp1254Bytes();
  const out = new Uint8Array(text.length);
  let at = 0;
  for (const c of text) {
    const b = table.get(c);
    if (b === undefined) return null;
    out[at++] = b;
  }
  return out.subarray(0, at);
}
