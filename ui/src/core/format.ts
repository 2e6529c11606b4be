// Display conventions shared by every page: naira amounts and dates in the
// web view's default locale.

/** Shown for a field that has no value. */
export const EMPTY_VALUE = '—';

function toAmount(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}

/**
 * "₦" followed by the amount in the default locale's grouping; absent or empty
 * amounts count as 0, and a negative amount reads "-₦…".
 */
export function formatNaira(value: unknown): string {
  const n = toAmount(value);
  const text = Math.abs(n).toLocaleString();
  return n < 0 ? `-₦${text}` : `₦${text}`;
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

/** Today's UTC calendar date as YYYY-MM-DD, the form filters send. */
export function todayIso(now: Date = new Date()): string {
  return now.toISOString().slice(0, 10);
}
