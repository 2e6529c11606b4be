import { recordId } from '@/core/api/envelope';
import type { DebtType } from '../cache/cache-keys';
import { useMutationQueueStore, type MutationFeature, type QueuedMutation } from './mutation-queue';

/** A list row as the overlay sees it; rows taken from the queue carry `_pendingSync`. */
export type OverlayRow = Record<string, unknown> & { _pendingSync?: boolean };

// Operations whose snapshot replaces the row they name.
const UPDATE_LIKE: Record<MutationFeature, readonly string[]> = {
  inventory: ['update', 'adjustStock'],
  expenses: ['update'],
  debtors: ['repay', 'addDebt'],
  fashion: [],
};

/**
 * Lays queued changes over the rows of a list: deleted rows disappear, updated
 * rows show the latest queued snapshot, created records come first in queue
 * order. The debt screens pass their type so each ledger only shows its own
 * changes (a snapshot without a type belongs to both).
 */
export function overlayRows<R extends OverlayRow>(
  rows: readonly R[],
  queued: readonly QueuedMutation[],
  feature: MutationFeature,
  debtType?: DebtType,
): R[] {
  const changes = queued.filter(
    (m) =>
      m.feature === feature &&
      (debtType === undefined ||
        m.displaySnapshot.type === undefined ||
        m.displaySnapshot.type === debtType),
  );
  if (changes.length === 0) return [...rows];

  const deleted = new Set<string>();
  const updated = new Map<string, Record<string, unknown>>();
  const created: R[] = [];
  for (const m of changes) {
    if (m.operation === 'delete' && m.entityId !== undefined) deleted.add(m.entityId);
    else if (m.operation === 'create')
      created.push({ ...m.displaySnapshot, _pendingSync: true } as R);
    else if (UPDATE_LIKE[feature].includes(m.operation) && m.entityId !== undefined) {
      // Later changes overwrite earlier ones: the last queued snapshot wins.
      updated.set(m.entityId, m.displaySnapshot);
    }
  }

  const kept: R[] = [];
  for (const row of rows) {
    const id = recordId(row);
    if (id !== undefined && deleted.has(id)) continue;
    const snapshot = id === undefined ? undefined : updated.get(id);
    kept.push(snapshot ? ({ ...row, ...snapshot, _pendingSync: true } as R) : row);
  }
  return [...created, ...kept];
}

/** The overlay with the queue as it stands now. */
export function applyQueueOverlay<R extends OverlayRow>(
  rows: readonly R[],
  feature: MutationFeature,
  debtType?: DebtType,
): R[] {
  return overlayRows(rows, useMutationQueueStore.getState().mutations, feature, debtType);
}
