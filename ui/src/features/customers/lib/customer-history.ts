// The customer detail's figures: the summary cards, the top products and the
// paging of the period's sales.

import { formatDate } from '@/core/format';
import type {
  CustomerSummary,
  CustomerTopProduct,
} from '@/core/records/customers/customers-service';
import type { PageMeta } from '@/core/paging/page-meta';
import type { Sale } from '@/core/records/sales/sale';
import { readAmount } from '@/core/money/money';

export interface SummaryCard {
  label: string;
  value: number | string;
  /** Shown with the naira formatter. */
  money?: boolean;
}

export function summaryCards(s: CustomerSummary | null | undefined): SummaryCard[] {
  const summary = s ?? {};
  return [
    { label: 'Total Purchases', value: readAmount(summary.totalPurchases) },
    { label: 'Total Spent', value: readAmount(summary.totalSpent), money: true },
    { label: 'Avg Order Value', value: readAmount(summary.avgOrderValue), money: true },
    { label: 'Last Purchase', value: formatDate(summary.lastPurchaseDate) },
  ];
}

/** A top-products answer that is not an array counts as empty. */
export function readTopProducts(body: unknown): CustomerTopProduct[] {
  if (Array.isArray(body)) return body as CustomerTopProduct[];
  const data = body && typeof body === 'object' ? (body as { data?: unknown }).data : undefined;
  return Array.isArray(data) ? (data as CustomerTopProduct[]) : [];
}

export function topProductLine(p: CustomerTopProduct): string {
  return `${readAmount(p.totalQuantity)} units · ${readAmount(p.salesCount)} orders`;
}

/** The summary of an answer: its `data` member when it is an object, else the body. */
export function readSummary(body: unknown): CustomerSummary {
  if (!body || typeof body !== 'object') return {};
  const data = (body as { data?: unknown }).data;
  return (
    data && typeof data === 'object' && !Array.isArray(data) ? data : body
  ) as CustomerSummary;
}

/** A page of the customer's sales; paging falls back to one page of the size asked. */
export function readSalesPage(body: unknown, limit: number): { rows: Sale[]; meta: PageMeta } {
  const b = (body && typeof body === 'object' ? body : {}) as { data?: unknown; meta?: unknown };
  const rows = Array.isArray(b.data)
    ? (b.data as Sale[])
    : Array.isArray(body)
      ? (body as Sale[])
      : [];
  const fallback: PageMeta = { total: 0, page: 1, lastPage: 1, limit };
  const meta =
    b.meta && typeof b.meta === 'object'
      ? { ...fallback, ...(b.meta as Partial<PageMeta>) }
      : fallback;
  return { rows, meta };
}
