import { useMemo } from 'react';
import { apiClient } from '@/core/api/api-client';
import { isNoConnectionError } from '@/core/api/api-errors';
import { unwrapResult } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import { fromKobo, lineTotalKobo } from '@/core/money/money';
import type { SaleLine } from '@/core/records/sales/sale';
import { enqueue, onAccepted, reportUnreachable, useOutboxStore } from '../outbox/outbox';
import type { OutboxEntry } from '../outbox/outbox-entry';
import { IDEMPOTENCY_HEADER, newIdempotencyKey } from './ids';
import { nextTimestampId, NO_ROOM_SALE_TEXT } from './queue-common';
import { SALE_KIND } from './sale-kind';

export { SALE_KIND };

const PENDING_SALE_PREFIX = 'PENDING-';
// Ids are the epoch milliseconds moved past any taken; these many of the newest entries are checked.
const RECENT_IDS = 64;

const SALE_QUEUED_TEXT = 'No connection — sale saved and will sync automatically.';

/**
 * The sale record as sent with POST /sales (a NewSale from the checkout);
 * the queue reads only its lines and passes every other member through.
 */
export interface SalePayload {
  items?: SaleLine[];
  globalDiscount?: number;
  [member: string]: unknown;
}

/** A sale waiting in the outbox, as the screens that list sales see it. */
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

export function asQueuedSale(entry: OutboxEntry): QueuedSale {
  return {
    tempId: entry.id,
    payload: (entry.body ?? {}) as SalePayload,
    createdAt: entry.createdAt,
    idempotencyKey: entry.idempotencyKey,
  };
}

/** The queued sales, oldest first. */
export function queuedSales(entries: readonly OutboxEntry[]): QueuedSale[] {
  return entries.filter((e) => e.kind === SALE_KIND).map(asQueuedSale);
}

/** The queued sales for a component, following the outbox live. */
export function useQueuedSales(): QueuedSale[] {
  const entries = useOutboxStore((s) => s.entries);
  return useMemo(() => queuedSales(entries), [entries]);
}

/** When a replay pass last stored queued sales; a screen listing sales reloads on a change. */
export function useSalesSyncedAt(): number | null {
  return useOutboxStore((s) => s.syncedAt[SALE_KIND] ?? null);
}

/**
 * Calls `listener` after every replay pass that stored at least one queued
 * sale, with how many. Returns the function that stops it.
 */
export function onQueuedSalesSynced(listener: (stored: number) => void): () => void {
  return onAccepted((accepted) => {
    const stored = accepted.get(SALE_KIND) ?? 0;
    if (stored > 0) listener(stored);
  });
}

function postSale(payload: SalePayload, idempotencyKey: string) {
  return apiClient.post('/sales', payload, {
    headers: { [IDEMPOTENCY_HEADER]: idempotencyKey },
    // A missing connection is answered by the queued-sale toast; the
    // client's own network-error toast would say the sale failed.
    quietWhenUnreachable: true,
  });
}

/**
 * The checkout's entry point: sends the sale now, or keeps it in the outbox
 * when there is no connection. The provisional sale comes back only once the
 * sale is on disk; when it cannot be kept the promise rejects (after an
 * error toast), so a sale that a restart would lose never shows as done.
 */
export async function submitSale(
  payload: SalePayload,
  displayItems?: SaleLine[],
): Promise<SubmitSaleResult> {
  const idempotencyKey = newIdempotencyKey();
  // When the sale was rung up: the service checks the line prices against the
  // prices of that moment, so a sale replayed after a price change still
  // stands. Fixed here, so the live attempt and every replay send one body.
  const sale: SalePayload = { ...payload, soldAt: payload.soldAt ?? new Date().toISOString() };
  try {
    const response = await postSale(sale, idempotencyKey);
    return { pending: false, sale: unwrapResult<Record<string, unknown>>(response.data) };
  } catch (err) {
    if (!isNoConnectionError(err)) throw err;
  }
  // The request may have reached the service before the connection dropped;
  // the replay carries the same key so it is not stored twice.
  // Only the newest sales can hold an id this recent: looking at the whole
  // queue would make every press slower as the day's queue grows.
  const { entries } = useOutboxStore.getState();
  const recent = entries.slice(-RECENT_IDS).map((e) => e.id);
  const tempId = nextTimestampId(PENDING_SALE_PREFIX, recent);
  let entry: OutboxEntry;
  try {
    entry = await enqueue({
      id: tempId,
      kind: SALE_KIND,
      operation: 'create',
      method: 'POST',
      path: '/sales',
      body: sale,
      idempotencyKey,
      display: displayItems ? { items: displayItems } : {},
      createdAt: new Date().toISOString(),
    });
  } catch (err) {
    console.error('[offline] Could not keep a queued sale:', err);
    toast.error(NO_ROOM_SALE_TEXT);
    throw new Error(NO_ROOM_SALE_TEXT);
  }
  toast.info(SALE_QUEUED_TEXT);
  reportUnreachable();
  return { pending: true, sale: provisionalSale(asQueuedSale(entry), displayItems) };
}
