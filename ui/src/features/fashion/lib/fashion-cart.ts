// The fashion checkout's cart: one line per stock item, sold by the item's own
// unit in quarter steps and never beyond the stock seen when the line was made.
import { recordId } from '@/core/api/envelope';
import { fromKobo, lineTotalKobo, presentAmount, readAmount, toKobo } from '@/core/money/money';
import type { FashionItem } from './fashion-types';

const QUARTER = 0.25;

export interface FashionCartLine {
  inventoryId: string;
  name: string;
  category: string;
  unit: string;
  buyingPrice: number;
  /** The item's price, unless the cashier typed another. */
  sellingPrice: number;
  quantity: number;
  /** Naira off the whole line. */
  discount: number;
  /** The item's stock when the line was made. */
  maxQty: number;
}

/** Whether an item can go into the cart at all: only with stock on hand. */
export function isPickable(item: FashionItem): boolean {
  return readAmount(item.quantity) > 0;
}

/**
 * The cart after an item's card was picked: its line grows by one (up to the
 * item's stock), or a new line of 1 is appended.
 */
export function pickItem(lines: readonly FashionCartLine[], item: FashionItem): FashionCartLine[] {
  const id = recordId(item);
  if (!id || !isPickable(item)) return [...lines];
  const stock = readAmount(item.quantity);
  if (lines.some((l) => l.inventoryId === id)) {
    return lines.map((l) =>
      l.inventoryId === id ? { ...l, quantity: Math.min(stock, l.quantity + 1) } : l,
    );
  }
  return [
    ...lines,
    {
      inventoryId: id,
      name: item.name,
      category: item.category,
      unit: item.unit,
      buyingPrice: readAmount(item.buyingPrice),
      sellingPrice: readAmount(item.sellingPrice),
      quantity: 1,
      discount: 0,
      maxQty: stock,
    },
  ];
}

/** The "-" (-1) and "+" (+1) buttons: a quarter down or up, held in [0.25, maxQty]. */
export function stepLine(line: FashionCartLine, direction: 1 | -1): FashionCartLine {
  const next = line.quantity + direction * QUARTER;
  return { ...line, quantity: Math.min(line.maxQty, Math.max(QUARTER, next)) };
}

/** A typed price or discount: the number typed, 0 when it is not one. */
export function typedAmount(text: string): number {
  return presentAmount(text) ?? 0;
}

/** The line's selling price × quantity − discount, in kobo (may fall below 0). */
export function lineAmountKobo(line: FashionCartLine): number {
  return lineTotalKobo(line.sellingPrice, line.quantity, line.discount);
}

export function lineAmount(line: FashionCartLine): number {
  return fromKobo(lineAmountKobo(line));
}

/** The sum of the line amounts, never below 0. */
export function cartTotal(lines: readonly FashionCartLine[]): number {
  const kobo = lines.reduce((sum, l) => sum + lineAmountKobo(l), 0);
  return fromKobo(Math.max(0, kobo));
}

/** What a part payment leaves owing: total − amount received, never below 0. */
export function balanceDue(total: number, receivedText: string): number {
  return fromKobo(Math.max(0, toKobo(total) - toKobo(typedAmount(receivedText))));
}
