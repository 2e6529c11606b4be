// What the branch pages show of the service's answers: the form of a branch,
// its status badge, the detail tab that opens it, and the readings of its
// staff, items, sales and metrics.

import { recordId, unwrapList, unwrapResult } from '@/core/api/envelope';
import type { OpenTabOptions } from '@/core/modules/feature-module';
import { readAmount } from '@/core/money/money';
import { readPageMeta, type PageMeta } from '@/core/paging/page-meta';
import { branchId, branchName, type Branch } from '@/core/reference/branch-service';

export const BRANCH_TAB_PREFIX = 'branch_detail:';
export const BRANCH_PAGE_SIZE = 20;
const EMPTY_CELL = '—';

/** The five fields of the branch dialog and the details view, in the order sent. */
export type BranchFormFields = {
  branchName: string;
  location: string;
  address: string;
  email: string;
  phone: string;
};

export const BLANK_BRANCH_FORM: Readonly<BranchFormFields> = {
  branchName: '',
  location: '',
  address: '',
  email: '',
  phone: '',
};

const text = (value: unknown): string =>
  typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';

/** The form filled from a branch, each field empty when the branch lacks it. */
export function branchToForm(branch: Branch | null | undefined): BranchFormFields {
  return {
    branchName: text(branch?.branchName),
    location: text(branch?.location),
    address: text(branch?.address),
    email: text(branch?.email),
    phone: text(branch?.phone),
  };
}

export type BadgeVariant = 'success' | 'warning';

export interface Badge {
  variant: BadgeVariant;
  text: string;
}

/** A branch's badge: warning when suspended, else success; the status, else "active". */
export function branchStatusBadge(status: unknown): Badge {
  const s = text(status);
  return { variant: s === 'suspended' ? 'warning' : 'success', text: s || 'active' };
}

/** A staff member's badge: success only when active; the status, else "active". */
export function staffStatusBadge(status: unknown): Badge {
  const s = text(status);
  return { variant: s === 'active' ? 'success' : 'warning', text: s || 'active' };
}

/** A table cell's text, "—" when empty. */
export function cellText(value: unknown): string {
  return text(value) || EMPTY_CELL;
}

export function deleteBranchMessage(branch: Branch): string {
  return `Delete "${branchName(branch)}"? This cannot be undone.`;
}

/** The detail tab of a branch, or null for a branch without an id. */
export function branchTab(
  branch: Branch,
): (Required<Pick<OpenTabOptions, 'title' | 'params'>> & { id: string }) | null {
  const id = branchId(branch);
  if (!id) return null;
  const name = branchName(branch);
  return {
    id: `${BRANCH_TAB_PREFIX}${id}`,
    title: name,
    params: { branchId: id, branchName: name },
  };
}

/** The branch a detail tab shows: its `branchId` parameter, else the id in the tab's own id. */
export function tabBranchId(tabId: string, params: Record<string, unknown>): string {
  const fromParams = text(params.branchId);
  if (fromParams) return fromParams;
  return tabId.startsWith(BRANCH_TAB_PREFIX) ? tabId.slice(BRANCH_TAB_PREFIX.length) : '';
}

/** The detail page's title: the loaded name, else the tab's parameter, else "Branch". */
export function branchTitle(record: Branch | null, params: Record<string, unknown>): string {
  return text(record?.branchName) || text(params.branchName) || 'Branch';
}

/** The branch record of a `getBranchById` or `updateBranch` answer, or null. */
export function readBranch(body: unknown): Branch | null {
  const record = unwrapResult<unknown>(body);
  return record && typeof record === 'object' && !Array.isArray(record) ? (record as Branch) : null;
}

// ---- staff ----

export interface StaffMember {
  _id?: string;
  id?: string;
  name?: string;
  email?: string;
  role?: string;
  status?: string;
  branchId?: unknown;
  [field: string]: unknown;
}

/**
 * The members the staff view lists: those tied to no branch (they work in
 * all of them) and those whose branch, an id or an embedded branch, is this one.
 */
