/** What a number field of a form holds: the number, or the text as typed. */
export type FormNumber = number | string;

/** A typed value as a number; empty or unreadable text counts as 0. */
export function readNumber(value: unknown): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value !== 'string' || value.trim() === '') return 0;
  const n = Number(value);
  return Number.isFinite(n) ? n : 0;
}

/** Pieces in one package: 0, empty or unreadable counts as 1. */
export function readPerPackage(value: unknown): number {
  const n = readNumber(value);
  return n === 0 ? 1 : n;
}

/**
 * To the nearest hundredth, halves up. The product is rounded to 12 significant
 * digits first so that binary noise (1.005 × 100 = 100.49999…) does not turn a
 * half down.
 */
export function roundToHundredth(value: number): number {
  const scaled = Number((value * 100).toPrecision(12));
  return Math.floor(scaled + 0.5) / 100;
}
