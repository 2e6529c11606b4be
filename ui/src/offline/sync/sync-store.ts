import { create } from 'zustand';
import { apiClient } from '@/core/api/api-client';
import { errorStatus } from '@/core/api/api-errors';
import { useAuthStore } from '@/core/session/auth-store';
import { isOnline } from '../connectivity/online-status';
import { useDroppedWritesStore } from '../queues/dropped-writes';
import { IDEMPOTENCY_HEADER, randomUuid } from '../queues/ids';
import { responseBody } from '../queues/queue-common';
import { durablyPersisted } from '../storage/durable-storage';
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

export interface SyncAction {
  type: SyncActionType;
  collection: CollectionName;
  /** ADD: the whole document; UPDATE: `id` and the changed members; DELETE: `{ id }`. */
  payload: Record<string, unknown> & { id?: string };
  /** Random UUID; also the action's idempotency key, so a resent action is applied once. */
  id: string;
}

export type Collections = Record<CollectionName, SyncDocument[]>;

const OFFLINE_ALERT = 'You are offline. Cannot sync right now.';
const SYNC_COMPLETE_ALERT = 'Sync complete! All data is up to date.';
const SYNC_PROBLEM_ALERT = 'There was a problem syncing data with the server.';

function emptyCollections(): Collections {
  return Object.fromEntries(collectionNames().map((n) => [n, []])) as unknown as Collections;
}

export interface SyncState {
  collections: Collections;
  actionQueue: SyncAction[];
  /** Epoch ms of the last completed full sync; the dashboard reloads when it changes. */
  lastSyncTime: number | null;
  isSyncing: boolean;
  setCollection: (name: CollectionName, documents: SyncDocument[]) => void;
  addDoc: (collection: CollectionName, document: Partial<SyncDocument>) => SyncDocument;
  updateDoc: (collection: CollectionName, id: string, changes: Record<string, unknown>) => void;
  deleteDoc: (collection: CollectionName, id: string) => void;
  processQueue: () => Promise<void>;
  syncAll: () => Promise<void>;
}

type PersistedSync = Pick<SyncState, 'collections' | 'actionQueue' | 'lastSyncTime'>;

/**
 * Whether a failed action is refused for good. Only a 400 is: the request
 * itself is wrong and will never be accepted. A 5xx, 408 or 429 says nothing
 * about the document, so it stays queued like any other status.
 */
function isRefused(status: number | undefined): boolean {
  return status === 400;
}

function sendAction(action: SyncAction) {
  const endpoint = endpointFor(action.collection);
  const headers = { [IDEMPOTENCY_HEADER]: action.id };
  switch (action.type) {
    case 'ADD':
      console.log(`[Sync] Sending ADD payload to /${endpoint}:`, action.payload);
      return apiClient.post(`/${endpoint}`, action.payload, { headers });
    case 'UPDATE':
      console.log(`[Sync] Sending UPDATE payload to /${endpoint}:`, action.payload);
      return apiClient.put(`/${endpoint}/${action.payload.id ?? ''}`, action.payload, { headers });
    case 'DELETE':
      return apiClient.delete(`/${endpoint}/${action.payload.id ?? ''}`, { headers });
  }
}

export const useSyncStore = create<SyncState>()(
  durablyPersisted<SyncState, PersistedSync>(
    SYNC_STORE_KEY,
    (set, get) => {
      const enqueue = (action: Omit<SyncAction, 'id'>) => {
        set({ actionQueue: [...get().actionQueue, { ...action, id: randomUuid() }] });
        void get().processQueue();
      };
      const dropAction = (id: string) =>
        set({ actionQueue: get().actionQueue.filter((a) => a.id !== id) });

      return {
        collections: emptyCollections(),
        actionQueue: [],
        lastSyncTime: null,
        isSyncing: false,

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
          enqueue({ type: 'ADD', collection, payload: doc });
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
          enqueue({ type: 'UPDATE', collection, payload: { id, ...changes } });
        },

        deleteDoc: (collection, id) => {
          const list = get().collections[collection] ?? [];
          set({
            collections: { ...get().collections, [collection]: list.filter((d) => d.id !== id) },
          });
          enqueue({ type: 'DELETE', collection, payload: { id } });
        },

        processQueue: async () => {
          const { actionQueue, isSyncing } = get();
          if (actionQueue.length === 0 || !isOnline() || isSyncing) return;
          // Without a session every action would come back 401 and raise the
          // error alert; the actions wait for the pass that follows sign-in.
          if (!useAuthStore.getState().isAuthenticated) return;
          set({ isSyncing: true });
          try {
            for (const action of actionQueue) {
              if (!get().actionQueue.some((a) => a.id === action.id)) continue;
              try {
                await sendAction(action);
                dropAction(action.id);
              } catch (err) {
                console.error('[Sync Error] Request failed:', err);
                const body = responseBody(err);
                const hasBody = body !== undefined && body !== null && body !== '';
                if (hasBody) console.error('[Sync Error Details]', JSON.stringify(body, null, 2));
                const status = errorStatus(err);
                if (status !== undefined && isRefused(status)) {
                  console.warn('[Sync] Dropping permanently failed action from queue:', action);
                  useDroppedWritesStore.getState().recordDropped(
                    {
                      id: action.id,
                      source: 'document',
                      label: `${action.type} ${action.collection}`,
                      method:
                        action.type === 'ADD'
                          ? 'POST'
                          : action.type === 'UPDATE'
                            ? 'PUT'
                            : 'DELETE',
                      path: `/${endpointFor(action.collection)}`,
                      payload: action.payload,
                    },
                    err,
                  );
                  dropAction(action.id);
                  continue;
                }
                if (status !== undefined) {
                  window.alert(`Backend Sync Error:\n${JSON.stringify(body ?? null, null, 2)}`);
                } else {
                  const message = err instanceof Error ? err.message : String(err);
                  window.alert(`Sync Error: ${message}`);
                }
                break;
              }
            }
          } finally {
            set({ isSyncing: false });
          }
        },

        syncAll: async () => {
          if (!isOnline()) {
            window.alert(OFFLINE_ALERT);
            return;
          }
          try {
            await get().processQueue();
            for (const name of collectionsToFetch(useAuthStore.getState().user)) {
              const endpoint = endpointFor(name);
              try {
                const response = await apiClient.get(`/${endpoint}`, { suppressToast: true });
                const body: unknown = response.data;
                // An empty answer means an empty collection; anything else that
                // is not a list is kept out, since every screen reads these as lists.
                const list =
                  body === undefined || body === null || body === '' ? [] : listFromAnswer(body);
                if (list) get().setCollection(name, list as SyncDocument[]);
                else
                  console.warn(
                    `[SyncAll] /${endpoint} did not answer with a list; ${name} kept as it was.`,
                  );
              } catch (err) {
                console.warn(`[SyncAll] Failed to fetch collection ${name} from /${endpoint}`, err);
              }
            }
            set({ lastSyncTime: Date.now() });
            window.alert(SYNC_COMPLETE_ALERT);
          } catch (err) {
            console.error('[SyncAll Error]', err);
            window.alert(SYNC_PROBLEM_ALERT);
          }
        },
      };
    },
    (s): PersistedSync => ({
      collections: s.collections,
      actionQueue: s.actionQueue,
      lastSyncTime: s.lastSyncTime,
    }),
    // Collections added in later versions must still start as empty lists.
    (stored, current) => {
      const s = (stored ?? {}) as Partial<PersistedSync>;
      return {
        ...current,
        ...s,
        collections: { ...current.collections, ...(s.collections ?? {}) },
      };
    },
  ),
);
