// The sales history's filters and the list query they make.

import type { SalesQuery } from '../api/sales-service';

export type DateMode = 'none' | 'date' | 'range' | 'month';

export const DATE_MODES: readonly { value: DateMode; label: string }[] = [
  { value: 'none', label: 'Any date' },
  { value: 'date', label: 'Single day' },
  { value: 'range', label: 'Date range' },
  { value: 'month', label: 'Month' },
];

/**
 * Everything the user can narrow the list by. The date values of every mode
 * are kept while another mode is chosen, so switching back restores them.
 */
export interface SalesFilters {
  search: string;
  branchId: string;
  category: string;
  dateMode: DateMode;
  /** YYYY-MM-DD, as the date field gives it. */
  day: string;
  startDate: string;
  endDate: string;
  /** "1" to "12", or empty. */
  month: string;
  /** The text typed. */
  year: string;
}

export const DEFAULT_SALES_FILTERS: Readonly<SalesFilters> = Object.freeze({
  search: '',
  branchId: '',
  category: '',
  dateMode: 'none',
  day: '',
  startDate: '',
  endDate: '',
  month: '',
  year: '',
});

/**
 * The sales list query: `page`, `limit`, `search`, `branchId`, `category`, then
 * the members of the date mode — each only when set. A range needs both ends
 * and a month needs both month and year; half of either sends nothing.
 */
export function salesQuery(f: SalesFilters, page: number, limit: number): SalesQuery {
  const q: SalesQuery = { page, limit };
  if (f.search) q.search = f.search;
  if (f.branchId) q.branchId = f.branchId;
  if (f.category) q.category = f.category;
  switch (f.dateMode) {
    case 'date':
      if (f.day) q.date = f.day;
      break;
    case 'range':
      if (f.startDate && f.endDate) {
        q.startDate = f.startDate;
        q.endDate = f.endDate;
      }
      break;
    case 'month': {
      const month = Number(f.month);
      const year = f.year.trim();
      if (Number.isInteger(month) && month >= 1 && month <= 12 && year) {
        q.month = month;
        q.year = year;
      }
      break;
    }
    case 'none':
      break;
  }
  return q;
}

/** "Clear filters" is offered while a branch, a category or a date mode is set. */
export function hasClearableFilters(f: SalesFilters): boolean {
  return f.branchId !== '' || f.category !== '' || f.dateMode !== 'none';
}

/** Clears branch, category and date mode; the search text and the date values stay. */
export function clearFilters(f: SalesFilters): SalesFilters {
  return { ...f, branchId: '', category: '', dateMode: 'none' };
}
