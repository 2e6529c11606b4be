// Display conventions shared by every page: naira amounts grouped the
// English way, and dates in the web view's default locale.

import { readAmount } from './money/money';

/** Shown for a field that has no value. */
const EMPTY_VALUE = '—';

/**
 * A number with thousands grouped by commas and at most three decimals
 * ("1,500,000", "2,500.5"). Written out here rather than left to
 * toLocaleString: the desktop's web view often runs with the POSIX locale,
 * whose numbers have no grouping at all.
 */
export function formatNumber(value: unknown): string {
  const n = readAmount(value);
  const [whole = '0', decimals = ''] = Math.abs(n).toFixed(3).split('.');
  const grouped = whole.replace(/\B(?=(\d{3})+$)/g, ',');
  const fraction = decimals.replace(/0+$/, '');
  const text = fraction ? `${grouped}.${fraction}` : grouped;
  return n < 0 && text !== '0' ? `-${text}` : text;
}

/**
 * "₦" followed by the amount as formatNumber writes it; absent or empty
 * amounts count as 0, and a negative amount reads "-₦…".
 */
export function formatNaira(value: unknown): string {
  const text = formatNumber(value);
  return text.startsWith('-') ? `-₦${text.slice(1)}` : `₦${text}`;
}

function toDate(value: unknown): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const d = value instanceof Date ? value : new Date(value as string | number);
  return Number.isNaN(d.getTime()) ? null : d;
}

/** A date alone in the default locale format, or "—" when there is none. */
export function formatDate(value: unknown): string {
  const d = toDate(value);
  return d ? d.toLocaleDateString() : EMPTY_VALUE;
}

/** A date with its time in the default locale format, or "—". */
export function formatDateTime(value: unknown): string {
  const d = toDate(value);
  return d ? d.toLocaleString() : EMPTY_VALUE;
}

/** A clock time alone, two-digit hours and minutes, or "—". */
export function formatClock(value: unknown): string {
  const d = toDate(value);
  return d ? d.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' }) : EMPTY_VALUE;
}
