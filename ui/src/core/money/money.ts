// Money in the interface, by the service's rules: the wire carries naira and
// quantities as plain numbers, but every sum is taken in whole kobo and turned
// back into naira once, and a price times a quantity (quarters of a unit) is
// rounded once, half away from zero, to the kobo. So 0.1 + 0.2 and friends
// never leave binary fractions in a total, a receipt or a spreadsheet cell.
// Display (₦ and grouping) is formatNaira in core/format.

/** A stored or typed amount as a number; anything that is not a finite number counts as 0. */
export function readAmount(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}

/** A value that is a number (or numeric text), else undefined, for "x, else y" readings. */
export function presentAmount(value: unknown): number | undefined {
  if (value === null || value === undefined || value === '') return undefined;
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : undefined;
}

/** The first of the values that is a non-zero amount, else 0 ("x, else y" of stored totals). */
export function firstNonZero(...values: unknown[]): number {
  for (const v of values) {
    const n = readAmount(v);
    if (n !== 0) return n;
  }
  return 0;
}

/**
 * To the nearest whole number, half away from zero. The value is first cut
 * to 15 significant digits: 1.005 × 100 is 100.49999… in binary, yet the
 * amount written was 100.5 kobo.
 */
function roundHalfAway(x: number): number {
  const cut = Number(x.toPrecision(15));
  return Math.sign(cut) * Math.round(Math.abs(cut)) || 0;
}

/** Naira to whole kobo, half away from zero. */
export function toKobo(naira: unknown): number {
  return roundHalfAway(readAmount(naira) * 100);
}

export function fromKobo(kobo: number): number {
  return kobo / 100;
}

/** An amount kept to the kobo, for sending and for sums. */
export function roundNaira(naira: unknown): number {
  return fromKobo(toKobo(naira));
}

/** Price × quantity in kobo; quantities are quarters, so the product is rounded once. */
export function lineKobo(price: unknown, quantity: unknown): number {
  return roundHalfAway(toKobo(price) * readAmount(quantity));
}

/** A line's price × quantity − discount, in kobo. */
export function lineTotalKobo(price: unknown, quantity: unknown, discount: unknown = 0): number {
  return lineKobo(price, quantity) - toKobo(discount);
}