export function staffOfBranch(body: unknown, branch: string): StaffMember[] {
  return unwrapList<StaffMember>(body).filter((user) => {
    const ref = user?.branchId;
    if (ref === undefined || ref === null || ref === '') return true;
    const id = typeof ref === 'object' ? recordId(ref) : String(ref);
    return id === undefined || id === '' || String(id) === String(branch);
  });
}

/** "SHOP_ATTENDANT" reads "Shop Attendant". */
export function roleLabel(role: unknown): string {
  return text(role)
    .replace(/_/g, ' ')
    .toLowerCase()
    .replace(/(^|\s)(\S)/g, (_m, space: string, first: string) => space + first.toUpperCase());
}

// ---- paged lists (items, sales) ----

export interface PagedRows<T> {
  rows: T[];
  meta: PageMeta;
}

/** A paged answer: `data`, else no rows; `meta`, else page 1 of 1 at the asked size. */
export function readPaged<T>(body: unknown, limit: number): PagedRows<T> {
  const b = body && typeof body === 'object' ? (body as { data?: unknown; meta?: unknown }) : {};
  const rows = Array.isArray(b.data) ? (b.data as T[]) : [];
  const meta =
    b.meta && typeof b.meta === 'object'
      ? readPageMeta(b.meta as Partial<PageMeta>)
      : { total: 0, page: 1, lastPage: 1, limit };
  return { rows, meta };
}

// ---- sales ----

export interface BranchSale {
  _id?: string;
  createdAt?: string;
  invoiceNo?: string;
  customerName?: string;
  paymentMethod?: string;
  totalAmount?: number | string;
  [field: string]: unknown;
}

/**
 * The receipt number: `invoiceNo`, else the last 8 characters of the id in
 * upper case; the recent sales panel shows "—" instead of the id.
 */
export function receiptNumber(sale: BranchSale, missing: 'id' | 'dash'): string {
  const invoice = text(sale.invoiceNo);
  if (invoice) return invoice;
  if (missing === 'dash') return EMPTY_CELL;
  const id = recordId(sale) ?? '';
  return id ? id.slice(-8).toUpperCase() : EMPTY_CELL;
}

export function customerText(sale: BranchSale): string {
  return text(sale.customerName) || 'Walk-in';
}

/** The first letter capitalised, the rest as sent ("cash" reads "Cash"). */
export function capitalised(value: unknown): string {
  const s = text(value);
  return s.charAt(0).toUpperCase() + s.slice(1);
}

// ---- metrics ----

export interface BranchMetrics {
  summary: { totalRevenue: number; totalProfit: number; totalSales: number; staffCount: number };
  weeklySales: { day: string; count: number; revenue: number }[];
  topItems: { name: string; totalQty: number; totalRevenue: number }[];
  recentSales: BranchSale[];
}

const list = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value)
    ? value.map((v) => (v && typeof v === 'object' ? (v as Record<string, unknown>) : {}))
    : [];

/**
 * The metrics of a `getBranchMetrics` answer (`data`, else the body), with
 * missing parts empty and missing numbers 0; null when there are none.
 */
export function readMetrics(body: unknown): BranchMetrics | null {
  const m = unwrapResult<unknown>(body);
  if (!m || typeof m !== 'object' || Array.isArray(m)) return null;
  const raw = m as Record<string, unknown>;
  const summary =
    raw.summary && typeof raw.summary === 'object' ? (raw.summary as Record<string, unknown>) : {};
  return {
    summary: {
      totalRevenue: readAmount(summary.totalRevenue),
      totalProfit: readAmount(summary.totalProfit),
      totalSales: readAmount(summary.totalSales),
      staffCount: readAmount(summary.staffCount),
    },
    weeklySales: list(raw.weeklySales).map((d) => ({
      day: text(d._id),
      count: readAmount(d.count),
      revenue: readAmount(d.revenue),
    })),
    topItems: list(raw.topItems).map((t) => ({
      name: text(t._id),
      totalQty: readAmount(t.totalQty),
      totalRevenue: readAmount(t.totalRevenue),
    })),
    recentSales: list(raw.recentSales) as BranchSale[],
  };
}
