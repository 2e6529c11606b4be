// The cash a customer hands over for a cash sale, and the change due. The
// amount is optional (an exact payment needs none); when given it must cover
// the total, to the kobo.

import { formatNaira } from '@/core/format';
import { presentAmount, toKobo } from '@/core/money/money';

export type Tendered =
  { kind: 'none' } | { kind: 'short'; shortKobo: number } | { kind: 'change'; changeKobo: number };

/** What the typed cash received means against a total of `totalKobo`. */
export function tendered(totalKobo: number, receivedText: string): Tendered {
  const received = presentAmount(receivedText.trim());
  if (received === undefined) return { kind: 'none' };
  const receivedKobo = toKobo(received);
  if (receivedKobo < totalKobo) return { kind: 'short', shortKobo: totalKobo - receivedKobo };
  return { kind: 'change', changeKobo: receivedKobo - totalKobo };
}

export function cashShortText(receivedKobo: number, totalKobo: number): string {
  return `The cash received (${formatNaira(receivedKobo / 100)}) is less than the total (${formatNaira(totalKobo / 100)}).`;
}

/** Round sums of notes customers commonly hand over, in naira. */
const NOTE_STEPS = [500, 1000, 5000, 10000];

/**
 * The amounts a customer is likely to hand over for a total: the total
 * rounded up to each step of notes, smallest first, without repeats.
 */
export function likelyTenders(totalKobo: number): number[] {
  const amounts = NOTE_STEPS.map((step) => Math.ceil(totalKobo / (step * 100)) * step * 100);
  return [...new Set(amounts.filter((kobo) => kobo > 0))].sort((a, b) => a - b);
}

/**
 * The amount Arrow Up (direction 1) or Arrow Down (-1) moves the cash field
 * to from `receivedText`: the next likely amount past it, or the text
 * unchanged at either end.
 */
export function stepTender(totalKobo: number, receivedText: string, direction: 1 | -1): string {
  const amounts = likelyTenders(totalKobo);
  const current = presentAmount(receivedText.trim());
  const currentKobo = current === undefined ? undefined : toKobo(current);
  const next =
    direction === 1
      ? amounts.find((kobo) => currentKobo === undefined || kobo > currentKobo)
      : [...amounts].reverse().find((kobo) => currentKobo !== undefined && kobo < currentKobo);
  return next === undefined ? receivedText : String(next / 100);
}
