// How the two analytics pages read the service's answers and page the item
// table on the client. The service computes every figure; these helpers only
// fill in what an answer leaves out.

import { readAmount } from '@/core/money/money';
import { localPageMeta, type PageMeta } from '@/core/paging/page-meta';

export const UNCATEGORIZED_TEXT = 'Uncategorized';
export const ANALYTICS_DEFAULT_LIMIT = 20;

export interface StockSummary {
  itemsCount: number;
  totalQuantity: number;
  totalBuyingValue: number;
}

export interface StockEntry {
  _id?: string;
  name: string;
  category: string;
  quantity: number;
  buyingPrice: number;
  sumBuyingPrice: number;
}

export interface StockAnalytics {
  summary: StockSummary;
  items: StockEntry[];
}

export interface SalesSummary {
  itemsCount: number;
  totalQuantitySold: number;
  totalSalesAmount: number;
  totalProfit: number;
}

export interface SalesEntry {
  _id?: string;
  name: string;
  category: string;
  sellingPrice: number;
  quantitySold: number;
  sumAmount: number;
  sumProfit: number;
}

export interface SalesAnalytics {
  summary: SalesSummary;
  items: SalesEntry[];
}

type Loose = Record<string, unknown>;

const asRecord = (value: unknown): Loose =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Loose) : {};

const text = (value: unknown): string =>
  typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';

/** The numbers named by `keys`, each 0 when missing or not a number. */
function numbers<K extends string>(source: Loose, keys: readonly K[]): Record<K, number> {
  const out = {} as Record<K, number>;
  for (const key of keys) out[key] = readAmount(source[key]);
  return out;
}

function entries(body: Loose): Loose[] {
  return Array.isArray(body.items) ? body.items.map(asRecord) : [];
}

function identity(entry: Loose): { _id?: string; name: string; category: string } {
  const id = text(entry._id);
  return {
    ...(id ? { _id: id } : {}),
    name: text(entry.name),
    category: text(entry.category),
  };
}

const STOCK_SUMMARY_KEYS = ['itemsCount', 'totalQuantity', 'totalBuyingValue'] as const;
const STOCK_ENTRY_KEYS = ['quantity', 'buyingPrice', 'sumBuyingPrice'] as const;
const SALES_SUMMARY_KEYS = [
  'itemsCount',
  'totalQuantitySold',
  'totalSalesAmount',
  'totalProfit',
] as const;
const SALES_ENTRY_KEYS = ['sellingPrice', 'quantitySold', 'sumAmount', 'sumProfit'] as const;

/** An answer of GET /inventory/analytics/stock; anything missing reads as zero or empty. */
export function readStockAnalytics(body: unknown): StockAnalytics {
  const b = asRecord(body);
  return {
    summary: numbers(asRecord(b.summary), STOCK_SUMMARY_KEYS),
    items: entries(b).map((e) => ({ ...identity(e), ...numbers(e, STOCK_ENTRY_KEYS) })),
  };
}

/** An answer of GET /sales/analytics/available-items; anything missing reads as zero or empty. */
export function readSalesAnalytics(body: unknown): SalesAnalytics {
  const b = asRecord(body);
  return {
    summary: numbers(asRecord(b.summary), SALES_SUMMARY_KEYS),
    items: entries(b).map((e) => ({ ...identity(e), ...numbers(e, SALES_ENTRY_KEYS) })),
  };
}

export const EMPTY_STOCK_ANALYTICS: StockAnalytics = readStockAnalytics(undefined);
export const EMPTY_SALES_ANALYTICS: SalesAnalytics = readSalesAnalytics(undefined);

export function categoryText(entry: { category?: string }): string {
  return entry.category || UNCATEGORIZED_TEXT;
}

/** The filters with a value, as query parameters; empty ones are left out. */
export function analyticsQuery(filters: Record<string, string>): Record<string, string> {
  return Object.fromEntries(Object.entries(filters).filter(([, value]) => value !== ''));
}

/** Page `page` of `all` at `limit` rows, and the meta the pagination bar gets. */
export function localPage<T>(
  all: readonly T[],
  page: number,
  limit: number,
): { rows: T[]; meta: PageMeta } {
  return {
    rows: all.slice((page - 1) * limit, page * limit),
    meta: localPageMeta(all.length, page, limit),
  };
}
