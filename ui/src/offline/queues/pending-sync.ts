import type { QueuedMutation } from './mutation-queue';
import type { QueuedSale } from './offline-sales-queue';

export interface PendingCounts {
  sales: number;
  inventory: number;
  other: number;
}

export function pendingCounts(
  pendingSales: readonly QueuedSale[],
  mutations: readonly QueuedMutation[],
): PendingCounts {
  const inventory = mutations.filter((m) => m.feature === 'inventory').length;
  return { sales: pendingSales.length, inventory, other: mutations.length - inventory };
}

export const ALL_SYNCED_TEXT = 'All Synced';

/** "Pending Sync: 2 Sales, 1 Inventory, 3 Items", or "All Synced" when nothing waits. */
export function pendingSyncText({ sales, inventory, other }: PendingCounts): string {
  const parts: string[] = [];
  if (sales > 0) parts.push(`${sales} ${sales === 1 ? 'Sale' : 'Sales'}`);
  if (inventory > 0) parts.push(`${inventory} Inventory`);
  if (other > 0) parts.push(`${other} ${other === 1 ? 'Item' : 'Items'}`);
  return parts.length > 0 ? `Pending Sync: ${parts.join(', ')}` : ALL_SYNCED_TEXT;
}
