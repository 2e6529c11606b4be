import { create } from 'zustand';
import { apiClient } from '@/core/api/api-client';
import { isNoConnectionError } from '@/core/api/api-errors';
import { unwrapResult } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import { markSynced } from '../sync/sync-stamp';
import { useDroppedWritesStore } from './dropped-writes';
import { IDEMPOTENCY_HEADER, newIdempotencyKey } from './ids';
import {
  appendDurably,
  canReplay,
  nextTimestampId,
  NO_ROOM_SALE_TEXT,
  responseBody,
} from './queue-common';
import { classifyReplayFailure } from './replay-outcome';
import { durablyPersisted, holdableStorage } from '../storage/durable-storage';
import { fromKobo, lineTotalKobo } from '@/core/money/money';
import type { SaleLine } from '@/core/records/sales/sale';

export const OFFLINE_SALES_KEY = 'mercavolt-offline-sales';
const PENDING_SALE_PREFIX = 'PENDING-';

const SALE_QUEUED_TEXT = 'No connection — sale saved and will sync automatically.';
const SALES_SYNCED_TEXT = 'Pending sales synced.';

/**
 * The sale record as sent with POST /sales (a NewSale from the checkout);
 * the queue reads only its lines and passes every other member through.
 */
export interface SalePayload {
  items?: SaleLine[];
  globalDiscount?: number;
  [member: string]: unknown;
}

export interface QueuedSale {
  tempId: string;
  payload: SalePayload;
  createdAt: string;
  /** Sent with the live attempt and every replay, so the service stores the sale once. */
  idempotencyKey: string;
}

/** The stand-in for the service's sale record while the sale waits in the queue. */
export interface ProvisionalSale extends SalePayload {
  _id: string;
  invoiceNo: string;
  items: SaleLine[];
  totalAmount: number;
  createdAt: string;
}

export type SubmitSaleResult =
  { pending: false; sale: Record<string, unknown> } | { pending: true; sale: ProvisionalSale };

/** Whether an id names a sale the service has not stored yet. */
export function isPendingSaleId(id: unknown): boolean {
  return typeof id === 'string' && id.startsWith(PENDING_SALE_PREFIX);
}

/**
 * Sum of price × quantity − line discount; the order-wide discount is not
 * taken off. Each line is rounded to the kobo on its own, as the service
 * prices it, so the provisional row shows the total the service will store.
 */
export function linesTotal(lines: readonly SaleLine[]): number {
  return fromKobo(
    lines.reduce(
      (sum, line) => sum + lineTotalKobo(line.sellingPrice, line.quantity, line.discount),
      0,
    ),
  );
}

export function provisionalSale(entry: QueuedSale, displayItems?: SaleLine[]): ProvisionalSale {
  const items = displayItems ?? entry.payload.items ?? [];
  return {
    ...entry.payload,
    _id: entry.tempId,
    invoiceNo: entry.tempId,
    items,
    totalAmount: linesTotal(items),
    createdAt: entry.createdAt,
  };
}

function postSale(payload: SalePayload, idempotencyKey: string, quietWhenUnreachable = false) {
  return apiClient.post('/sales', payload, {
    headers: { [IDEMPOTENCY_HEADER]: idempotencyKey },
    quietWhenUnreachable,
  });
}

/** Told how many queued sales a replay pass has just stored on the service. */
export type QueuedSalesSyncedListener = (stored: number) => void;

const syncedListeners = new Set<QueuedSalesSyncedListener>();

/**
 * Calls `listener` after every replay pass that stored at least one queued
 * sale, so a screen listing sales can load them again (the sales the service
 * now holds replace the pending rows). Returns the function that stops it.
 */
export function onQueuedSalesSynced(listener: QueuedSalesSyncedListener): () => void {
  syncedListeners.add(listener);
  return () => {
    syncedListeners.delete(listener);
  };
}

function announceSynced(stored: number): void {
  for (const listener of [...syncedListeners]) {
    try {
      listener(stored);
    } catch (err) {
      console.error('[offline] A listener of synced sales failed:', err);
    }
  }
}

// Sales stored by the service leave the queue on disk in batches of this many
// during a replay pass (see holdableStorage); new and dropped entries at once.
const REMOVALS_PER_WRITE = 25;

const salesStorage = holdableStorage<Pick<OfflineSalesState, 'pendingSales'>>();

/** A write the pass makes early; if it fails, the final write tries again. */
function flushDuringPass(): void {
  try {
    salesStorage.flush();
  } catch (err) {
    console.error('[offline] Could not write the sales queue during a replay:', err);
  }
}

