// The link key: the name by which a song and a lyrics file are found to belong together.
import { foldForSearch } from '../../core/helpers';

const LEADING_NUMBERING = /^[\d\s-]+/;
// " - Kopya", " copy 2" and the like, as file managers name a copied file.
const COPY_SUFFIX = /(?:\s-)?\s(?:kopya|copy)(?:\s\d+)?$/i;
const OUTSIDE_KEY_LETTERS = /[^a-z0-9]/g;

// Turkish lower case and folding first, so that "İSTANBUL" and "istanbul", "Işık" and "isik"
// give one key; then track numbers, copy suffixes and everything but a-z and 0-9 go.
export function normalizeLinkName(name: string): string {
  return foldForSearch(name)
    .replace(LEADING_NUMBERING, '')
    .replace(COPY_SUFFIX, '')
    .replace(OUTSIDE_KEY_LETTERS, '');
}

// The part before the last "."; a name such as ".txt", which would leave nothing, stays whole.
export function baseNameOf(fileName: string): string {
  const dot = fileName.lastIndexOf('.');
  if (dot <= 0) return fileName;
  return fileName.slice(0, dot);
}

export function linkKeyOf(fileName: string): string {
  return normalizeLinkName(baseNameOf(fileName));
}
