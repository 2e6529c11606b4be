// Money on the checkout is naira on screen and on the wire, but every sum is
// taken in whole kobo so that quarter quantities and kobo prices never leave
// binary fractions behind (0.1 + 0.2 and friends).

/** A typed or stored amount as a number; anything that is not a finite number counts as 0. */
export function readAmount(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) ? n : 0;
}

/**
 * Naira to whole kobo, half away from zero. The product is first cut to 15
 * significant digits, so 1.005 (stored as 1.00499…) counts as the 100.5 kobo
 * the user typed.
 */
export function toKobo(naira: unknown): number {
  const scaled = Number((readAmount(naira) * 100).toPrecision(15));
  return Math.sign(scaled) * Math.round(Math.abs(scaled));
}

export function fromKobo(kobo: number): number {
  return kobo / 100;
}

/** Price × quantity in kobo; quantities are quarters, so the product is rounded once. */
export function lineKobo(price: unknown, quantity: unknown): number {
  const scaled = Number((toKobo(price) * readAmount(quantity)).toPrecision(15));
  return Math.sign(scaled) * Math.round(Math.abs(scaled));
}

/** An amount kept to the kobo, for sending. */
export function roundNaira(naira: unknown): number {
  return fromKobo(toKobo(naira));
}
