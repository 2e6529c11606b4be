// How an audit entry reads on the Audit Logs page, and what an answer of the
// audit service reads as.

import { readPageMeta, type PageMeta } from '@/core/paging/page-meta';

export const AUDIT_PAGE_SIZE = 20;
const EMPTY_CELL = '—';

export interface AuditEntry {
  _id?: string;
  /** The acting user; missing when the system acted. */
  userId?: { name?: string; email?: string } | null;
  action?: string;
  module?: string;
  branch?: { branchName?: string } | null;
  ipAddress?: string | null;
  createdAt?: string;
  [field: string]: unknown;
}

export interface AuditPage {
  rows: AuditEntry[];
  meta: PageMeta;
}

/** The rows (`data`, else none) and the meta (`meta`, else page 1 of 1 at the asked size). */
export function readAuditAnswer(body: unknown, limit: number): AuditPage {
  const b = body && typeof body === 'object' ? (body as { data?: unknown; meta?: unknown }) : {};
  return {
    rows: Array.isArray(b.data) ? (b.data as AuditEntry[]) : [],
    meta:
      b.meta && typeof b.meta === 'object'
        ? readPageMeta(b.meta as Partial<PageMeta>)
        : { total: 0, page: 1, lastPage: 1, limit },
  };
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** Who acted: the user's name (else "System") and e-mail (else nothing). */
export function actorOf(entry: AuditEntry): { name: string; email: string } {
  const user = entry.userId && typeof entry.userId === 'object' ? entry.userId : null;
  return { name: text(user?.name) || 'System', email: text(user?.email) };
}

/** The module with its first letter capitalised. */
export function moduleText(entry: AuditEntry): string {
  const m = text(entry.module);
  return m.charAt(0).toUpperCase() + m.slice(1);
}

/** The branch's name; "—" when there is none or it is "N/A". */
export function branchText(entry: AuditEntry): string {
  const name =
    entry.branch && typeof entry.branch === 'object' ? text(entry.branch.branchName) : '';
  return name && name !== 'N/A' ? name : EMPTY_CELL;
}

export function ipText(entry: AuditEntry): string {
  return text(entry.ipAddress) || EMPTY_CELL;
}
