// The two registers, invoices and estimates: one page drawn from a table of
// what differs between them, over the document store's two collections.

export type DocumentKind = 'invoice' | 'estimate';

export interface IssuedDocument {
  id: string;
  client?: unknown;
  amount?: unknown;
  date?: unknown;
  /** Invoices. */
  due?: unknown;
  /** Estimates: free text ("30 days"). */
  validity?: unknown;
  status?: unknown;
  createdAt?: string;
  [member: string]: unknown;
}

export interface DocumentForm {
  client: string;
  amount: number;
  date: string;
  /** The fourth field: the due date of an invoice, the validity of an estimate. */
  fourth: string;
  status: string;
}

export interface KindTexts {
  collection: 'invoices' | 'estimates';
  title: string;
  searchPlaceholder: string;
  createButton: string;
  emptyText: string;
  numberColumn: string;
  fourthColumn: string;
  /** The member the fourth field is stored under. */
  fourthMember: 'due' | 'validity';
  formHeading: string;
  saveButton: string;
  statuses: readonly string[];
  prefix: string;
  /** The word the PDF and its file are titled with. */
  pdfTitle: string;
  defaults: Readonly<DocumentForm>;
}

export const KINDS: Record<DocumentKind, KindTexts> = {
  invoice: {
    collection: 'invoices',
    title: 'Invoices',
    searchPlaceholder: 'Search invoices…',
    createButton: '+ Create Invoice',
    emptyText: 'No invoices found. Create one!',
    numberColumn: 'Invoice #',
    fourthColumn: 'Due Date',
    fourthMember: 'due',
    formHeading: 'Create Invoice',
    saveButton: 'Save Invoice',
    statuses: ['Pending', 'Paid', 'Overdue'],
    prefix: 'INV-',
    pdfTitle: 'Invoice',
    defaults: { client: '', amount: 0, date: '', fourth: '', status: 'Pending' },
  },
  estimate: {
    collection: 'estimates',
    title: 'Estimates',
    searchPlaceholder: 'Search estimates…',
    createButton: '+ New Estimate',
    emptyText: 'No estimates found. Create one!',
    numberColumn: 'Estimate #',
    fourthColumn: 'Validity',
    fourthMember: 'validity',
    formHeading: 'Create Estimate',
    saveButton: 'Save Estimate',
    statuses: ['Pending', 'Approved', 'Rejected'],
    prefix: 'EST-',
    pdfTitle: 'Estimate',
    defaults: { client: '', amount: 0, date: '', fourth: '30 days', status: 'Pending' },
  },
};

const BADGES: Record<string, string> = {
  Paid: 'badge-success',
  Approved: 'badge-success',
  Pending: 'badge-warning',
  Overdue: 'badge-danger',
  Rejected: 'badge-danger',
};

/** The badge class of a status; any status not known reads as info. */
export function statusBadgeClass(status: unknown): string {
  return `badge ${(typeof status === 'string' && BADGES[status]) || 'badge-info'}`;
}

/**
 * The amount field's text as the form keeps it: a number, so an emptied
 * field holds (and shows) 0; text that is no number also counts 0.
 */
export function amountFromInput(text: string): number {
  const n = Number(text);
  return Number.isFinite(n) ? n : 0;
}

/**
 * A fresh number: the prefix and a whole number from 0 to 9999. Numbers
 * already in the register are drawn again, since a deletion removes every
 * document carrying the number; once all 10,000 are taken the register grows
 * past 9999 rather than repeat one.
 */
export function newDocumentNumber(
  kind: DocumentKind,
  existing: readonly { id?: unknown }[],
  random: () => number = Math.random,
): string {
  const { prefix } = KINDS[kind];
  const taken = new Set(existing.map((d) => d.id));
  for (let attempt = 0; attempt < 100; attempt++) {
    const id = `${prefix}${Math.floor(random() * 10000)}`;
    if (!taken.has(id)) return id;
  }
  for (let n = 0; ; n++) {
    const id = `${prefix}${n}`;
    if (!taken.has(id)) return id;
  }
}

/** The record the store keeps for a submitted form (the store adds `createdAt`). */
export function documentFromForm(
  kind: DocumentKind,
  id: string,
  form: DocumentForm,
): IssuedDocument {
  const { fourthMember } = KINDS[kind];
  return {
    id,
    client: form.client,
    amount: form.amount,
    date: form.date,
    [fourthMember]: form.fourth,
    status: form.status,
  };
}

/**
 * The rows the search keeps, in register order: the text found, any case, in
 * the number, the client or the status. Blank search keeps every row.
 */
export function filterDocuments<T extends IssuedDocument>(rows: readonly T[], search: string): T[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return [...rows];
  return rows.filter((d) =>
    [d.id, d.client, d.status].some(
      (v) => typeof v === 'string' && v.toLowerCase().includes(needle),
    ),
  );
}
