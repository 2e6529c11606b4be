// The Expenses page's rules: the list query and cache key, the form and the
// body it sends, and the running totals.

import { fromKobo, toKobo } from '@/core/money/money';
import { listCacheKey, type KeySlot } from '@/offline/cache/cache-keys';

/** The offline write kind of the page's changes. */
export const EXPENSE_WRITES = 'expenses';
export const OFFLINE_EXPENSE_PREFIX = 'offline-expense-';
export const EXPENSES_PER_PAGE = 20;

export const EXPENSE_CATEGORIES = [
  'utility',
  'operations',
  'maintenance',
  'welfare',
  'salaries',
  'marketing',
  'equipment',
  'other',
] as const;

export interface Expense {
  _id?: string;
  id?: string;
  title?: string;
  description?: string;
  category?: string;
  amount?: number;
  date?: string;
  branchId?: string | { _id?: string; branchName?: string } | null;
  createdBy?: string | { name?: string } | null;
  _pendingSync?: boolean;
  [member: string]: unknown;
}

export interface ExpenseForm {
  title: string;
  amount: string;
  category: string;
  description: string;
  date: string;
  branchId: string;
}

/** What create and update send: all six members, the amount as a number. */
export interface ExpenseBody {
  title: string;
  amount: number;
  category: string;
  description: string;
  date: string;
  branchId: string;
}

export function expensesCacheKey(
  category: KeySlot,
  search: KeySlot,
  page: number,
  limit: number,
): string {
  return listCacheKey('expenses', category, search, page, limit);
}

/** Empty search and category are left out. */
export function expenseListQuery(
  page: number,
  limit: number,
  search: string,
  category: string,
): Record<string, string | number> {
  return {
    page,
    limit,
    ...(search ? { search } : {}),
    ...(category ? { category } : {}),
  };
}

/** A new expense: dated `today` (the business's day when the dialog opens). */
export function newExpenseForm(branchId: string | null, today: string): ExpenseForm {
  return {
    title: '',
    amount: '',
    category: 'operations',
    description: '',
    date: today,
    branchId: branchId ?? '',
  };
}

export function expenseFormOf(row: Expense, today: string): ExpenseForm {
  const branch = row.branchId;
  return {
    title: row.title ?? '',
    amount: row.amount === undefined || row.amount === null ? '' : String(row.amount),
    category: row.category || 'operations',
    description: row.description ?? '',
    date: (row.date || today).slice(0, 10),
    branchId:
      branch && typeof branch === 'object'
        ? (branch._id ?? '')
        : typeof branch === 'string'
          ? branch
          : '',
  };
}

export function buildExpenseBody(form: ExpenseForm): ExpenseBody {
  return {
    title: form.title,
    amount: Number(form.amount),
    category: form.category,
    description: form.description,
    date: form.date,
    branchId: form.branchId,
  };
}

export interface ExpenseTotals {
  total: number;
  utilities: number;
  operations: number;
}

/** The three boxes over the rows shown (queued rows included), summed in kobo. */
export function expenseTotals(rows: readonly Expense[]): ExpenseTotals {
  let total = 0;
  let utilities = 0;
  let operations = 0;
  for (const row of rows) {
    const kobo = toKobo(row.amount);
    const category = String(row.category ?? '').toLowerCase();
    total += kobo;
    if (category.includes('utility') || category.includes('utilities')) utilities += kobo;
    if (row.category === 'operations') operations += kobo;
  }
  return {
    total: fromKobo(total),
    utilities: fromKobo(utilities),
    operations: fromKobo(operations),
  };
}

export function createdByLabel(row: Expense): string {
  const by = row.createdBy;
  return by && typeof by === 'object' && by.name ? by.name : 'System';
}
