// Cache keys of the fashion lists.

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
