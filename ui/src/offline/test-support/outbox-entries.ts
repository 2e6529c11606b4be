import type { OutboxEntry } from '../outbox/outbox-entry';

/** A queued write of `kind` with plausible members; `over` replaces any of them. */
export function queuedEntry(kind: string, i: number, over: Partial<OutboxEntry> = {}): OutboxEntry {
  const sale = kind === 'sale';
  return {
    seq: i + 1,
    id: sale ? `PENDING-${1714555812345 + i}` : `offline-mutation-${1714555812345 + i}-abc${i}`,
    kind,
    operation: sale ? 'create' : 'update',
    method: sale ? 'POST' : 'PATCH',
    path: sale ? '/sales' : `/${kind}/r${i}`,
    body: {},
    idempotencyKey: `key-${kind}-${i}`,
    display: {},
    createdAt: '2024-05-01T10:00:00.000Z',
    ...over,
  };
}
