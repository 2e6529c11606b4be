import {
  useFilteredPages,
  type FilteredPages,
  type PagedSource,
} from '@/core/paging/use-filtered-pages';
import { getExpiryList } from './api/expiry-service';
import {
  EXPIRY_PAGE_SIZE,
  INITIAL_FILTERS,
  expiryQuery,
  readExpiryPage,
  type ExpiryFilters,
  type ExpiryPage,
} from './lib/expiry-rules';

const EXPIRY_SOURCE: PagedSource<ExpiryFilters, ExpiryPage> = {
  initialFilters: INITIAL_FILTERS,
  pageSize: EXPIRY_PAGE_SIZE,
  empty: (limit) => readExpiryPage(undefined, limit),
  load: async (filters, page, limit) =>
    readExpiryPage(await getExpiryList(expiryQuery(filters, page, limit)), limit),
  failedText: 'Failed to load expiry data.',
  logTag: 'expiry',
};

export type ExpiryList = FilteredPages<ExpiryFilters, ExpiryPage>;

export function useExpiryList(): ExpiryList {
  return useFilteredPages(EXPIRY_SOURCE);
}
