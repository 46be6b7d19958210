// Figures, not tests: search and filter over 10,000 names per commit, beside the plain loops
// that are their floors (each floor's result is used, so none of its work can be dropped),
// folding every name of a new tree once, and the prompter's per-frame step.
import { afterAll, bench, describe } from 'vitest';

import { prompterStep } from '../lyrics/prompter';
import { filterResults, libraryIndex, searchMatches, searchResults } from '../library/searchFilter';
import { foldForSearch } from '../core/helpers';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';

const names = Array.from({ length: 10000 }, (_, i) => `Şarkı ${i} Gül ${i % 97} İstanbul`);
const tree: LibraryNode[] = Array.from({ length: 100 }, (_, f) => ({
  name: `Folder ${f}`, type: 'folder', path: `/L/F${f}`,
  children: names.slice(f * 100, f * 100 + 100).map((name) => ({ name, type: 'file', path: `/L/F${f}/${name}.txt` })),
}));
const infos: Record<string, FileInfo> = {};
names.forEach((n, i) => { if (i % 3 === 0) infos[`/L/F${Math.floor(i / 100)}/${n}.txt`] = { ton: 'LA', grup: i % 2 ? 'POP' : 'ROCK' }; });
const folded = names.map((n) => foldForSearch(n));
libraryIndex(tree);  // as after the tree's load

// Every figure's result lands here and is checked at the end.
let sink = 0;
afterAll(() => { if (!(sink > 0)) throw new Error('the benchmarks produced nothing'); });

describe('10,000 names', () => {
  bench('search results for a commit', () => { sink += searchResults('gul 4', tree, []).items.length; });
  bench('first match for Enter', () => { sink += searchMatches(tree, 'istanbul').length; });
  bench('filter results', () => { sink += filterResults({ ton: 'LA', grup: 'POP' }, tree, [], infos).items.length; });
  bench('floor: test every folded name', () => { let n = 0; for (const f of folded) if (f.includes('gul 4')) n++; sink += n; });
  bench('floor: fold and test every name', () => { let n = 0; for (const x of names) if (foldForSearch(x).includes('gul 4')) n++; sink += n; });
  bench('floor: lower-case every name', () => { let n = 0; for (const x of names) if (x.toLowerCase().includes('gul')) n++; sink += n; });
  bench('fold every name of a newly read tree (once per tree)', () => { sink += libraryIndex([...tree]).folded.length; });
});

describe('prompter', () => {
  bench('one frame step', () => {
    sink += prompterStep({ position: 100, previousTime: 0 }, 16, 1.5, { scrollTop: 100, scrollHeight: 20000, clientHeight: 800 }).frame.position;
  });
});
