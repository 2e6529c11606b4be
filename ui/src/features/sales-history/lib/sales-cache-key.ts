import type { SalesQuery } from '../api/sales-service';
import { queryCacheKey } from '@/offline/cache/cache-keys';

export const SALES_CACHE_PREFIX = 'sales:';

// The key is the query's JSON text, so its member order must not depend on
// how the caller happened to build the object.
const SALES_QUERY_ORDER: readonly (keyof SalesQuery)[] = [
  'page',
  'limit',
  'search',
  'branchId',
  'category',
  'date',
  'startDate',
  'endDate',
  'month',
  'year',
];

/** `sales:` + the JSON text of the query with unset members left out. */
export function salesCacheKey(query: SalesQuery): string {
  return queryCacheKey('sales', query, SALES_QUERY_ORDER);
}
