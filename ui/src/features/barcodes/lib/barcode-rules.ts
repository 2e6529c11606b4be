// What the Barcode Management page works out without the screen: the list
// query its filters make, how a list answer reads, the source and status texts,
// and what the barcode dialog starts from and sends.

import type { BarcodeSource, InventoryItem } from '@/core/records/inventory/inventory-item';
import type { InventoryListQuery, InventoryPage } from '@/core/records/inventory/inventory-service';
import { readPageMeta, type PageMeta } from '@/core/paging/page-meta';

export type BarcodeStatus = 'added' | 'missing';

/** The filters of the page; "" means "all". */
export interface BarcodeFilters {
  search: string;
  category: string;
  barcodeStatus: '' | BarcodeStatus;
  barcodeSource: '' | BarcodeSource;
}

export const BLANK_BARCODE_FILTERS: Readonly<BarcodeFilters> = {
  search: '',
  category: '',
  barcodeStatus: '',
  barcodeSource: '',
};

export const BARCODE_ROWS_PER_PAGE = 20;

export const GENERATED_SOURCE: BarcodeSource = 'MERCAVOLT_GENERATED';
export const MANUFACTURER_SOURCE: BarcodeSource = 'MANUFACTURER';

export const STATUS_FILTERS: ReadonlyArray<{ value: '' | BarcodeStatus; label: string }> = [
  { value: '', label: 'All Statuses' },
  { value: 'added', label: 'Barcode Added' },
  { value: 'missing', label: 'Barcode Missing' },
];

export const SOURCE_FILTERS: ReadonlyArray<{ value: '' | BarcodeSource; label: string }> = [
  { value: '', label: 'All Sources' },
  { value: MANUFACTURER_SOURCE, label: 'Manufacturer' },
  { value: GENERATED_SOURCE, label: 'Mercavolt Generated' },
];

/** The query of GET /inventory for one page of the list: empty values are left out. */
export function barcodeListQuery(
  filters: BarcodeFilters,
  page: number,
  limit: number,
): InventoryListQuery {
  const query: InventoryListQuery = { page, limit };
  if (filters.search) query.search = filters.search;
  if (filters.category) query.category = filters.category;
  if (filters.barcodeStatus) query.barcodeStatus = filters.barcodeStatus;
  if (filters.barcodeSource) query.barcodeSource = filters.barcodeSource;
  return query;
}

export interface BarcodeListResult {
  rows: InventoryItem[];
  meta: PageMeta;
}

/** The rows are `data`, else none; the meta is `meta`, else one empty page of `limit`. */
export function readBarcodePage(
  body: InventoryPage | null | undefined,
  limit: number,
): BarcodeListResult {
  const rows = Array.isArray(body?.data) ? body.data : [];
  const meta = body?.meta ? readPageMeta(body.meta) : { total: 0, page: 1, lastPage: 1, limit };
  return { rows, meta };
}

export function sourceLabel(source: unknown): string {
  if (source === GENERATED_SOURCE) return 'Mercavolt Generated';
  if (source === MANUFACTURER_SOURCE) return 'Manufacturer';
  return '—';
}

export function hasBarcode(item: InventoryItem): boolean {
  return typeof item.barcode === 'string' && item.barcode !== '';
}

/** A code the program made is locked: it can only be removed, never edited. */
export function isLockedBarcode(item: InventoryItem): boolean {
  return item.barcodeSource === GENERATED_SOURCE;
}

export type BarcodeMode = 'manufacturer' | 'generate';

/** What the barcode dialog opens with for `item`. */
export function barcodeDialogStart(item: InventoryItem): { mode: BarcodeMode; text: string } {
  return {
    mode: item.barcodeSource === GENERATED_SOURCE ? 'generate' : 'manufacturer',
    text: typeof item.barcode === 'string' ? item.barcode : '',
  };
}

export interface BarcodeChange {
  barcode: string | null;
  barcodeSource: BarcodeSource | null;
}

/** The body that stores the typed code; empty text removes the barcode. */
export function manufacturerChange(text: string): BarcodeChange {
  return text === ''
    ? { barcode: null, barcodeSource: null }
    : { barcode: text, barcodeSource: MANUFACTURER_SOURCE };
}

export const REMOVE_BARCODE: Readonly<BarcodeChange> = { barcode: null, barcodeSource: null };
