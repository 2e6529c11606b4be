import { recordId } from '@/core/api/envelope';
import { allOfflineWrites } from '@/core/modules/registry';
import type { MutationFeature, QueuedMutation } from './mutation-queue';

/** A list row as the overlay sees it; rows taken from the queue carry `_pendingSync`. */
export type OverlayRow = Record<string, unknown> & { _pendingSync?: boolean };

/** Operations of a write kind whose snapshot replaces the row they name. */
function replacingOperations(feature: MutationFeature): readonly string[] {
  return allOfflineWrites().find((w) => w.kind === feature)?.replacesRow ?? [];
}

/**
 * Lays queued changes over the rows of a list: deleted rows disappear, updated
 * rows show the latest queued snapshot, created records come first in queue
 * order. A list that shows one type of record (a debt ledger) passes it, so
 * it only shows changes of that type (a snapshot without a type belongs to all).
 */
export function overlayRows<R extends OverlayRow>(
  rows: readonly R[],
  queued: readonly QueuedMutation[],
  feature: MutationFeature,
  recordType?: string,
): R[] {
  const changes = queued.filter(
    (m) =>
      m.feature === feature &&
      (recordType === undefined ||
        m.displaySnapshot.type === undefined ||
        m.displaySnapshot.type === recordType),
  );
  if (changes.length === 0) return [...rows];
  const replacing = replacingOperations(feature);

  const deleted = new Set<string>();
  const updated = new Map<string, Record<string, unknown>>();
  const created: R[] = [];
  for (const m of changes) {
    if (m.operation === 'delete' && m.entityId !== undefined) deleted.add(m.entityId);
    else if (m.operation === 'create')
      created.push({ ...m.displaySnapshot, _pendingSync: true } as R);
    else if (replacing.includes(m.operation) && m.entityId !== undefined) {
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
