// The Inventory page's writes. Create, update, delete and stock adjustments go
// through the mutation queue, so a change made without a connection is kept
// and sent later; each reports its own success only when it was not queued
// (the queue announces queued changes itself). Failures are left to the
// caller, which keeps its dialog open and shows the service's message.

import { INVENTORY_WRITES } from './lib/stock-ids';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import {
  itemId,
  OFFLINE_ITEM_PREFIX,
  type InventoryItem,
} from '@/core/records/inventory/inventory-item';
import {
  adjustStockWithLog,
  createItem,
  deleteItem,
  generateBarcode,
  inventoryPaths,
  readItem,
  updateItem,
} from '@/core/records/inventory/inventory-service';
import { mutationQueue } from '@/offline/queues/mutation-queue';
import { buildAdjustmentBody, previewStock, type AdjustmentForm } from './lib/adjustment';
import { asksForNewBarcode, buildItemPayload, type ItemFormState } from './lib/item-form';

// These screens report every failure in their own words.
const quiet = { suppressToast: true } as const;

export const SAVE_FAILED_TEXT = 'Failed to save item.';
export const DELETE_FAILED_TEXT = 'Failed to delete item.';
export const ADJUST_FAILED_TEXT = 'Failed to adjust stock.';
const GENERATE_FAILED_TEXT = 'Failed to generate barcode.';

/** A row as the service knows it: the queue's display mark is never stored in a snapshot. */
function withoutMark(item: InventoryItem): Record<string, unknown> {
  const copy: Record<string, unknown> = { ...item };
  delete copy._pendingSync;
  return copy;
}

export interface SaveOutcome {
  pending: boolean;
  saved: InventoryItem;
  /** Open the Barcode Generated dialog for this item and code. */
  generated?: { id: string; name: string; barcode: string };
}

/** Saves the form as a new item, or over `editing`. */
export async function saveItem(
  form: ItemFormState,
  editing: InventoryItem | null,
): Promise<SaveOutcome> {
  const payload = buildItemPayload(form);
  const newCodeAsked = asksForNewBarcode(form);
  const id = editing ? itemId(editing) : undefined;

  const result =
    editing && id
      ? await mutationQueue.run(
          {
            feature: INVENTORY_WRITES,
            operation: 'update',
            method: 'PATCH',
            path: inventoryPaths.item(id),
            payload,
            entityId: id,
            displaySnapshot: { ...withoutMark(editing), ...payload },
          },
          (idempotencyKey) => updateItem(id, payload, { ...quiet, idempotencyKey }),
        )
      : await mutationQueue.run(
          {
            feature: INVENTORY_WRITES,
            operation: 'create',
            method: 'POST',
            path: inventoryPaths.list,
            payload,
            displaySnapshot: { ...payload, _id: `${OFFLINE_ITEM_PREFIX}${Date.now()}` },
          },
          (idempotencyKey) => createItem(payload, { ...quiet, idempotencyKey }),
        );

  const saved = readItem(result.data);
  if (result.pending) return { pending: true, saved };
  toast.success(editing ? 'Item updated.' : 'Item created.');
  const savedId = itemId(saved);
  if (newCodeAsked && savedId && typeof saved.barcode === 'string' && saved.barcode) {
    return {
      pending: false,
      saved,
      generated: { id: savedId, name: saved.name || form.name, barcode: saved.barcode },
    };
  }
  return { pending: false, saved };
}

export async function removeItem(item: InventoryItem): Promise<void> {
  const id = itemId(item);
  if (!id) throw new Error('item without an id');
  const result = await mutationQueue.run(
    {
      feature: INVENTORY_WRITES,
      operation: 'delete',
      method: 'DELETE',
      path: inventoryPaths.item(id),
      entityId: id,
      displaySnapshot: withoutMark(item),
    },
    (idempotencyKey) => deleteItem(id, { ...quiet, idempotencyKey }),
  );
  if (!result.pending) toast.success('Item deleted.');
}

export async function adjustStock(item: InventoryItem, form: AdjustmentForm): Promise<void> {
  const id = itemId(item);
  if (!id) throw new Error('item without an id');
  const body = buildAdjustmentBody(form);
  const result = await mutationQueue.run(
    {
      feature: INVENTORY_WRITES,
      operation: 'adjustStock',
      method: 'POST',
      path: inventoryPaths.adjustStock(id),
      payload: body,
      entityId: id,
      displaySnapshot: {
        ...withoutMark(item),
        totalQuantity: previewStock(item.totalQuantity, form),
      },
    },
    (idempotencyKey) => adjustStockWithLog(id, body, { ...quiet, idempotencyKey }),
  );
  if (!result.pending) toast.success('Stock adjusted.');
}

/** Generates a code for an item straight away (not queued); reports the outcome. */
export async function generateItemBarcode(item: InventoryItem): Promise<boolean> {
  const id = itemId(item);
  if (!id) return false;
  try {
    await generateBarcode(id, quiet);
    toast.success('Barcode generated.');
    return true;
  } catch (err) {
    toast.error(errorMessage(err, GENERATE_FAILED_TEXT));
    return false;
  }
}
