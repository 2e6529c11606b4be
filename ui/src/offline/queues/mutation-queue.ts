import { create } from 'zustand';
import { apiClient } from '@/core/api/api-client';
import { isNoConnectionError } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { markSynced } from '../sync/sync-stamp';
import { useDroppedWritesStore } from './dropped-writes';
import { IDEMPOTENCY_HEADER, newIdempotencyKey, randomBase36 } from './ids';
import { appendDurably, canReplay, NO_ROOM_CHANGE_TEXT, responseBody } from './queue-common';
import { classifyReplayFailure } from './replay-outcome';
import { durablyPersisted } from '../storage/durable-storage';

export const MUTATION_QUEUE_KEY = 'mercavolt-mutation-queue';

const CHANGE_QUEUED_TEXT = 'No connection — change saved and will sync automatically.';
const CHANGES_SYNCED_TEXT = 'Pending changes synced.';

/** An offline write kind a feature module declares (its `offlineWrites`). */
export type MutationFeature = string;
export type MutationMethod = 'POST' | 'PATCH' | 'DELETE';

export type DisplaySnapshot = Record<string, unknown>;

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

export interface QueuedMutation extends MutationDescriptor {
  localId: string;
  createdAt: string;
  /** Sent with the live attempt and every replay, so the service applies the change once. */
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

interface MutationQueueState {
  mutations: QueuedMutation[];
  isSyncing: boolean;
  /** When each feature last had a queued change accepted; list screens reload on a change. */
  syncedAt: Partial<Record<MutationFeature, number>>;
  run: <T>(descriptor: MutationDescriptor, live: LiveCall<T>) => Promise<RunResult<T>>;
  getAll: (feature?: MutationFeature) => QueuedMutation[];
  count: (feature?: MutationFeature) => number;
  remove: (localId: string) => void;
  processQueue: () => Promise<void>;
}

export const useMutationQueueStore = create<MutationQueueState>()(
  durablyPersisted<MutationQueueState, Pick<MutationQueueState, 'mutations'>>(
    MUTATION_QUEUE_KEY,
    (set, get) => ({
      mutations: [],
      isSyncing: false,
      syncedAt: {},

      run: async <T>(descriptor: MutationDescriptor, live: LiveCall<T>) => {
        const idempotencyKey = newIdempotencyKey();
        try {
          return { pending: false as const, data: await live(idempotencyKey) };
        } catch (err) {
          if (!isNoConnectionError(err)) throw err;
          const entry: QueuedMutation = {
            feature: descriptor.feature,
            operation: descriptor.operation,
            method: descriptor.method,
            path: descriptor.path,
            ...(descriptor.payload !== undefined ? { payload: descriptor.payload } : {}),
            ...(descriptor.entityId !== undefined ? { entityId: descriptor.entityId } : {}),
            displaySnapshot: descriptor.displaySnapshot,
            localId: newMutationLocalId(),
            createdAt: new Date().toISOString(),
            idempotencyKey,
          };
          appendDurably(
            () => set({ mutations: [...get().mutations, entry] }),
            () => get().remove(entry.localId),
            NO_ROOM_CHANGE_TEXT,
          );
          toast.info(CHANGE_QUEUED_TEXT);
          return { pending: true as const, data: entry.displaySnapshot, localId: entry.localId };
        }
      },

      getAll: (feature) =>
        feature === undefined
          ? [...get().mutations]
          : get().mutations.filter((m) => m.feature === feature),

      count: (feature) => get().getAll(feature).length,

      remove: (localId) => set({ mutations: get().mutations.filter((m) => m.localId !== localId) }),

      processQueue: async () => {
        const { isSyncing, mutations } = get();
        if (isSyncing || mutations.length === 0 || !canReplay()) return;
        set({ isSyncing: true });
        let sent = 0;
        try {
          for (const entry of mutations) {
            if (!get().mutations.some((m) => m.localId === entry.localId)) continue;
            try {
              await apiClient.request({
                url: entry.path,
                method: entry.method,
                data: entry.payload,
                headers: { [IDEMPOTENCY_HEADER]: entry.idempotencyKey ?? entry.localId },
              });
              get().remove(entry.localId);
              set({ syncedAt: { ...get().syncedAt, [entry.feature]: Date.now() } });
              sent += 1;
            } catch (err) {
              if (classifyReplayFailure(err) === 'stop') break;
              console.warn('Dropping unsyncable queued mutation', entry.localId, responseBody(err));
              useDroppedWritesStore.getState().recordDropped(
                {
                  id: entry.localId,
                  source: 'change',
                  label: `${entry.operation} ${entry.feature}`,
                  method: entry.method,
                  path: entry.path,
                  payload: entry.payload,
                  queuedAt: entry.createdAt,
                },
                err,
              );
              toast.error(
                `A queued change (${entry.operation} ${entry.feature}) failed to sync and was dropped.`,
              );
              get().remove(entry.localId);
            }
          }
        } finally {
          set({ isSyncing: false });
        }
        markSynced();
        if (sent > 0) toast.success(CHANGES_SYNCED_TEXT);
      },
    }),
    (state) => ({ mutations: state.mutations }),
  ),
);

/** The mutation queue's operations, for screens that do not need to subscribe. */
export const mutationQueue = {
  run: <T>(descriptor: MutationDescriptor, live: LiveCall<T>) =>
    useMutationQueueStore.getState().run(descriptor, live),
  getAll: (feature?: MutationFeature) => useMutationQueueStore.getState().getAll(feature),
  count: (feature?: MutationFeature) => useMutationQueueStore.getState().count(feature),
  remove: (localId: string) => useMutationQueueStore.getState().remove(localId),
  processQueue: () => useMutationQueueStore.getState().processQueue(),
};
