import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { listCacheKey } from '@/offline/cache/cache-keys';

// The items the checkout has seen from the service, per branch, so a till
// that is started again while the service is away can still find and sell
// them. Prices and stock are the last ones seen; the service checks a queued
// sale's prices against the moment it was rung up.

export const POS_CATALOG_CACHE_PREFIX = 'pos-catalog:';

/**
 * How many items the snapshot keeps, the most recently seen first. Local
 * storage is small and shared with the queues' records (a full storage drops
 * the snapshots first); a few grids' worth covers a counter's regular items.
 */
export const CATALOG_LIMIT = 400;

export function catalogKey(branchId: string): string {
  return listCacheKey('pos-catalog', branchId);
}

/** The snapshot after a load: what was just loaded first, then the older items it did not include. */
export function mergeSeen(
  old: readonly InventoryItem[],
  loaded: readonly InventoryItem[],
  limit = CATALOG_LIMIT,
): InventoryItem[] {
  const idOf = (i: InventoryItem) => i._id ?? i.id;
  const fresh = new Set(loaded.map(idOf));
  return [...loaded, ...old.filter((i) => idOf(i) === undefined || !fresh.has(idOf(i)))].slice(
    0,
    limit,
  );
}

function categoryId(item: InventoryItem): string {
  const c = item.category;
  if (!c) return '';
  return typeof c === 'string' ? c : (c._id ?? c.id ?? '');
}

/**
 * What the grid shows from the snapshot for a search and a category, by name:
 * the search text anywhere in the name or the barcode, whatever the case.
 */
export function matchCatalog(
  items: readonly InventoryItem[],
  { search, category }: { search: string; category: string },
  limit: number,
): InventoryItem[] {
  const text = search.trim().toLowerCase();
  return items
    .filter(
      (i) =>
        (!category || categoryId(i) === category) &&
        (!text ||
          (i.name ?? '').toLowerCase().includes(text) ||
          (i.barcode ?? '').toLowerCase().includes(text)),
    )
    .sort((a, b) => (a.name ?? '').localeCompare(b.name ?? ''))
    .slice(0, limit);
}

/** The item in the snapshot whose barcode is exactly `code`. */
export function findInCatalog(
  items: readonly InventoryItem[],
  code: string,
): InventoryItem | undefined {
  return items.find((i) => !!i.barcode && i.barcode === code);
}
