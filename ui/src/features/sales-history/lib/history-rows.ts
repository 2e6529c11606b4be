// What the sales history's table shows for each sale, for each queued sale,
// and which rows each view tab keeps.

import { formatDateTime } from '@/core/format';
import type { PageMeta } from '@/core/paging/page-meta';
import { paymentMethodLabel, saleId, type Sale } from '@/core/records/sales/sale';
import type { QueuedSale } from '@/offline/queues/offline-sales-queue';
import { fromKobo, lineTotalKobo, readAmount } from '@/core/money/money';
import type { SalesStats } from './day-figures';

export type ViewTab = 'ALL' | 'DEBTOR' | 'PARTIAL';

function methodOf(sale: Sale): string {
  return typeof sale.paymentMethod === 'string' ? sale.paymentMethod.toLowerCase() : '';
}

/** The view tab narrows the current page only; the service is not asked again. */
export function rowsForTab(rows: readonly Sale[], tab: ViewTab): Sale[] {
  if (tab === 'DEBTOR') return rows.filter((s) => methodOf(s) === 'debt');
  if (tab === 'PARTIAL') return rows.filter((s) => methodOf(s) === 'partial');
  return [...rows];
}

export interface TabCounts {
  ALL: number;
  DEBTOR: number;
  PARTIAL: number;
}

/** The counts in the tab buttons: the list total (the page's rows when it is 0) and the overall stats. */
export function tabCounts(
  meta: PageMeta,
  pageRows: number,
  debtorStats: SalesStats,
  partialStats: SalesStats,
): TabCounts {
  return {
    ALL: meta.total || pageRows,
    DEBTOR: debtorStats.overall.count,
    PARTIAL: partialStats.overall.count,
  };
}

/** "Showing <first>–<last> of <total>" of the rows on screen. */
export function showingRange(meta: PageMeta, shown: number): { first: number; last: number } {
  const offset = (meta.page - 1) * meta.limit;
  return { first: shown === 0 ? 0 : offset + 1, last: offset + shown };
}

function customerCell(sale: Sale): string {
  const name = sale.customerName || 'Walk-in Customer';
  return sale.customerPhone ? `${name} · ${sale.customerPhone}` : name;
}

function itemsCell(sale: Sale): string {
  return Array.isArray(sale.items) ? `${sale.items.length} item(s)` : '';
}

/** The expanded debt of a sale, when `debtId` arrived as the record. */
export function expandedDebt(
  sale: Sale,
): Exclude<Sale['debtId'], string | null | undefined> | null {
  const d = sale.debtId;
  return d && typeof d === 'object' ? d : null;
}

/** Sales with a debt record, or paid in part or not at all, offer their repayments. */
function hasRepayments(sale: Sale): boolean {
  const m = methodOf(sale);
  return Boolean(sale.debtId) || m === 'partial' || m === 'debt';
}

/** The count in "Repayments (<n>)": known only when the debt came expanded. */
function repaymentCount(sale: Sale): number {
  const history = expandedDebt(sale)?.history;
  return Array.isArray(history) ? history.length : 0;
}

/** The state a sale's pill shows, and its colour class. */
export interface SaleState {
  text: string;
  className: string;
}

/** What is still owed on a sale: the loaded debt's remainder, else the sale's balance. */
function owedOn(sale: Sale): number {
  const remaining = expandedDebt(sale)?.remainingAmount;
  return remaining !== undefined ? readAmount(remaining) : readAmount(sale.balanceAmount);
}

/**
 * A sale's real state: a status the service set other than completed (pending,
 * cancelled) as it is; a debt or part payment with money still owed as
 * "Owing" or "Part-paid", never as a green "Completed"; one paid off as "Paid off".
 */
export function saleState(sale: Sale): SaleState {
  const given = typeof sale.status === 'string' ? sale.status.trim() : '';
  if (given !== '' && given.toLowerCase() !== 'completed') {
    const tone = given.toLowerCase() === 'cancelled' ? 'badge-danger' : 'badge-warning';
    return { text: given, className: `badge ${tone}` };
  }
  const method = methodOf(sale);
  if (method === 'debt' || method === 'partial') {
    if (owedOn(sale) > 0) {
      return method === 'debt'
        ? { text: 'Owing', className: 'badge badge-danger' }
        : { text: 'Part-paid', className: 'badge badge-warning' };
    }
    return { text: 'Paid off', className: 'badge badge-success' };
  }
  return { text: 'Completed', className: 'badge badge-success' };
}

/** The payment column: a split sale travels as "bank" but was paid both ways. */
export function paymentLabel(sale: Sale): string {
  return sale.isSplitPayment === true
    ? 'Split (Cash + Bank)'
    : paymentMethodLabel(sale.paymentMethod);
}

export interface SaleRow {
  id: string;
  invoice: string;
  time: string;
  customer: string;
  items: string;
  total: number;
  /** Above 0 when something is still owed. */
  balance: number;
  payment: string;
  repayments: number | null;
  state: SaleState;
}

export function saleRow(sale: Sale): SaleRow {
  const id = saleId(sale) ?? '';
  return {
    id,
    invoice: sale.invoiceNo || id,
    time: formatDateTime(sale.createdAt),
    customer: customerCell(sale),
    items: itemsCell(sale),
    total: readAmount(sale.totalAmount),
    balance: readAmount(sale.balanceAmount),
    payment: paymentLabel(sale),
    repayments: hasRepayments(sale) ? repaymentCount(sale) : null,
    state: saleState(sale),
  };
}

export interface QueuedRow {
  tempId: string;
  time: string;
  customer: string;
  items: string;
  total: number;
  payment: string;
}

/** A sale still in the offline queue, from what the checkout sent. */
export function queuedRow(entry: QueuedSale): QueuedRow {
  const p = entry.payload ?? {};
  const lines = Array.isArray(p.items) ? p.items : [];
  const kobo = lines.reduce(
    (sum, l) => sum + lineTotalKobo(l.sellingPrice, l.quantity, l.discount),
    0,
  );
  return {
    tempId: entry.tempId,
    time: formatDateTime(entry.createdAt),
    customer: (typeof p.customerName === 'string' && p.customerName) || 'Walk-in Customer',
    items: `${lines.length} items`,
    total: fromKobo(kobo),
    payment: paymentMethodLabel(p.paymentMethod),
  };
}
