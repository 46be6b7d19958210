// Search by name, filter by tags, the tag choices in use and the header's tag line.
// Results hold files of both libraries, whatever mode is shown.
import {
  FILTER_CRITERIA_SEPARATOR, FILTER_RESULTS_TITLE, SEARCH_RESULTS_TITLE, SEARCH_TEXT_SUFFIX,
} from '../i18n/fixedTexts';
import { SOLFEGE_NOTES } from '../core/constants';
import { foldForSearch, foldLowered, turkishLower } from '../core/helpers';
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

// A tree's files in walking order with their names folded for search, lower-cased for the
// filter's de-duplication, and their place in natural order (names that compare equal share
// one), made once per tree: every search and filter of that tree only compares numbers.
export interface LibraryIndex {
  files: LibraryNode[];
  folded: string[];
  lowered: string[];
  order: Int32Array;
}

const indexes = new WeakMap<readonly LibraryNode[], LibraryIndex>();

// An index being made in slices: the names folded so far.
interface IndexJob {
  files: LibraryNode[];
  lowered: string[];
  folded: string[];
}
const jobs = new WeakMap<readonly LibraryNode[], IndexJob>();

function foldSome(job: IndexJob, count: number): void {
  const end = Math.min(job.files.length, job.lowered.length + count);
  for (let i = job.lowered.length; i < end; i++) {
    const lower = turkishLower(job.files[i].name);
    job.lowered.push(lower);
    job.folded.push(foldLowered(lower));
  }
}

function finish(tree: readonly LibraryNode[], job: IndexJob): LibraryIndex {
  foldSome(job, Infinity);
  const { files } = job;
  const byName = files.map((_, i) => i).sort((a, b) => naturalOrder.compare(files[a].name, files[b].name));
  const order = new Int32Array(files.length);
  for (let k = 1; k < byName.length; k++) {
    const same = naturalOrder.compare(files[byName[k - 1]].name, files[byName[k]].name) === 0;
    order[byName[k]] = same ? order[byName[k - 1]] : k;
  }
  const index = { files, folded: job.folded, lowered: job.lowered, order };
  jobs.delete(tree);
  indexes.set(tree, index);
  return index;
}

const jobOf = (tree: readonly LibraryNode[]): IndexJob => {
  let job = jobs.get(tree);
  if (!job) jobs.set(tree, (job = { files: filesOf(tree), lowered: [], folded: [] }));
  return job;
};

// The index of a tree, made now if it is not ready (or finished, when it is being made in slices).
export function libraryIndex(tree: readonly LibraryNode[]): LibraryIndex {
  return indexes.get(tree) ?? finish(tree, jobOf(tree));
}

export function libraryIndexReady(tree: readonly LibraryNode[]): boolean {
  return indexes.has(tree);
}

// Names folded per slice, small enough that a slice never holds up a frame.
export const INDEX_SLICE_NAMES = 1000;

// Makes the index once the tree is drawn, a slice per task, so neither the first paint of a
// freshly read library nor the scrolling after it waits for the folding of every name. The work
// stops once `wanted` says the tree was replaced (a new root chosen meanwhile): the next read's
// choice must not wait for the old tree's names. Were that tree searched after all, the search
// would finish its index at once.
export function prepareLibraryIndex(tree: readonly LibraryNode[], wanted: () => boolean = () => true): void {
  if (indexes.has(tree)) return;
  const step = () => {
    if (indexes.has(tree) || !wanted()) return;
    const job = jobOf(tree);
    if (job.lowered.length < job.files.length) {
      foldSome(job, INDEX_SLICE_NAMES);
      setTimeout(step, 0);
    } else finish(tree, job);
  };
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(step, 0));
  else setTimeout(step, 0);
}

interface Hit {
  index: LibraryIndex;
  at: number;
  prefix: boolean;
}

const byPlace = (a: Hit, b: Hit) => (a.prefix === b.prefix ? a.index.order[a.at] - b.index.order[b.at] : a.prefix ? -1 : 1);

