import { itemId, type InventoryItem } from '@/core/records/inventory/inventory-item';
import type { PackageType } from '@/core/records/sales/sale';
import { fromKobo, lineKobo, readAmount, toKobo } from '@/core/money/money';
import type { SellableOption } from './sellable-options';

/** One cart line: an item in one package type. Drafts store these fields as they are. */
export interface CartLine {
  /** `<item _id>-<packageType>`: one line per item and package type. */
  key: string;
  itemId: string;
  name: string;
  packageType: PackageType;
  sellingPrice: number;
  quantity: number;
  /** Naira off the whole line, at least 0. */
  discount: number;
  /** The option's stock when the line was added; shown, never enforced. */
  availableQty: number;
}

export function lineKey(id: string, packageType: string): string {
  return `${id}-${packageType}`;
}

/**
 * Adds one unit of an option: a line already in the cart grows by 1 (a step of
 * whole units, so 0.25 stays 1.25), otherwise a new line is appended.
 */
export function addToCart(
  cart: readonly CartLine[],
  item: InventoryItem,
  option: SellableOption,
): CartLine[] {
  const id = itemId(item) ?? '';
  const key = lineKey(id, option.packageType);
  if (cart.some((line) => line.key === key)) {
    return cart.map((line) => (line.key === key ? { ...line, quantity: line.quantity + 1 } : line));
  }
  return [
    ...cart,
    {
      key,
      itemId: id,
      name: item.name ?? '',
      packageType: option.packageType,
      sellingPrice: option.price,
      quantity: 1,
      discount: 0,
      availableQty: option.availableQty,
    },
  ];
}

/** A typed line discount: a number, at least 0; anything else counts as 0. */
export function readLineDiscount(text: unknown): number {
  return Math.max(0, readAmount(text));
}

export interface CartTotals {
  subtotal: number;
  /** Line discounts plus the order-wide discount. */
  totalDiscount: number;
  /** Never below 0, however large the discounts. */
  totalToPay: number;
  subtotalKobo: number;
  totalDiscountKobo: number;
  totalToPayKobo: number;
}

/**
 * The cart's figures. `globalDiscount` is the order-wide discount field's text;
 * a negative number there would raise the price, so it counts as 0.
 */
export function cartTotals(cart: readonly CartLine[], globalDiscount: unknown): CartTotals {
  let subtotalKobo = 0;
  let lineDiscountKobo = 0;
  for (const line of cart) {
    subtotalKobo += lineKobo(line.sellingPrice, line.quantity);
    lineDiscountKobo += toKobo(Math.max(0, readAmount(line.discount)));
  }
  const totalDiscountKobo = lineDiscountKobo + toKobo(readGlobalDiscount(globalDiscount));
  const totalToPayKobo = Math.max(0, subtotalKobo - totalDiscountKobo);
  return {
    subtotal: fromKobo(subtotalKobo),
    totalDiscount: fromKobo(totalDiscountKobo),
    totalToPay: fromKobo(totalToPayKobo),
    subtotalKobo,
    totalDiscountKobo,
    totalToPayKobo,
  };
}

/** The order-wide discount field read as a number of naira, at least 0. */
export function readGlobalDiscount(text: unknown): number {
  return Math.max(0, readAmount(text));
}

/** Sum of price × quantity − line discount (no order-wide discount), as a draft shows it. */
export function linesAmount(cart: readonly CartLine[]): number {
  let kobo = 0;
  for (const line of cart) {
    kobo += lineKobo(line.sellingPrice, line.quantity) - toKobo(readAmount(line.discount));
  }
  return fromKobo(kobo);
}
