// The Debtors and Creditors pages' rules: the two settings of the one page,
// the cache key, overdue marking, the bodies the forms send and the display
// snapshots of queued changes (the service works the real figures out).

import type { Debt } from '@/core/records/debts/debt';
import type { DebtEntryBody, DebtType, NewDebtBody } from '@/core/records/debts/debts-service';
import { fromKobo, readAmount, toKobo } from '@/core/money/money';
import { listCacheKey, type KeySlot } from '@/offline/cache/cache-keys';

export type { DebtType };

/** Both ledgers queue their changes under one kind; snapshots carry the type. */
export const DEBT_WRITES = 'debtors';
export const OFFLINE_DEBT_PREFIX = 'offline-debt-';
export const DEBTS_PER_PAGE = 20;

export interface LedgerSettings {
  type: DebtType;
  pageTitle: string;
  partyLabel: string;
  addLabel: string;
}

export const LEDGERS: Record<'debtors' | 'creditors', LedgerSettings> = {
  debtors: {
    type: 'RECEIVABLE',
    pageTitle: 'Debtors (Accounts Receivable)',
    partyLabel: 'Customer',
    addLabel: 'Add Debtor',
  },
  creditors: {
    type: 'PAYABLE',
    pageTitle: 'Creditors (Accounts Payable)',
    partyLabel: 'Supplier',
    addLabel: 'Add Creditor',
  },
};

export const DEBT_STATUSES = [
  { value: 'UNPAID', label: 'Unpaid', badge: 'danger' },
  { value: 'PARTIALLY_PAID', label: 'Partially Paid', badge: 'warning' },
  { value: 'PAID', label: 'Paid', badge: 'success' },
] as const;

export function statusBadge(status: unknown): { label: string; badge: string } {
  const known = DEBT_STATUSES.find((s) => s.value === status);
  return known ?? { label: String(status ?? ''), badge: 'info' };
}

export function debtsCacheKey(
  type: DebtType,
  status: KeySlot,
  search: KeySlot,
  page: number,
  limit: number,
): string {
  return listCacheKey('debts', type, status, search, page, limit);
}

export function loadFailedText(settings: LedgerSettings): string {
  return `Failed to load ${settings.pageTitle.toLowerCase()}.`;
}

export function searchPlaceholder(settings: LedgerSettings): string {
  return `Search ${settings.partyLabel.toLowerCase()}s…`;
}

/** Not paid, with a due date that lies before `now`. */
export function isOverdue(debt: Debt, now: Date = new Date()): boolean {
  if (debt.status === 'PAID') return false;
  const due = debt.dueDate;
  if (typeof due !== 'string' || !due) return false;
  const at = new Date(due).getTime();
  return Number.isFinite(at) && at < now.getTime();
}

export interface EntryForm {
  amount: string;
  date: string;
  note: string;
}

export interface NewDebtForm {
  partyName: string;
  amount: string;
  dateIncurred: string;
  dueDate: string;
  note: string;
}

export function newEntryForm(today: string): EntryForm {
  return { amount: '', date: today, note: '' };
}

export function newDebtForm(today: string): NewDebtForm {
  return { partyName: '', amount: '', dateIncurred: today, dueDate: '', note: '' };
}

/** An empty note is not sent at all. */
export function entryBody(form: EntryForm): DebtEntryBody {
  return {
    amount: Number(form.amount),
    date: form.date,
    ...(form.note ? { note: form.note } : {}),
  };
}

export function newDebtBody(type: DebtType, form: NewDebtForm): NewDebtBody {
  return {
    type,
    partyName: form.partyName,
    amount: Number(form.amount),
    dateIncurred: form.dateIncurred,
    dueDate: form.dueDate,
    ...(form.note ? { note: form.note } : {}),
  };
}

const kobo = (v: unknown) => toKobo(readAmount(v));

export function createSnapshot(body: NewDebtBody, now: number): Record<string, unknown> {
  return {
    ...body,
    _id: `${OFFLINE_DEBT_PREFIX}${now}`,
    paidAmount: 0,
    remainingAmount: body.amount,
    status: 'UNPAID',
  };
}

/** How the row reads until the repayment is sent: never below nothing owed. */
export function repaySnapshot(row: Debt, type: DebtType, amount: number): Record<string, unknown> {
  const remaining = Math.max(0, kobo(row.remainingAmount) - kobo(amount));
  return {
    ...row,
    type,
    paidAmount: fromKobo(kobo(row.paidAmount) + kobo(amount)),
    remainingAmount: fromKobo(remaining),
    status: remaining <= 0 ? 'PAID' : 'PARTIALLY_PAID',
  };
}

export function addDebtSnapshot(
  row: Debt,
  type: DebtType,
  amount: number,
): Record<string, unknown> {
  return {
    ...row,
    type,
    amount: fromKobo(kobo(row.amount) + kobo(amount)),
    remainingAmount: fromKobo(kobo(row.remainingAmount) + kobo(amount)),
    status: row.status === 'PAID' ? 'PARTIALLY_PAID' : row.status,
  };
}
