// Search and filter: the typed and the committed search, the search box, the applied filter.
import { createStore, type Store } from '../core/store';
import type { FilterCriteria } from './searchFilter';

export interface SearchState {
  searchInput: string;
  committedSearch: string;
  isSearchPanelOpen: boolean;
  isFilterActive: boolean;
  filterCriteria: FilterCriteria;
}

export type SearchStore = Store<SearchState>;

export const NO_SEARCH: Readonly<SearchState> = Object.freeze({
  searchInput: '', committedSearch: '', isSearchPanelOpen: false, isFilterActive: false, filterCriteria: {},
});

export const createSearchStore = (): SearchStore => createStore<SearchState>({ ...NO_SEARCH });

export const searchInForce = (s: Pick<SearchState, 'committedSearch'>): boolean => s.committedSearch.trim() !== '';

export const searchOrFilterInForce = (s: Pick<SearchState, 'committedSearch' | 'isFilterActive'>): boolean =>
  searchInForce(s) || s.isFilterActive;
