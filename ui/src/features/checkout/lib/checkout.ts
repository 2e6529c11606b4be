// The rules between pressing "CHECKOUT & PRINT" and handing the sale to the
// offline sales queue: what must hold before a sale may go, and the sale
// record built from the screen's state.

import { formatNaira } from '@/core/format';
import { customerId, type Customer } from '@/core/records/customers/customer';
import type { NewSale, NewSaleLine, SentPaymentMethod } from '@/core/records/sales/sale';
import { cartTotals, readGlobalDiscount, readLineDiscount, type CartLine } from './cart';
import { lineKobo, readAmount, roundNaira, toKobo } from '@/core/money/money';

/** The payment buttons, in the order they are offered. */
export const PAYMENT_KEYS = ['CASH', 'BANK', 'SPLIT', 'PARTIAL', 'DEBT'] as const;
export type PaymentKey = (typeof PAYMENT_KEYS)[number];

export type CustomerMode = 'walkin' | 'existing';

/** What a sale is built from: the transaction part of the checkout's state (also a draft's). */
export interface Transaction {
  branchId: string;
  cart: CartLine[];
  customerMode: CustomerMode;
  selectedCustomer: Customer | null;
  customerName: string;
  customerPhone: string;
  customerEmail: string;
  saveAsCustomer: boolean;
  /** The order-wide discount field's text. */
  globalDiscount: string | number;
  paymentMethod: PaymentKey;
  splitCash: string | number;
  splitBank: string | number;
  amountReceived: string | number;
}

export const NO_BRANCH_TEXT = 'No branch resolved for this sale — cannot check out.';
export const CUSTOMER_REQUIRED_TEXT =
  'A customer (name + phone, or an existing customer) is required for partial payments and debt sales.';
export const AMOUNT_RECEIVED_TEXT =
  'Amount received must be greater than 0 and less than the total.';
const WALK_IN_CUSTOMER = 'Walk-in Customer';

export function splitMismatchText(sum: number, total: number): string {
  return `Split amounts (${formatNaira(sum)}) must add up to the total (${formatNaira(total)}).`;
}

/** A line discount beyond what its line comes to: the service refuses the sale. */
export function lineDiscountText(name: string, discount: number, line: number): string {
  return `The discount on ${name} (${formatNaira(discount)}) is more than its line comes to (${formatNaira(line)}).`;
}

/** An order discount beyond what the lines come to after their own discounts. */
export function orderDiscountText(discount: number, left: number): string {
  return `The order discount (${formatNaira(discount)}) is more than the sale comes to after item discounts (${formatNaira(left)}).`;
}

const SENT_METHOD: Record<PaymentKey, SentPaymentMethod> = {
  CASH: 'cash',
  BANK: 'bank',
  SPLIT: 'bank',
  PARTIAL: 'partial',
  DEBT: 'debt',
};

/** Whole naira, half up (the split check's tolerance). */
function wholeNaira(kobo: number): number {
  return Math.round(kobo / 100);
}

/**
 * Why the sale may not go, or null when it may. The caller has already
 * ignored an empty cart.
 */
export function checkoutProblem(t: Transaction): string | null {
  if (!t.branchId) return NO_BRANCH_TEXT;
  // The total alone never goes below 0, but a discount larger than what it
  // comes off is refused by the service (and a queued sale would be dropped).
  let afterLinesKobo = 0;
  for (const line of t.cart) {
    const amountKobo = lineKobo(line.sellingPrice, line.quantity);
    const discountKobo = toKobo(readLineDiscount(line.discount));
    if (discountKobo > amountKobo) {
      return lineDiscountText(line.name, discountKobo / 100, amountKobo / 100);
    }
    afterLinesKobo += amountKobo - discountKobo;
  }
  const orderKobo = toKobo(readGlobalDiscount(t.globalDiscount));
  if (orderKobo > afterLinesKobo) return orderDiscountText(orderKobo / 100, afterLinesKobo / 100);
  const total = cartTotals(t.cart, t.globalDiscount);
  if (t.paymentMethod === 'PARTIAL' || t.paymentMethod === 'DEBT') {
    const named = t.customerName.trim() !== '' && t.customerPhone.trim() !== '';
    if (!t.selectedCustomer && !named) return CUSTOMER_REQUIRED_TEXT;
  }
  if (t.paymentMethod === 'PARTIAL') {
    const received = toKobo(t.amountReceived);
    if (!(received > 0 && received < total.totalToPayKobo)) return AMOUNT_RECEIVED_TEXT;
  }
  if (t.paymentMethod === 'SPLIT') {
    const sumKobo = toKobo(t.splitCash) + toKobo(t.splitBank);
    if (wholeNaira(sumKobo) !== wholeNaira(total.totalToPayKobo)) {
      return splitMismatchText(sumKobo / 100, total.totalToPay);
    }
  }
  return null;
}

/** The balance shown under "Amount received now": never below 0. */
export function balanceOwed(t: Pick<Transaction, 'cart' | 'globalDiscount' | 'amountReceived'>) {
  const total = cartTotals(t.cart, t.globalDiscount);
  return Math.max(0, total.totalToPayKobo - toKobo(t.amountReceived)) / 100;
}

function saleLines(cart: readonly CartLine[]): NewSaleLine[] {
  return cart.map((line) => ({
    itemId: line.itemId,
    quantity: line.quantity,
    packageType: line.packageType,
    sellingPrice: readAmount(line.sellingPrice),
    discount: readLineDiscount(line.discount),
  }));
}

/** The body of POST /sales, members in wire order, each optional one only when it applies. */
export function buildSaleRecord(t: Transaction): NewSale {
  const picked = t.selectedCustomer;
  const pickedId = picked ? customerId(picked) : undefined;
  return {
    items: saleLines(t.cart),
    paymentMethod: SENT_METHOD[t.paymentMethod],
    isSplitPayment: t.paymentMethod === 'SPLIT',
    ...(t.paymentMethod === 'SPLIT'
      ? { splitPayment: { cash: roundNaira(t.splitCash), bank: roundNaira(t.splitBank) } }
      : {}),
    ...(t.paymentMethod === 'PARTIAL' ? { amountPaid: roundNaira(t.amountReceived) } : {}),
    branchId: t.branchId,
    ...(pickedId ? { customerId: pickedId } : {}),
    customerName: picked?.name || t.customerName.trim() || WALK_IN_CUSTOMER,
    customerPhone: picked?.phone || t.customerPhone.trim(),
    customerEmail: picked?.email || t.customerEmail.trim(),
    globalDiscount: roundNaira(readGlobalDiscount(t.globalDiscount)),
    customerType: 'NORMAL',
    saveAsCustomer: picked ? false : t.saveAsCustomer,
  };
}

/** The lines with their names, for a receipt of a sale that had to be queued. */
export function displayItems(cart: readonly CartLine[]) {
  return cart.map((line) => ({
    itemId: line.itemId,
    name: line.name,
    quantity: line.quantity,
    packageType: line.packageType,
    sellingPrice: line.sellingPrice,
    discount: readLineDiscount(line.discount),
  }));
}
