// The inventory service: the client's calls on the service's `/inventory`
// resource, one request each, every one returning the response body (the PDF
// label returns its bytes). Screens decide what to do with failures; callers
// that report failures themselves pass `suppressToast` in `config`.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '../../api/api-client';
import { unwrapResult } from '../../api/envelope';
import type { PageMeta } from '../../paging/page-meta';
import type { BarcodeSource, InventoryItem } from './inventory-item';

export interface InventoryListQuery {
  page?: number;
  limit?: number;
  search?: string;
  category?: string;
  branchId?: string;
  barcodeStatus?: 'added' | 'missing' | '';
  barcodeSource?: BarcodeSource | '';
}

export type AdjustmentType = 'increase' | 'decrease' | 'reset';

/** Body of an adjust-stock request. */
export interface StockAdjustment {
  adjustmentType: AdjustmentType;
  quantity: number;
  reason: string;
  notes?: string;
}

/**
 * Options of a write. `idempotencyKey` goes in the `Idempotency-Key` header so
 * that a write resent after a lost answer is applied once.
 */
export interface WriteOptions extends AxiosRequestConfig {
  idempotencyKey?: string;
}

/** A page of items as GET /inventory answers it. */
export interface InventoryPage {
  data?: InventoryItem[] | null;
  meta?: Partial<PageMeta> | null;
  [member: string]: unknown;
}

const itemPath = (id: string) => `/inventory/${encodeURIComponent(id)}`;

/** Leaves out members that are empty, so the service sees only the filters in force. */
function compactQuery(query: object | undefined): Record<string, string | number> | undefined {
  if (!query) return undefined;
  const out: Record<string, string | number> = {};
  for (const [k, v] of Object.entries(query)) {
    if (v === undefined || v === null || v === '') continue;
    out[k] = v as string | number;
  }
  return out;
}

function writeConfig(options: WriteOptions | undefined): AxiosRequestConfig | undefined {
  if (!options) return undefined;
  const { idempotencyKey, ...config } = options;
  if (!idempotencyKey) return config;
  return { ...config, headers: { ...config.headers, 'Idempotency-Key': idempotencyKey } };
}

/** GET /inventory: `{ data, meta }`. */
export async function getItems(
  query: InventoryListQuery = {},
  config?: AxiosRequestConfig,
): Promise<InventoryPage> {
  return (await apiClient.get('/inventory', { ...config, params: compactQuery(query) })).data;
}

/** The item that carries `code`; rejects with status 404 when no item has it. */
export async function findByBarcode(code: string, config?: AxiosRequestConfig): Promise<unknown> {
  return (await apiClient.get(`/inventory/lookup/barcode/${encodeURIComponent(code)}`, config))
    .data;
}

/** Asks the service for a new code unique within the business. */
export async function generateBarcode(id: string, config?: AxiosRequestConfig): Promise<unknown> {
  return (await apiClient.post(`${itemPath(id)}/barcode/generate`, undefined, config)).data;
}

/** The label PDF, `copies` labels (one per page). */
export async function getBarcodeLabelPdf(
  id: string,
  copies = 1,
  config?: AxiosRequestConfig,
): Promise<ArrayBuffer> {
  const response = await apiClient.get<ArrayBuffer>(`${itemPath(id)}/barcode/label.pdf`, {
    ...config,
    params: { copies },
    responseType: 'arraybuffer',
  });
  return response.data;
}

export async function createItem(payload: object, options?: WriteOptions): Promise<unknown> {
  return (await apiClient.post('/inventory', payload, writeConfig(options))).data;
}

export async function updateItem(
  id: string,
  payload: object,
  options?: WriteOptions,
): Promise<unknown> {
  return (await apiClient.patch(itemPath(id), payload, writeConfig(options))).data;
}

export async function adjustStockWithLog(
  id: string,
  adjustment: StockAdjustment,
  options?: WriteOptions,
): Promise<unknown> {
  return (await apiClient.post(`${itemPath(id)}/adjust-stock`, adjustment, writeConfig(options)))
    .data;
}

export async function deleteItem(id: string, options?: WriteOptions): Promise<unknown> {
  return (await apiClient.delete(itemPath(id), writeConfig(options))).data;
}

/** The item of a create, update, lookup or details answer: its `data`, else the body. */
export function readItem(body: unknown): InventoryItem {
  return unwrapResult<InventoryItem>(body) ?? {};
}

/** Where an item's path is built, for the mutation queue's descriptors. */
export const inventoryPaths = {
  list: '/inventory',
  item: itemPath,
  adjustStock: (id: string) => `${itemPath(id)}/adjust-stock`,
} as const;
