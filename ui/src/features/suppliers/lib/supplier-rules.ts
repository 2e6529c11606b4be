// What the Suppliers page works out without the screen: how either shape of
// the list answer reads, the estimate of what is owed, and the cell texts.

import { recordId } from '@/core/api/envelope';
import { fromKobo, readAmount, toKobo } from '@/core/money/money';
import { readPageMeta, type PageMeta } from '@/core/paging/page-meta';

export interface Supplier {
  _id?: string;
  name?: string;
  contactPerson?: string;
  phone?: string;
  email?: string;
  address?: string;
  category?: string;
  [member: string]: unknown;
}

export interface SupplierForm {
  name: string;
  category: string;
  address: string;
  contactPerson: string;
  phone: string;
  email: string;
}

export const BLANK_SUPPLIER_FORM: Readonly<SupplierForm> = {
  name: '',
  category: '',
  address: '',
  contactPerson: '',
  phone: '',
  email: '',
};

/** This page's own pager offers only these sizes. */
export const SUPPLIER_PAGE_SIZES = [10, 20, 50] as const;
export const SUPPLIER_DEFAULT_LIMIT = 20;

export const supplierId = (s: Supplier): string | undefined => recordId(s);

/** The edit form of a record: each field empty when the record lacks it. */
export function supplierToForm(s: Supplier): SupplierForm {
  const text = (v: unknown) => (typeof v === 'string' ? v : '');
  return {
    name: text(s.name),
    category: text(s.category),
    address: text(s.address),
    contactPerson: text(s.contactPerson),
    phone: text(s.phone),
    email: text(s.email),
  };
}

export interface SupplierListResult {
  rows: Supplier[];
  meta: PageMeta;
}

/**
 * The list answer in either shape: a plain array is one page holding every
 * row; a paged answer keeps its own meta, or a single empty page without one.
 */
export function readSupplierAnswer(body: unknown, limit: number): SupplierListResult {
  if (Array.isArray(body)) {
    const rows = body as Supplier[];
    return {
      rows,
      meta: { total: rows.length, page: 1, lastPage: 1, limit: rows.length || limit },
    };
  }
  const paged = (body ?? {}) as { data?: unknown; meta?: unknown };
  const rows = Array.isArray(paged.data) ? (paged.data as Supplier[]) : [];
  if (paged.meta && typeof paged.meta === 'object') {
    return { rows, meta: readPageMeta({ limit, ...(paged.meta as Partial<PageMeta>) }) };
  }
  return { rows, meta: { total: 0, page: 1, lastPage: 1, limit } };
}

/** What is still owed: the remaining amounts of at most 100 debts; anything not a number counts 0. */
export function estimateOwed(debtsBody: unknown): number {
  const body = debtsBody as { data?: unknown } | null | undefined;
  const list = body && !Array.isArray(body) && 'data' in body ? body.data : debtsBody;
  if (!Array.isArray(list)) return 0;
  const kobo = list
    .slice(0, 100)
    .reduce<number>(
      (sum, debt) =>
        sum + toKobo(readAmount((debt as { remainingAmount?: unknown } | null)?.remainingAmount)),
      0,
    );
  return fromKobo(kobo);
}

/** "Phone / Email": the phone or "—", then " · " and the e-mail when there is one. */
export function phoneEmailText(s: Supplier): string {
  const phone = s.phone || '—';
  return s.email ? `${phone} · ${s.email}` : phone;
}

export const deleteSupplierMessage = (s: Supplier) =>
  `Delete "${s.name ?? ''}"? This cannot be undone.`;

export interface PagerState {
  shown: boolean;
  prevDisabled: boolean;
  nextDisabled: boolean;
  text: string;
}

/** The small pager: shown only past one page; Prev stops at 1, Next at the last page. */
export function pagerState(meta: PageMeta): PagerState {
  return {
    shown: meta.lastPage > 1,
    prevDisabled: meta.page <= 1,
    nextDisabled: meta.page >= meta.lastPage,
    text: `Page ${meta.page} of ${meta.lastPage}`,
  };
}
