// Figures, not tests: sorting one folder of 50,000 files, by keys made once per name and checked
// against the collator, beside the collator called for every compared pair.
import { afterAll, bench, describe } from 'vitest';

import type { LibraryNode } from '../core/libraryTypes';
import { compareSiblings, sortSiblings } from '../library/libraryReader';

// Listed in the file system's own order, not sorted.
const shuffled = (names: string[]): LibraryNode[] => names
  .map((name, i) => ({ name, type: 'file' as const, path: `/L/Many/${i}` }))
  .sort((a, b) => ((Number(a.path.slice(8)) * 7919) % names.length) - ((Number(b.path.slice(8)) * 7919) % names.length));
const empty = shuffled(Array.from({ length: 50000 }, (_, i) => `Empty ${String(i).padStart(5, '0')}`));
const turkish = shuffled(Array.from({ length: 50000 }, (_, i) => `Şarkı ${i} Gül ${i % 97} İstanbul`));

let sink = 0;
afterAll(() => { if (!(sink > 0)) throw new Error('the benchmarks produced nothing'); });

describe('one folder of 50,000 files', () => {
  bench('sort, numbered names', () => { sink += sortSiblings(empty).length; }, { iterations: 3 });
  bench('floor: the collator for every pair, numbered names', () => { sink += [...empty].sort(compareSiblings).length; }, { iterations: 3 });
  bench('sort, Turkish names', () => { sink += sortSiblings(turkish).length; }, { iterations: 3 });
  bench('floor: the collator for every pair, Turkish names', () => { sink += [...turkish].sort(compareSiblings).length; }, { iterations: 3 });
});
