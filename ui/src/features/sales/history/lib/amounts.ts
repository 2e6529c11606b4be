// Sums on the sales screens are taken in whole kobo and turned back into
// naira once, so quarter quantities and kobo prices never leave binary
// fractions behind (0.1 + 0.2 and friends) in a total or a spreadsheet cell.

/** A stored or typed amount as a number; anything that is not a finite number counts as 0. */
export function readAmount(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}

function roundHalfAway(x: number): number {
  // Cut to 15 significant digits first: 1.005 × 100 is 100.49999…, yet the
  // amount written was 100.5 kobo.
  const cut = Number(x.toPrecision(15));
  return Math.sign(cut) * Math.round(Math.abs(cut));
}

export function toKobo(naira: unknown): number {
  return roundHalfAway(readAmount(naira) * 100);
}

export function fromKobo(kobo: number): number {
  return kobo / 100;
}

/** An amount kept to the kobo. */
export function exactNaira(value: unknown): number {
  return fromKobo(toKobo(value));
}

/** A line's price × quantity − discount, in kobo. */
export function lineTotalKobo(price: unknown, quantity: unknown, discount: unknown = 0): number {
  return roundHalfAway(toKobo(price) * readAmount(quantity)) - toKobo(discount);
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
