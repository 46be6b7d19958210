// Figures, not tests: search and filter over 10,000 names per commit, beside a plain loop,
// and the prompter's per-frame step.
import { bench, describe } from 'vitest';

import { prompterStep } from '../lyrics/prompter';
import { filterResults, searchMatches, searchResults } from '../library/searchFilter';
import { foldForSearch } from '../core/helpers';
import type { FileInfo, LibraryNode } from '../core/libraryTypes';

const names = Array.from({ length: 10000 }, (_, i) => `Şarkı ${i} Gül ${i % 97} İstanbul`);
const tree: LibraryNode[] = Array.from({ length: 100 }, (_, f) => ({
  name: `Folder ${f}`, type: 'folder', path: `/L/F${f}`,
  children: names.slice(f * 100, f * 100 + 100).map((name) => ({ name, type: 'file', path: `/L/F${f}/${name}.txt` })),
}));
const infos: Record<string, FileInfo> = {};
names.forEach((n, i) => { if (i % 3 === 0) infos[`/L/F${Math.floor(i / 100)}/${n}.txt`] = { ton: 'LA', grup: i % 2 ? 'POP' : 'ROCK' }; });

describe('10,000 names', () => {
  bench('search results for a commit', () => { searchResults('gul 4', tree, []); });
  bench('first match for Enter', () => { searchMatches(tree, 'istanbul'); });
  bench('filter results', () => { filterResults({ ton: 'LA', grup: 'POP' }, tree, [], infos); });
  bench('plain loop: fold and test every name', () => { for (const n of names) foldForSearch(n).includes('gul 4'); });
  bench('plain loop: lower-case every name', () => { for (const n of names) n.toLowerCase().includes('gul'); });
});

describe('prompter', () => {
  bench('one frame step', () => { prompterStep({ position: 100, previousTime: 0 }, 16, 1.5, { scrollTop: 100, scrollHeight: 20000, clientHeight: 800 }); });
});
