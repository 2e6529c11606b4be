import { allOfflineWrites } from '@/core/modules/registry';
import { voiceOf } from '../outbox/outbox';
import type { OutboxEntry } from '../outbox/outbox-entry';

export interface PendingCounts {
  sales: number;
  /** Write kinds counted apart (their module gives a status label), in registry order. */
  counted: readonly { label: string; count: number }[];
  other: number;
}

/** What waits in the outbox: sales, the kinds counted apart, and every other write. */
export function pendingCounts(entries: readonly OutboxEntry[]): PendingCounts {
  const labelled = allOfflineWrites().filter((w) => w.statusLabel !== undefined);
  const counted = labelled.map((w) => ({
    label: w.statusLabel!,
    count: entries.filter((e) => e.kind === w.kind).length,
  }));
  const sales = entries.filter((e) => voiceOf(e.kind) === 'sale').length;
  const apart = counted.reduce((sum, c) => sum + c.count, 0);
  return { sales, counted, other: entries.length - sales - apart };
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
