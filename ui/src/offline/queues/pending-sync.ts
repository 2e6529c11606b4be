import { allOfflineWrites } from '@/core/modules/registry';
import type { QueuedMutation } from './mutation-queue';
import type { QueuedSale } from './offline-sales-queue';

export interface PendingCounts {
  sales: number;
  /** Write kinds counted apart (their module gives a status label), in registry order. */
  counted: readonly { label: string; count: number }[];
  other: number;
}

export function pendingCounts(
  pendingSales: readonly QueuedSale[],
  mutations: readonly QueuedMutation[],
): PendingCounts {
  const counted = allOfflineWrites()
    .filter((w) => w.statusLabel !== undefined)
    .map((w) => ({
      label: w.statusLabel!,
      count: mutations.filter((m) => m.feature === w.kind).length,
    }));
  const apart = counted.reduce((sum, c) => sum + c.count, 0);
  return { sales: pendingSales.length, counted, other: mutations.length - apart };
}

export const ALL_SYNCED_TEXT = 'All Synced';

/** "Pending Sync: 2 Sales, 1 Inventory, 3 Items", or "All Synced" when nothing waits. */
export function pendingSyncText({ sales, counted, other }: PendingCounts): string {
  const parts: string[] = [];
  if (sales > 0) parts.push(`${sales} ${sales === 1 ? 'Sale' : 'Sales'}`);
  for (const { label, count } of counted) if (count > 0) parts.push(`${count} ${label}`);
  if (other > 0) parts.push(`${other} ${other === 1 ? 'Item' : 'Items'}`);
  return parts.length > 0 ? `Pending Sync: ${parts.join(', ')}` : ALL_SYNCED_TEXT;
}
