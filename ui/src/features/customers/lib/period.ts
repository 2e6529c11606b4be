// The customer detail's period filter: a mode and its inputs, reported as a
// pair of calendar days (or nothing, for all time).

import type { PeriodQuery } from '@/core/records/customers/customers-service';

export type PeriodMode = 'all' | 'date' | 'range' | 'month' | 'monthRange';

export const PERIOD_MODES: readonly { value: PeriodMode; label: string }[] = [
  { value: 'all', label: 'All Time' },
  { value: 'date', label: 'Specific Date' },
  { value: 'range', label: 'Date Range' },
  { value: 'month', label: 'Month' },
  { value: 'monthRange', label: 'Month Range' },
];

/**
 * The inputs as the fields give them: days as YYYY-MM-DD, months as YYYY-MM.
 * `from` is the single input of the one-input modes.
 */
export interface PeriodInputs {
  mode: PeriodMode;
  from: string;
  to: string;
}

export const ALL_TIME: PeriodInputs = { mode: 'all', from: '', to: '' };

const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;
const MONTH = /^(\d{4})-(\d{2})$/;

function validDay(text: string): string | undefined {
  const m = DAY.exec(text.trim());
  if (!m) return undefined;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo)) return undefined;
  return text.trim();
}

function parseMonth(text: string): { year: number; month: number } | undefined {
  const m = MONTH.exec(text.trim());
  if (!m) return undefined;
  const year = Number(m[1]);
  const month = Number(m[2]);
  return month >= 1 && month <= 12 ? { year, month } : undefined;
}

/** The real length of a month, leap years included. */
export function daysInMonth(year: number, month: number): number {
  // Day 0 of the next month is the last day of this one; UTC avoids any clock change.
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

const pad = (n: number, width = 2) => String(n).padStart(width, '0');

function firstDay(m: { year: number; month: number }): string {
  return `${pad(m.year, 4)}-${pad(m.month)}-01`;
}

function lastDay(m: { year: number; month: number }): string {
  return `${pad(m.year, 4)}-${pad(m.month)}-${pad(daysInMonth(m.year, m.month))}`;
}

/** The value the filter reports; incomplete inputs report all time (empty). */
export function periodValue(p: PeriodInputs): PeriodQuery {
  switch (p.mode) {
    case 'date': {
      const day = validDay(p.from);
      return day ? { startDate: day, endDate: day } : {};
    }
    case 'range': {
      const start = validDay(p.from);
      const end = validDay(p.to);
      return start && end ? { startDate: start, endDate: end } : {};
    }
    case 'month': {
      const m = parseMonth(p.from);
      return m ? { startDate: firstDay(m), endDate: lastDay(m) } : {};
    }
    case 'monthRange': {
      const a = parseMonth(p.from);
      const b = parseMonth(p.to);
      return a && b ? { startDate: firstDay(a), endDate: lastDay(b) } : {};
    }
    case 'all':
      return {};
  }
}
