// The customer record of the business's customer directory. The checkout's
// picker, the customers screens and the sales screens all read it, so it lives
// here rather than in one feature.

import { recordId } from '../../api/envelope';

export type CustomerStatus = 'ACTIVE' | 'INACTIVE' | 'ARCHIVED';

export interface Customer {
  _id?: string;
  id?: string;
  name?: string;
  phone?: string;
  email?: string;
  address?: string;
  city?: string;
  state?: string;
  notes?: string;
  status?: CustomerStatus | string;
  [field: string]: unknown;
}

/** The body sent to create or update a customer: every member a string, empty when not filled. */
export interface CustomerForm {
  name: string;
  phone: string;
  email: string;
  address: string;
  city: string;
  state: string;
  notes: string;
}

export const BLANK_CUSTOMER_FORM: Readonly<CustomerForm> = Object.freeze({
  name: '',
  phone: '',
  email: '',
  address: '',
  city: '',
  state: '',
  notes: '',
});

/** The form filled from a record; absent members become empty text. */
export function customerToForm(customer: Customer | null | undefined): CustomerForm {
  const text = (v: unknown) => (typeof v === 'string' ? v : v == null ? '' : String(v));
  return {
    name: text(customer?.name),
    phone: text(customer?.phone),
    email: text(customer?.email),
    address: text(customer?.address),
    city: text(customer?.city),
    state: text(customer?.state),
    notes: text(customer?.notes),
  };
}

export function customerId(customer: Customer | null | undefined): string | undefined {
  return recordId(customer);
}

/** List label and badge class of each status; any other status shows as stored with `badge-info`. */
export const CUSTOMER_STATUSES: Readonly<Record<CustomerStatus, { label: string; badge: string }>> =
  {
    ACTIVE: { label: 'Active', badge: 'badge-success' },
    INACTIVE: { label: 'Inactive', badge: 'badge-warning' },
    ARCHIVED: { label: 'Archived', badge: 'badge-info' },
  };

export function customerStatusLabel(status: unknown): { label: string; badge: string } {
  const known = CUSTOMER_STATUSES[status as CustomerStatus];
  if (known) return known;
  return { label: status == null ? '' : String(status), badge: 'badge-info' };
}
