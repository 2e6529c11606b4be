import { useMemo } from 'react';
import { isNoConnectionError } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import {
  enqueue,
  entriesOf,
  removeEntry,
  replayOutbox,
  reportUnreachable,
  useOutboxStore,
  voiceOf,
} from '../outbox/outbox';
import type { DisplaySnapshot, OutboxEntry } from '../outbox/outbox-entry';
import { newIdempotencyKey, randomBase36 } from './ids';
import { NO_ROOM_CHANGE_TEXT } from './queue-common';

export type { DisplaySnapshot };

const CHANGE_QUEUED_TEXT = 'No connection — change saved and will sync automatically.';

/** An offline write kind a feature module declares (its `offlineWrites`). */
export type MutationFeature = string;
export type MutationMethod = 'POST' | 'PATCH' | 'DELETE';

/** What a screen hands to `run`: the request to replay and how the record should look meanwhile. */
export interface MutationDescriptor {
  feature: MutationFeature;
  /** Per feature: create, update, delete, adjustStock, repay, addDebt, create_sale, update_order_status. */
  operation: string;
  method: MutationMethod;
  /** Relative to the API base, e.g. `/inventory/<id>/adjust-stock`. */
  path: string;
  payload?: unknown;
  entityId?: string;
  /** Display only; never sent. */
  displaySnapshot: DisplaySnapshot;
}

/** A change waiting in the outbox, as list screens see it. */
export interface QueuedMutation extends MutationDescriptor {
  localId: string;
  createdAt: string;
  idempotencyKey: string;
}

/**
 * The live request of a change. It must send `idempotencyKey` in the
 * `Idempotency-Key` header: the same key goes with every replay should the
 * change end up queued.
 */
export type LiveCall<T> = (idempotencyKey: string) => Promise<T>;

export type RunResult<T> =
  { pending: false; data: T } | { pending: true; data: DisplaySnapshot; localId: string };

/** `offline-mutation-<ms>-<6 base-36 characters>`. */
function newMutationLocalId(): string {
  return `offline-mutation-${Date.now()}-${randomBase36(6)}`;
}

export function asQueuedMutation(entry: OutboxEntry): QueuedMutation {
  return {
    feature: entry.kind,
    operation: entry.operation,
    method: entry.method as MutationMethod,
    path: entry.path,
    ...(entry.body !== undefined ? { payload: entry.body } : {}),
    ...(entry.entityId !== undefined ? { entityId: entry.entityId } : {}),
    displaySnapshot: entry.display,
    localId: entry.id,
    createdAt: entry.createdAt,
    idempotencyKey: entry.idempotencyKey,
  };
}

/** The queued changes of one kind (all changes of registered kinds when none is given). */
export function queuedMutations(
  entries: readonly OutboxEntry[],
  feature?: MutationFeature,
): QueuedMutation[] {
  return entries
    .filter((e) => (feature === undefined ? voiceOf(e.kind) === 'change' : e.kind === feature))
    .map(asQueuedMutation);
}

/** The queued changes of `feature` for a component, following the outbox live. */
export function useQueuedMutations(feature: MutationFeature): QueuedMutation[] {
  const entries = useOutboxStore((s) => s.entries);
  return useMemo(() => queuedMutations(entries, feature), [entries, feature]);
}

/** When a change of `feature` was last accepted by the service; list screens reload on a change. */
export function useFeatureSyncedAt(feature: MutationFeature): number | undefined {
  return useOutboxStore((s) => s.syncedAt[feature]);
}

/**
 * Runs a change now, or keeps it in the outbox when there is no connection.
 * A queued change resolves only once it is on disk; one that cannot be kept
 * rejects after an error toast.
 */
async function run<T>(descriptor: MutationDescriptor, live: LiveCall<T>): Promise<RunResult<T>> {
  const idempotencyKey = newIdempotencyKey();
  try {
    return { pending: false, data: await live(idempotencyKey) };
  } catch (err) {
    if (!isNoConnectionError(err)) throw err;
  }
  const localId = newMutationLocalId();
  try {
    await enqueue({
      id: localId,
      kind: descriptor.feature,
      operation: descriptor.operation,
      method: descriptor.method,
      path: descriptor.path,
      ...(descriptor.payload !== undefined ? { body: descriptor.payload } : {}),
      ...(descriptor.entityId !== undefined ? { entityId: descriptor.entityId } : {}),
      idempotencyKey,
      display: descriptor.displaySnapshot,
      createdAt: new Date().toISOString(),
    });
  } catch (err) {
    console.error('[offline] Could not keep a queued change:', err);
    toast.error(NO_ROOM_CHANGE_TEXT);
    throw new Error(NO_ROOM_CHANGE_TEXT);
  }
  toast.info(CHANGE_QUEUED_TEXT);
  reportUnreachable();
  return { pending: true, data: descriptor.displaySnapshot, localId };
}

/** The queued changes' operations, for screens. */
export const mutationQueue = {
  run,
  getAll: (feature?: MutationFeature) => queuedMutations(entriesOf(), feature),
  count: (feature?: MutationFeature) => queuedMutations(entriesOf(), feature).length,
  remove: (localId: string) => removeEntry(localId),
  processQueue: () => replayOutbox().then(() => undefined),
};
