// Parked carts. A draft keeps the transaction as it was typed (texts and all)
// so that "Continue" puts the screen back exactly as it was left.

import type { Customer } from '@/core/records/customers/customer';
import { randomBase36 } from '@/offline/queues/ids';
import type { CartLine } from './cart';
import { PAYMENT_KEYS, type CustomerMode, type PaymentKey, type Transaction } from './checkout';

export interface PosDraft {
  id: string;
  createdAt: string;
  updatedAt: string;
  branchId: string;
  cart: CartLine[];
  customerMode: CustomerMode;
  selectedCustomer: Customer | null;
  customerName: string;
  customerPhone: string;
  customerEmail: string;
  saveAsCustomer: boolean;
  globalDiscount: string | number;
  paymentMethod: PaymentKey;
  splitCash: string | number;
  splitBank: string | number;
  amountReceived: string | number;
  label: string;
}

const WALK_IN_LABEL = 'Walk-in';

/** "Walk-in — 3 items": who the sale is for, then how many lines. */
export function draftLabel(
  selectedCustomer: Customer | null,
  customerName: string,
  lineCount: number,
): string {
  const who = selectedCustomer?.name || customerName.trim() || WALK_IN_LABEL;
  return `${who} — ${lineCount} ${lineCount === 1 ? 'item' : 'items'}`;
}

/** `draft-<epoch ms>-<6 base-36 characters>`. */
function newDraftId(now: number = Date.now()): string {
  return `draft-${now}-${randomBase36(6)}`;
}

/** The draft of a transaction at `now`, ready for the drafts store. */
export function draftOf(t: Transaction, now: Date = new Date()): PosDraft {
  const at = now.toISOString();
  return {
    id: newDraftId(now.getTime()),
    createdAt: at,
    updatedAt: at,
    branchId: t.branchId,
    cart: t.cart,
    customerMode: t.customerMode,
    selectedCustomer: t.selectedCustomer,
    customerName: t.customerName,
    customerPhone: t.customerPhone,
    customerEmail: t.customerEmail,
    saveAsCustomer: t.saveAsCustomer,
    globalDiscount: t.globalDiscount,
    paymentMethod: t.paymentMethod,
    splitCash: t.splitCash,
    splitBank: t.splitBank,
    amountReceived: t.amountReceived,
    label: draftLabel(t.selectedCustomer, t.customerName, t.cart.length),
  };
}

/**
 * The transaction a draft puts back. Members an older or damaged draft lacks
 * take the values of a fresh transaction; its branch is used only when it has one.
 */
export function transactionFromDraft(draft: Partial<PosDraft>, current: Transaction): Transaction {
  const method = PAYMENT_KEYS.includes(draft.paymentMethod as PaymentKey)
    ? (draft.paymentMethod as PaymentKey)
    : 'CASH';
  return {
    branchId: draft.branchId || current.branchId,
    cart: Array.isArray(draft.cart) ? draft.cart : [],
    customerMode: draft.customerMode === 'existing' ? 'existing' : 'walkin',
    selectedCustomer: draft.selectedCustomer ?? null,
    customerName: draft.customerName ?? '',
    customerPhone: draft.customerPhone ?? '',
    customerEmail: draft.customerEmail ?? '',
    saveAsCustomer: draft.saveAsCustomer ?? false,
    globalDiscount: draft.globalDiscount ?? 0,
    paymentMethod: method,
    splitCash: draft.splitCash ?? 0,
    splitBank: draft.splitBank ?? 0,
    amountReceived: draft.amountReceived ?? 0,
  };
}
