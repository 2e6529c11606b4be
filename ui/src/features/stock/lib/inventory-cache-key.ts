import { listCacheKey, type KeySlot } from '@/offline/cache/cache-keys';

export const INVENTORY_CACHE_PREFIX = 'inventory:';

export function inventoryCacheKey(
  branchId: KeySlot,
  category: KeySlot,
  search: KeySlot,
  page: number,
  limit: number,
): string {
  return listCacheKey('inventory', branchId, category, search, page, limit);
}
