// What the customers list and the customer detail show, and which actions
// each customer offers.

import { errorMessage, errorStatus } from '@/core/api/api-errors';
import {
  CUSTOMER_STATUSES,
  customerId,
  customerStatusLabel,
  type Customer,
  type CustomerStatus,
} from '@/core/records/customers/customer';
import type { CustomerListQuery } from '@/core/records/customers/customers-service';
import { saleId, type Sale } from '@/core/records/sales/sale';

export const CUSTOMER_TAB_PREFIX = 'customer_detail:';

export const STATUS_FILTERS: readonly { value: string; label: string }[] = [
  { value: '', label: 'All Statuses' },
  { value: 'ACTIVE', label: 'Active' },
  { value: 'INACTIVE', label: 'Inactive' },
  { value: 'ARCHIVED', label: 'Archived' },
];

export const DELETE_HAS_SALES_TEXT =
  'This customer has sales history and cannot be deleted — archive them instead.';
export const DELETE_FAILED_TEXT = 'Failed to delete customer.';

/** The list request: only the filters that are set. */
export function customerListQuery(
  page: number,
  limit: number,
  search: string,
  status: string,
): CustomerListQuery {
  const q: CustomerListQuery = { page, limit };
  if (search) q.search = search;
  if (status) q.status = status;
  return q;
}

function joinPresent(parts: readonly unknown[]): string {
  return parts.filter((p): p is string => typeof p === 'string' && p.trim() !== '').join(', ');
}

/** "City, State" from those present, else "—". */
export function locationText(c: Customer): string {
  return joinPresent([c.city, c.state]) || '—';
}

export type CustomerAction = 'view' | 'edit' | 'archive' | 'delete';

/** The row's buttons: everyone may view; changes need `manage_customers`; archived rows cannot be archived again. */
export function customerActions(c: Customer, canManage: boolean): CustomerAction[] {
  if (!canManage) return ['view'];
  return c.status === 'ARCHIVED'
    ? ['view', 'edit', 'delete']
    : ['view', 'edit', 'archive', 'delete'];
}

/** The refusal to delete: a customer with sales (409) gets its own sentence. */
export function deleteFailureText(err: unknown): string {
  if (errorStatus(err) === 409) return DELETE_HAS_SALES_TEXT;
  return errorMessage(err, DELETE_FAILED_TEXT);
}

export function deleteConfirmMessage(c: Customer): string {
  return `Delete "${c.name ?? ''}"? Customers with sales history cannot be deleted — archive them instead.`;
}

/** The customer detail tab, titled with the name. */
export function customerTab(
  c: Customer,
): { id: string; title: string; params: { customerId: string; customerName: string } } | null {
  const id = customerId(c);
  if (!id) return null;
  const name = c.name ?? '';
  return {
    id: `${CUSTOMER_TAB_PREFIX}${id}`,
    title: name || id,
    params: { customerId: id, customerName: name },
  };
}

export function customerIdOfTab(
  tabId: string,
  params: Record<string, unknown> | undefined,
): string {
  const fromParams = params?.customerId;
  if (typeof fromParams === 'string' && fromParams) return fromParams;
  return tabId.startsWith(CUSTOMER_TAB_PREFIX) ? tabId.slice(CUSTOMER_TAB_PREFIX.length) : '';
}

/** The detail's badge: the raw status (ACTIVE when empty) in the status table's colour. */
export function detailStatusBadge(status: unknown): { text: string; className: string } {
  const text = status == null || status === '' ? 'ACTIVE' : String(status);
  const known = CUSTOMER_STATUSES[text as CustomerStatus];
  return { text, className: `badge ${known ? known.badge : 'badge-info'}` };
}

export function listStatusBadge(status: unknown): { text: string; className: string } {
  const { label, badge } = customerStatusLabel(status);
  return { text: label, className: `badge ${badge}` };
}

export interface ContactPart {
  kind: 'phone' | 'email' | 'place';
  text: string;
}

/** The detail's contact line: each only when present; the screen draws each kind's icon. */
export function contactParts(c: Customer): ContactPart[] {
  const place = joinPresent([c.address, c.city, c.state]);
  const parts: ContactPart[] = [
    { kind: 'phone', text: c.phone ?? '' },
    { kind: 'email', text: c.email ?? '' },
    { kind: 'place', text: place },
  ];
  return parts.filter((p) => p.text !== '');
}

function lineName(line: NonNullable<Sale['items']>[number] | undefined): string {
  if (!line) return 'Item';
  const item = line.itemId;
  if (item && typeof item === 'object' && item.name) return item.name;
  return line.name || 'Item';
}

/** "Rice +2 more", with every item's name for the tooltip. */
export function saleItemsCell(sale: Sale): { text: string; title: string } {
  const lines = Array.isArray(sale.items) ? sale.items : [];
  if (lines.length === 0) return { text: '—', title: '' };
  const more = lines.length > 1 ? ` +${lines.length - 1} more` : '';
  return { text: `${lineName(lines[0])}${more}`, title: lines.map(lineName).join(', ') };
}

export function receiptNumber(sale: Sale): string {
  return sale.invoiceNo || (saleId(sale) ?? '').slice(-8).toUpperCase();
}

/** The raw method with each word capitalised ("cash" → "Cash"). */
export function capitalisedWords(value: unknown): string {
  if (value == null) return '';
  return String(value).replace(
    /(^|\s)(\S)/g,
    (_, space: string, c: string) => space + c.toUpperCase(),
  );
}
