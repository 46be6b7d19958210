// Search by name, filter by tags, the tag choices in use and the header's tag line.
// Results hold files of both libraries, whatever mode is shown.
import {
  FILTER_CRITERIA_SEPARATOR, FILTER_RESULTS_TITLE, SEARCH_RESULTS_TITLE, SEARCH_TEXT_SUFFIX,
} from '../i18n/fixedTexts';
import { SOLFEGE_NOTES } from '../core/constants';
import { foldForSearch, turkishLower } from '../core/helpers';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';
import type { ResultList } from './libraryLists';

export interface FilterCriteria {
  ton?: string;
  ritim?: string;
  tempo?: string;
  grup?: string;
}

export interface UniqueOptions {
  ritim: string[];
  tempo: string[];
  grup: string[];
}

const naturalOrder = new Intl.Collator('tr-TR', { numeric: true, sensitivity: 'base' });
const plainOrder = new Intl.Collator('tr-TR');

function filesOf(tree: readonly LibraryNode[], out: LibraryNode[] = []): LibraryNode[] {
  for (const node of tree) {
    if (node.type === 'file') out.push(node);
    else if (node.children) filesOf(node.children, out);
  }
  return out;
}

// Prefix matches first, then natural order; Array.sort is stable, so ties keep walking order.
function rank(items: LibraryNode[], folded: string): LibraryNode[] {
  return items
    .map((node) => ({ node, prefix: foldForSearch(node.name).startsWith(folded) }))
    .sort((a, b) => (a.prefix === b.prefix ? naturalOrder.compare(a.node.name, b.node.name) : a.prefix ? -1 : 1))
    .map((r) => r.node);
}

// The matches of one tree, ranked: what Enter selects first.
export function searchMatches(tree: readonly LibraryNode[], query: string): LibraryNode[] {
  const folded = foldForSearch(query.trim());
  if (!folded) return [];
  return rank(filesOf(tree).filter((f) => foldForSearch(f.name).includes(folded)), folded);
}

export function searchResults(committed: string, lyricsTree: readonly LibraryNode[], infraTree: readonly LibraryNode[]): ResultList {
  const text = committed.trim();
  const folded = foldForSearch(text);
  const found: LibraryNode[] = [];
  if (folded) {
    for (const tree of [lyricsTree, infraTree]) {
      const seen = new Set<string>();
      for (const file of filesOf(tree)) {
        const key = foldForSearch(file.name);
        if (!key.includes(folded) || seen.has(key)) continue;
        seen.add(key);
        found.push(file);
      }
    }
  }
  return { items: rank(found, folded), title: { heading: SEARCH_RESULTS_TITLE, detail: text + SEARCH_TEXT_SUFFIX } };
}

const isSet = (v: string | undefined): v is string => typeof v === 'string' && v !== '';
const CRITERIA_ORDER = ['ton', 'ritim', 'tempo', 'grup'] as const;

export function filterMatches(info: FileInfo | undefined, criteria: FilterCriteria): boolean {
  if (!info) return false;
  return CRITERIA_ORDER.every((field) => {
    const wanted = criteria[field];
    if (!isSet(wanted)) return true;
    const value = info[field];
    return value !== undefined && value !== null && String(value).toLowerCase() === wanted.toLowerCase();
  });
}

export function filterResults(criteria: FilterCriteria, lyricsTree: readonly LibraryNode[], infraTree: readonly LibraryNode[],
  fileInfos: Readonly<Record<string, FileInfo>>): ResultList {
  const found: LibraryNode[] = [];
  for (const tree of [lyricsTree, infraTree]) {
    const seen = new Set<string>();
    for (const file of filesOf(tree)) {
      const key = turkishLower(file.name);
      if (seen.has(key) || !filterMatches(fileInfos[file.path], criteria)) continue;
      seen.add(key);
      found.push(file);
    }
  }
  found.sort((a, b) => naturalOrder.compare(a.name, b.name));
  const detail = CRITERIA_ORDER.map((f) => (criteria[f] ?? '').trim()).filter(Boolean).join(FILTER_CRITERIA_SEPARATOR);
  return { items: found, title: { heading: FILTER_RESULTS_TITLE, detail } };
}

export function uniqueOptionsOf(fileInfos: Readonly<Record<string, FileInfo>>): UniqueOptions {
  const collect = (field: 'ritim' | 'tempo' | 'grup') => {
    const values = new Set<string>();
    for (const info of Object.values(fileInfos)) {
      const v = info?.[field];
      if (typeof v === 'string' && v !== '') values.add(v);
    }
    return [...values].sort(plainOrder.compare);
  };
  return { ritim: collect('ritim'), tempo: collect('tempo'), grup: collect('grup') };
}

// "MI +4 / -8 - SLOW - 120 - POP": key with its interval from the keyboard key, rhythm, tempo, group.
export function headerInfoLineOf(info: FileInfo | undefined, keyboardKey: string | undefined): string | null {
  if (!info) return null;
  let key = info.ton ?? '';
  const from = keyboardKey ? SOLFEGE_NOTES.indexOf(keyboardKey) : -1;
  const to = SOLFEGE_NOTES.indexOf(key);
  if (from >= 0 && to >= 0) {
    const interval = (to - from + 12) % 12;
    if (interval !== 0) key = `${key} +${interval} / ${interval - 12}`;
  }
  let tempo = '';
  const rawTempo = info.tempo ?? '';
  if (!rawTempo.includes('.')) {
    const n = parseFloat(rawTempo);
    if (Number.isFinite(n) && n > 0) tempo = String(Math.round(n));
  }
  const parts = [key, info.ritim ?? '', tempo, info.grup ?? ''].filter((p) => p.trim() !== '');
  return parts.length ? parts.join(' - ') : null;
}
