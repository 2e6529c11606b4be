// Cache keys of lists whose screens are not built yet. Each moves to its
// feature's folder with the screen that uses it.
import { listCacheKey, type KeySlot } from '@/offline/cache/cache-keys';

export function expensesCacheKey(
  category: KeySlot,
  search: KeySlot,
  page: number,
  limit: number,
): string {
  return listCacheKey('expenses', category, search, page, limit);
}

export type DebtType = 'RECEIVABLE' | 'PAYABLE';

export function debtsCacheKey(
  type: DebtType,
  status: KeySlot,
  search: KeySlot,
  page: number,
  limit: number,
): string {
  return listCacheKey('debts', type, status, search, page, limit);
}

/** Fixed keys of the fashion lists: one snapshot each, whatever filter was in force. */
export const FASHION_CACHE_KEYS = {
  checkoutStock: 'fashion_inventory',
  stockList: 'fashion_inventory_list',
  orders: 'fashion_orders',
  customers: 'fashion_customers',
} as const;

export const FASHION_MEASUREMENTS_PREFIX = 'fashion_measurements_';

export function fashionMeasurementsCacheKey(customerId: string): string {
  return `${FASHION_MEASUREMENTS_PREFIX}${customerId}`;
}
