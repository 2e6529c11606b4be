import { create } from 'zustand';
import { apiClient } from '@/core/api/api-client';
import { useAuthStore } from '@/core/session/auth-store';
import { isOnline } from '../connectivity/online-status';
import { randomUuid } from '../queues/ids';
import { errorStatus } from '@/core/api/api-errors';
import { enqueue, replayOutbox, useOutboxStore } from '../outbox/outbox';
import {
  DOCUMENT_KIND_PREFIX,
  legacyDocumentActions,
  stashLegacyDocumentActions,
} from '../outbox/legacy-queues';
import type { OutboxMethod } from '../outbox/outbox-entry';
import { durablyPersisted } from '../storage/durable-storage';
import type { SyncResult } from './sync-report';
import {
  collectionsToFetch,
  collectionNames,
  endpointFor,
  listFromAnswer,
  type CollectionName,
  type SyncDocument,
} from './sync-collections';

export const SYNC_STORE_KEY = 'mercavolt-db-storage';

export type SyncActionType = 'ADD' | 'UPDATE' | 'DELETE';

export type Collections = Record<CollectionName, SyncDocument[]>;

function emptyCollections(): Collections {
  return Object.fromEntries(collectionNames().map((n) => [n, []])) as unknown as Collections;
}

export interface SyncState {
  collections: Collections;
  /** Epoch ms of the last completed full sync; the dashboard reloads when it changes. */
  lastSyncTime: number | null;
  setCollection: (name: CollectionName, documents: SyncDocument[]) => void;
  addDoc: (collection: CollectionName, document: Partial<SyncDocument>) => SyncDocument;
  updateDoc: (collection: CollectionName, id: string, changes: Record<string, unknown>) => void;
  deleteDoc: (collection: CollectionName, id: string) => void;
  /** One replay pass of the outbox, which holds the documents' changes too. */
  processQueue: () => Promise<void>;
  /** Replays the queue, then re-reads every list; says what happened (describeSync). */
  syncAll: () => Promise<SyncResult>;
}

type PersistedSync = Pick<SyncState, 'collections' | 'lastSyncTime'> & {
  /** Actions queued by an earlier version, kept here until the outbox has taken them. */
  actionQueue?: unknown[];
};

const METHODS: Record<SyncActionType, OutboxMethod> = {
  ADD: 'POST',
  UPDATE: 'PUT',
  DELETE: 'DELETE',
};

/**
 * Queues a document change in the outbox and starts a pass. The document is
 * already changed in its collection; the change reaches the service when it
 * can, under the action's id as its idempotency key.
 */
function queueChange(
  type: SyncActionType,
  collection: CollectionName,
  payload: Record<string, unknown> & { id: string },
) {
  const id = randomUuid();
  const endpoint = `/${endpointFor(collection)}`;
  void enqueue({
    id,
    kind: `${DOCUMENT_KIND_PREFIX}${collection}`,
    operation: type,
    method: METHODS[type],
    path: type === 'ADD' ? endpoint : `${endpoint}/${payload.id}`,
    ...(type === 'DELETE' ? {} : { body: payload }),
    entityId: payload.id,
    idempotencyKey: id,
    display: {},
    createdAt: new Date().toISOString(),
  })
    .then(() => replayOutbox())
    .catch((err: unknown) => console.error('[SyncService] Could not keep a document change:', err));
}

export const useSyncStore = create<SyncState>()(
  durablyPersisted<SyncState, PersistedSync>(
    SYNC_STORE_KEY,
    (set, get) => ({
      collections: emptyCollections(),
      lastSyncTime: null,

      setCollection: (name, documents) =>
        set({ collections: { ...get().collections, [name]: documents } }),

      addDoc: (collection, document) => {
        const doc: SyncDocument = {
          ...document,
          id: typeof document.id === 'string' && document.id ? document.id : randomUuid(),
          createdAt: new Date().toISOString(),
        };
        const list = get().collections[collection] ?? [];
        set({ collections: { ...get().collections, [collection]: [...list, doc] } });
        queueChange('ADD', collection, doc);
        return doc;
      },

      updateDoc: (collection, id, changes) => {
        const list = get().collections[collection] ?? [];
        set({
          collections: {
            ...get().collections,
            [collection]: list.map((d) => (d.id === id ? { ...d, ...changes } : d)),
          },
        });
        queueChange('UPDATE', collection, { id, ...changes });
      },

      deleteDoc: (collection, id) => {
        const list = get().collections[collection] ?? [];
        set({
          collections: { ...get().collections, [collection]: list.filter((d) => d.id !== id) },
        });
        queueChange('DELETE', collection, { id });
      },

      processQueue: () => replayOutbox().then(() => undefined),

      syncAll: async () => {
        const queued = () => useOutboxStore.getState().entries.length;
        const result: SyncResult = {
          offline: false,
          pass: 'skipped',
          queued: 0,
          lists: 0,
          listsFailed: 0,
          listsUnanswered: 0,
        };
        if (!isOnline()) {
          return { ...result, offline: true, queued: queued() };
        }
        result.pass = await replayOutbox();
        if (result.pass !== 'unreachable') {
          for (const name of collectionsToFetch(useAuthStore.getState().user)) {
            const endpoint = endpointFor(name);
            result.lists += 1;
            try {
              const response = await apiClient.get(`/${endpoint}`, { suppressToast: true });
              const body: unknown = response.data;
              // An empty answer means an empty collection; anything else that
              // is not a list is kept out, since every screen reads these as lists.
              const list =
                body === undefined || body === null || body === '' ? [] : listFromAnswer(body);
              if (list) get().setCollection(name, list as SyncDocument[]);
              else {
                result.listsFailed += 1;
                console.warn(
                  `[SyncAll] /${endpoint} did not answer with a list; ${name} kept as it was.`,
                );
              }
            } catch (err) {
              result.listsFailed += 1;
              if (errorStatus(err) === undefined) result.listsUnanswered += 1;
              console.warn(`[SyncAll] Failed to fetch collection ${name} from /${endpoint}`, err);
            }
          }
          // The dashboard reloads on a new stamp: worth it whenever the service answered.
          if (result.listsUnanswered < result.lists) set({ lastSyncTime: Date.now() });
        }
        result.queued = queued();
        return result;
      },
    }),
    (s): PersistedSync => {
      const legacy = legacyDocumentActions();
      return {
        collections: s.collections,
        lastSyncTime: s.lastSyncTime,
        ...(legacy.length > 0 ? { actionQueue: [...legacy] } : {}),
      };
    },
    // Collections added in later versions must still start as empty lists.
    (stored, current) => {
      const { actionQueue, ...s } = (stored ?? {}) as Partial<PersistedSync>;
      stashLegacyDocumentActions(actionQueue);
      return {
        ...current,
        ...s,
        collections: { ...current.collections, ...(s.collections ?? {}) },
      };
    },
  ),
);
