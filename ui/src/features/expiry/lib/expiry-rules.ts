// The expiry page's rules: the ranges and their cards, the list query, the
// days-remaining display and the reading of the service's answers.

import { readPageMeta, type PageMeta } from '@/core/paging/page-meta';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import type { StockAdjustment } from '@/core/records/inventory/inventory-service';
import type { BadgeVariant } from '@/core/records/inventory/stock-status';

export type ExpiryRange = 'all' | 'expired' | '1w' | '2w' | '1m' | '2m' | '3m';

/** The counters of GET /inventory/expiry/summary. */
export interface ExpirySummary {
  totalMonitored: number;
  expiringIn3Months: number;
  expiringIn2Months: number;
  expiringIn1Month: number;
  expiringIn2Weeks: number;
  expiringIn1Week: number;
  expired: number;
}

export interface RangeInfo {
  value: ExpiryRange;
  label: string;
  counter: keyof ExpirySummary;
  cardLabel: string;
}

/** In the order of the range selector. */
export const EXPIRY_RANGES: readonly RangeInfo[] = [
  { value: 'all', label: 'All', counter: 'totalMonitored', cardLabel: 'Total Monitored' },
  { value: 'expired', label: 'Expired', counter: 'expired', cardLabel: 'Expired' },
  {
    value: '1w',
    label: 'Expiring in 1 Week',
    counter: 'expiringIn1Week',
    cardLabel: 'Expiring in 1 Week',
  },
  {
    value: '2w',
    label: 'Expiring in 2 Weeks',
    counter: 'expiringIn2Weeks',
    cardLabel: 'Expiring in 2 Weeks',
  },
  {
    value: '1m',
    label: 'Expiring in 1 Month',
    counter: 'expiringIn1Month',
    cardLabel: 'Expiring in 1 Month',
  },
  {
    value: '2m',
    label: 'Expiring in 2 Months',
    counter: 'expiringIn2Months',
    cardLabel: 'Expiring in 2 Months',
  },
  {
    value: '3m',
    label: 'Expiring in 3 Months',
    counter: 'expiringIn3Months',
    cardLabel: 'Expiring in 3 Months',
  },
];

const CARD_ORDER: readonly ExpiryRange[] = ['all', '3m', '2m', '1m', '2w', '1w', 'expired'];

/** The summary cards, widest range first and the expired last. */
export const SUMMARY_CARDS: readonly RangeInfo[] = CARD_ORDER.map((value) =>
  EXPIRY_RANGES.find((r) => r.value === value)!,
);

export function isExpiryRange(value: string): value is ExpiryRange {
  return EXPIRY_RANGES.some((r) => r.value === value);
}

export const EXPIRY_PAGE_SIZE = 20;

export interface ExpiryFilters {
  search: string;
  branchId: string;
  category: string;
  range: ExpiryRange;
}

export const INITIAL_FILTERS: ExpiryFilters = {
  search: '',
  branchId: '',
  category: '',
  range: 'all',
};

/** The query of GET /inventory/expiry: empty filters and the `all` range are left out. */
export function expiryQuery(
  filters: ExpiryFilters,
  page: number,
  limit: number,
): Record<string, string | number> {
  const query: Record<string, string | number> = { page, limit };
  if (filters.search) query.search = filters.search;
  if (filters.branchId) query.branchId = filters.branchId;
  if (filters.category) query.category = filters.category;
  if (filters.range !== 'all') query.range = filters.range;
  return query;
}

/** The query of GET /inventory/expiry/summary: the branch, when one is chosen. */
export function summaryQuery(branchId: string): Record<string, string> {
  return branchId ? { branchId } : {};
}

/** A counter of the summary; anything missing or unreadable shows 0. */
function counter(body: Record<string, unknown>, key: keyof ExpirySummary): number {
  const n = body[key];
  return typeof n === 'number' && Number.isFinite(n) ? n : 0;
}

/** The summary of an answer: its `data` when it carries one, else the body. */
export function readSummary(body: unknown): ExpirySummary {
  let source: unknown = body;
  if (body && typeof body === 'object' && !Array.isArray(body)) {
    const data = (body as { data?: unknown }).data;
    if (data && typeof data === 'object' && !Array.isArray(data)) source = data;
  }
  const record = source && typeof source === 'object' ? (source as Record<string, unknown>) : {};
  return Object.fromEntries(
    EXPIRY_RANGES.map((r) => [r.counter, counter(record, r.counter)]),
  ) as unknown as ExpirySummary;
}

export interface ExpiryPage {
  rows: InventoryItem[];
  meta: PageMeta;
}

/** The rows are `data`, else none; the meta is `meta`, else one empty page of `limit`. */
export function readExpiryPage(body: unknown, limit: number): ExpiryPage {
  const b = body && typeof body === 'object' ? (body as { data?: unknown; meta?: unknown }) : {};
  const rows = Array.isArray(b.data) ? (b.data as InventoryItem[]) : [];
  const meta =
    b.meta && typeof b.meta === 'object'
      ? readPageMeta(b.meta as Partial<PageMeta>)
      : { total: 0, page: 1, lastPage: 1, limit };
  return { rows, meta };
}

export interface RemainingDisplay {
  text: string;
  badge: string;
  variant: BadgeVariant;
}

/** The "Remaining" cell and the status badge of a row. */
export function remainingDisplay(days: unknown): RemainingDisplay {
  if (typeof days !== 'number' || !Number.isFinite(days)) {
    return { text: '—', badge: 'No Date', variant: 'info' };
  }
  if (days < 0) return { text: `${Math.abs(days)}d ago`, badge: 'Expired', variant: 'danger' };
  if (days <= 7) return { text: `${days}d`, badge: 'Expiring Soon', variant: 'danger' };
  if (days <= 30) return { text: `${days}d`, badge: 'Expiring This Month', variant: 'warning' };
  return { text: `${days}d`, badge: 'OK', variant: 'success' };
}

/**
 * An expiry date in the default locale's short form. A bare day (YYYY-MM-DD)
 * is that calendar day wherever the machine's clock is set.
 */
export function expiryDateText(value: unknown): string {
  if (typeof value !== 'string' || !value) return '—';
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  const date = day ? new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3])) : new Date(value);
  return Number.isNaN(date.getTime()) ? '—' : date.toLocaleDateString();
}

/** What "Confirm Removal" sends: the stock written off to nothing. */
export const REMOVAL_ADJUSTMENT: StockAdjustment = {
  adjustmentType: 'reset',
  quantity: 0,
  reason: 'Marked as removed (expired)',
};
