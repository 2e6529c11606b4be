/** The HTTP methods a queued write may be replayed with. */
export type OutboxMethod = 'POST' | 'PATCH' | 'PUT' | 'DELETE';

export type DisplaySnapshot = Record<string, unknown>;

/**
 * One write waiting for the service. Every queued write of the program is one
 * of these, whatever screen made it; `kind` says which registered write kind
 * it belongs to (a sale, an inventory change, a document of a collection).
 */
export interface OutboxEntry {
  /** Its place in the queue: entries are replayed in rising order. */
  seq: number;
  /** The id screens know it by: `PENDING-…` for a sale, `offline-mutation-…`, or a document action's UUID. */
  id: string;
  kind: string;
  /** Per kind: create, update, delete, adjustStock, repay, ADD, DELETE… */
  operation: string;
  method: OutboxMethod;
  /** Relative to the API base, e.g. `/inventory/<id>/adjust-stock`. */
  path: string;
  body?: unknown;
  /** The record the write concerns, for laying the snapshot over its row. */
  entityId?: string;
  /**
   * Made before the first attempt and sent with it and with every replay, so
   * a write whose answer was lost on the way back is performed once.
   */
  idempotencyKey: string;
  /** How the record looks once the write is applied; for display, never sent. */
  display: DisplaySnapshot;
  /** Queueing time, ISO-8601 UTC with milliseconds. */
  createdAt: string;
}

/** What a caller hands over to be queued; the outbox gives it its place. */
export type NewOutboxEntry = Omit<OutboxEntry, 'seq'>;
