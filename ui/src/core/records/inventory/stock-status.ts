// The stock badge every stock screen shows. The threshold is fixed for the
// whole business, not a setting of each item.

const LOW_STOCK_THRESHOLD = 20;

export type BadgeVariant = 'success' | 'warning' | 'danger' | 'info';

export interface StockStatus {
  label: 'In Stock' | 'Low Stock' | 'Out of Stock';
  variant: BadgeVariant;
}

export function stockStatus(totalQuantity: unknown): StockStatus {
  const n = typeof totalQuantity === 'number' ? totalQuantity : Number.NaN;
  if (!Number.isFinite(n) || n <= 0) return { label: 'Out of Stock', variant: 'danger' };
  if (n < LOW_STOCK_THRESHOLD) return { label: 'Low Stock', variant: 'warning' };
  return { label: 'In Stock', variant: 'success' };
}
