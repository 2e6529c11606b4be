// Cache keys of the list screens. A key names one exact combination of filters
// and page: an offline load finds a snapshot only for the combination that was
// last loaded online, never a neighbouring one.

type Slot = string | number | null | undefined;

/** An unset filter leaves its slot empty so the separators stay in place. */
function slot(value: Slot): string {
  return value === null || value === undefined ? '' : String(value);
}

export interface SalesListQuery {
  page?: number;
  limit?: number;
  search?: string;
  branchId?: string;
  category?: string;
  date?: string;
  startDate?: string;
  endDate?: string;
  month?: number | string;
  year?: number | string;
}

// The sales key is the query's JSON text, so its member order must not depend
// on how the caller happened to build the object.
const SALES_QUERY_ORDER: readonly (keyof SalesListQuery)[] = [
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
export function salesCacheKey(query: SalesListQuery): string {
  const ordered: Record<string, unknown> = {};
  for (const member of SALES_QUERY_ORDER) {
    const value = query[member];
    if (value !== undefined && value !== null && value !== '') ordered[member] = value;
  }
  return `sales:${JSON.stringify(ordered)}`;
}

export function inventoryCacheKey(
  branchId: Slot,
  category: Slot,
  search: Slot,
  page: number,
  limit: number,
): string {
  return `inventory:${slot(branchId)}:${slot(category)}:${slot(search)}:${page}:${limit}`;
}

export function expensesCacheKey(
  category: Slot,
  search: Slot,
  page: number,
  limit: number,
): string {
  return `expenses:${slot(category)}:${slot(search)}:${page}:${limit}`;
}

export type DebtType = 'RECEIVABLE' | 'PAYABLE';

export function debtsCacheKey(
  type: DebtType,
  status: Slot,
  search: Slot,
  page: number,
  limit: number,
): string {
  return `debts:${type}:${slot(status)}:${slot(search)}:${page}:${limit}`;
}

/** Fixed keys of the fashion lists: one snapshot each, whatever filter was in force. */
export const FASHION_CACHE_KEYS = {
  checkoutStock: 'fashion_inventory',
  stockList: 'fashion_inventory_list',
  orders: 'fashion_orders',
  customers: 'fashion_customers',
} as const;

export function fashionMeasurementsCacheKey(customerId: string): string {
  return `fashion_measurements_${customerId}`;
}