interface OfflineSalesState {
  pendingSales: QueuedSale[];
  isSyncing: boolean;
  /** When a replay pass last stored queued sales (not persisted); sales lists reload on a change. */
  syncedAt: number | null;
  submitSale: (payload: SalePayload, displayItems?: SaleLine[]) => Promise<SubmitSaleResult>;
  processQueue: () => Promise<void>;
}

export const useOfflineSalesStore = create<OfflineSalesState>()(
  durablyPersisted<OfflineSalesState, Pick<OfflineSalesState, 'pendingSales'>>(
    OFFLINE_SALES_KEY,
    (set, get) => {
      const removeSale = (tempId: string) =>
        set({ pendingSales: get().pendingSales.filter((s) => s.tempId !== tempId) });

      return {
        pendingSales: [],
        isSyncing: false,
        syncedAt: null,

        submitSale: async (payload, displayItems) => {
          const idempotencyKey = newIdempotencyKey();
          try {
            // A missing connection is answered by the queued-sale toast
            // below; the client's own network-error toast would say the
            // opposite (that the sale failed).
            const response = await postSale(payload, idempotencyKey, true);
            return { pending: false, sale: unwrapResult<Record<string, unknown>>(response.data) };
          } catch (err) {
            if (!isNoConnectionError(err)) throw err;
            // The request may have reached the service before the connection
            // dropped; the replay carries the same key so it is not stored twice.
            const entry: QueuedSale = {
              tempId: nextTimestampId(
                PENDING_SALE_PREFIX,
                get().pendingSales.map((s) => s.tempId),
              ),
              payload,
              createdAt: new Date().toISOString(),
              idempotencyKey,
            };
            appendDurably(
              () => {
                set({ pendingSales: [...get().pendingSales, entry] });
                // A replay pass may be holding writes back; this one cannot wait.
                salesStorage.flush();
              },
              () => removeSale(entry.tempId),
              NO_ROOM_SALE_TEXT,
            );
            toast.info(SALE_QUEUED_TEXT);
            return { pending: true, sale: provisionalSale(entry, displayItems) };
          }
        },

        processQueue: async () => {
          const { isSyncing, pendingSales } = get();
          if (isSyncing || pendingSales.length === 0 || !canReplay()) return;
          set({ isSyncing: true });
          let left = 0;
          let stored = 0;
          salesStorage.hold();
          try {
            for (const entry of pendingSales) {
              if (!get().pendingSales.some((s) => s.tempId === entry.tempId)) continue;
              try {
                await postSale(entry.payload, entry.idempotencyKey ?? entry.tempId);
                removeSale(entry.tempId);
                left += 1;
                stored += 1;
                if (stored % REMOVALS_PER_WRITE === 0) flushDuringPass();
              } catch (err) {
                if (classifyReplayFailure(err) === 'stop') break;
                console.warn('Dropping unsyncable queued sale', entry.tempId, responseBody(err));
                useDroppedWritesStore.getState().recordDropped(
                  {
                    id: entry.tempId,
                    source: 'sale',
                    label: `Sale ${entry.tempId}`,
                    method: 'POST',
                    path: '/sales',
                    payload: entry.payload,
                    queuedAt: entry.createdAt,
                  },
                  err,
                );
                toast.error(`A queued sale (${entry.tempId}) failed to sync and was dropped.`);
                removeSale(entry.tempId);
                flushDuringPass();
                left += 1;
              }
            }
          } finally {
            set({ isSyncing: false });
            try {
              salesStorage.release();
            } catch (err) {
              // The stored queue still lists sales the service has; a restart
              // resends them under their keys, which stores nothing twice.
              console.error('[offline] Could not write the shortened sales queue:', err);
            }
          }
          markSynced();
          if (left > 0) toast.success(SALES_SYNCED_TEXT);
          if (stored > 0) {
            set({ syncedAt: Date.now() });
            announceSynced(stored);
          }
        },
      };
    },
    (state) => ({ pendingSales: state.pendingSales }),
    undefined,
    salesStorage,
  ),
);

/** The checkout's entry point: sends the sale now, or queues it when there is no connection. */
export function submitSale(payload: SalePayload, displayItems?: SaleLine[]) {
  return useOfflineSalesStore.getState().submitSale(payload, displayItems);
}

/** One replay pass of the offline sales queue. */
export function processSalesQueue(): Promise<void> {
  return useOfflineSalesStore.getState().processQueue();
}