// The hits of each tree in their own order, merged as one stable sort of them all would order
// them (the first tree's hit first where they compare equal).
function mergeHits(lists: Hit[][], prefixFirst: boolean): LibraryNode[] {
  const sorted = lists.map((l) => l.sort(prefixFirst ? byPlace : (a, b) => a.index.order[a.at] - b.index.order[b.at]));
  let merged = sorted[0] ?? [];
  for (const next of sorted.slice(1)) {
    const out: Hit[] = [];
    let i = 0, j = 0;
    while (i < merged.length && j < next.length) {
      const a = merged[i], b = next[j];
      const c = prefixFirst && a.prefix !== b.prefix ? (a.prefix ? -1 : 1)
        : naturalOrder.compare(a.index.files[a.at].name, b.index.files[b.at].name);
      out.push(c <= 0 ? merged[i++] : next[j++]);
    }
    merged = out.concat(merged.slice(i), next.slice(j));
  }
  return merged.map((h) => h.index.files[h.at]);
}

// Prefix matches first, then natural order; ties keep walking order. With `dedupe`, only the
// first file of each folded name counts.
function searchHits(tree: readonly LibraryNode[], folded: string, dedupe: boolean): Hit[] {
  const index = libraryIndex(tree);
  const hits: Hit[] = [];
  const seen = dedupe ? new Set<string>() : null;
  for (let at = 0; at < index.folded.length; at++) {
    const key = index.folded[at];
    if (!key.includes(folded)) continue;
    if (seen) {
      if (seen.has(key)) continue;
      seen.add(key);
    }
    hits.push({ index, at, prefix: key.startsWith(folded) });
  }
  return hits;
}

// The matches of one tree, ranked: what Enter selects first.
export function searchMatches(tree: readonly LibraryNode[], query: string): LibraryNode[] {
  const folded = foldForSearch(query.trim());
  if (!folded) return [];
  return mergeHits([searchHits(tree, folded, false)], true);
}

export function searchResults(committed: string, lyricsTree: readonly LibraryNode[], infraTree: readonly LibraryNode[]): ResultList {
  const text = committed.trim();
  const folded = foldForSearch(text);
  const items = folded ? mergeHits([searchHits(lyricsTree, folded, true), searchHits(infraTree, folded, true)], true) : [];
  return { items, title: { heading: SEARCH_RESULTS_TITLE, detail: text + SEARCH_TEXT_SUFFIX } };
}

const isSet = (v: string | undefined): v is string => typeof v === 'string' && v !== '';
const CRITERIA_ORDER = ['ton', 'ritim', 'tempo', 'grup'] as const;

export function filterMatches(info: FileInfo | undefined, criteria: FilterCriteria): boolean {
  return filterMatcher(criteria)(info);
}

// The criteria that are set, lower-cased once for a whole filter.
function filterMatcher(criteria: FilterCriteria): (info: FileInfo | undefined) => boolean {
  const wanted = CRITERIA_ORDER.flatMap((field) => {
    const w = criteria[field];
    return isSet(w) ? [[field, w.toLowerCase()] as const] : [];
  });
  return (info) => {
    if (!info) return false;
    for (const [field, w] of wanted) {
      const value = info[field];
      if (value === undefined || value === null || String(value).toLowerCase() !== w) return false;
    }
    return true;
  };
}

export function filterResults(criteria: FilterCriteria, lyricsTree: readonly LibraryNode[], infraTree: readonly LibraryNode[],
  fileInfos: Readonly<Record<string, FileInfo>>): ResultList {
  const matches = filterMatcher(criteria);
  const lists = [lyricsTree, infraTree].map((tree) => {
    const index = libraryIndex(tree);
    const seen = new Set<string>();
    const hits: Hit[] = [];
    for (let at = 0; at < index.files.length; at++) {
      const key = index.lowered[at];
      if (seen.has(key) || !matches(fileInfos[index.files[at].path])) continue;
      seen.add(key);
      hits.push({ index, at, prefix: false });
    }
    return hits;
  });
  const detail = CRITERIA_ORDER.map((f) => (criteria[f] ?? '').trim()).filter(Boolean).join(FILTER_CRITERIA_SEPARATOR);
  return { items: mergeHits(lists, false), title: { heading: FILTER_RESULTS_TITLE, detail } };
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
