// Cart quantities move in quarters (a quarter carton, half a roll) and never
// drop below one quarter. There is no upper limit: stock may run negative.

const QUARTER = 0.25;

/** To the nearest multiple of 0.25 (half up), never below 0.25. */
function roundToQuarter(quantity: number): number {
  // toPrecision removes the float noise that would push x.5 below the half.
  const quarters = Math.round(Number((quantity * 4).toPrecision(12)));
  return Math.max(QUARTER, quarters / 4);
}

/** The "−" and "+" buttons. */
export function stepQuantity(quantity: number, direction: 1 | -1): number {
  return roundToQuarter(quantity + direction * QUARTER);
}

/** The quantity a typed text settles on when the field is left. */
export function commitQuantityText(text: string): number {
  const n = Number(text);
  if (!Number.isFinite(n) || n <= 0) return QUARTER;
  return roundToQuarter(n);
}

/**
 * The field's text after a keystroke: only digits and one decimal point. An
 * edit that would make a second decimal point is refused (the previous text stays).
 */
export function filterQuantityInput(previous: string, next: string): string {
  const cleaned = next.replace(/[^0-9.]/g, '');
  return cleaned.split('.').length > 2 ? previous : cleaned;
}

/** A whole quantity without decimals, any other with two (1.25, 0.50). */
export function formatQuantity(quantity: number): string {
  return Number.isInteger(quantity) ? String(quantity) : quantity.toFixed(2);
}
