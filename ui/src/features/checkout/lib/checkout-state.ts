// The checkout's state and the changes the screen makes to it, as pure
// functions so that the cart's rules are tested without a screen. The state
// is not persisted: closing the tab loses it unless it was saved as a draft.

import { itemId, type InventoryItem } from '@/core/records/inventory/inventory-item';
import type { Sale } from '@/core/records/sales/sale';
import { addToCart, lineKey, readLineDiscount } from './cart';
import type { CustomerMode, Transaction } from './checkout';
import { transactionFromDraft, type PosDraft } from './drafts';
import { commitQuantityText, filterQuantityInput, stepQuantity } from './quantity';
import type { SellableOption } from './sellable-options';

export interface CheckoutState extends Transaction {
  search: string;
  category: string;
  barcode: string;
  /** Text of a quantity field while it is being typed, by line key. */
  quantityText: Record<string, string>;
  detailsOpen: boolean;
  /** The cash handed over for a cash sale, as typed; empty when not asked. */
  cashReceived: string;
  submitting: boolean;
  /** The sale shown as a receipt, if any. */
  receipt: Sale | null;
}

/** The fields a new transaction starts from; branch, search and category are not among them. */
const FRESH_TRANSACTION = {
  cart: [],
  quantityText: {},
  customerMode: 'walkin',
  selectedCustomer: null,
  customerName: '',
  customerPhone: '',
  customerEmail: '',
  saveAsCustomer: false,
  globalDiscount: 0,
  paymentMethod: 'CASH',
  splitCash: 0,
  splitBank: 0,
  amountReceived: 0,
  cashReceived: '',
  detailsOpen: false,
} as const satisfies Partial<CheckoutState>;

export function initialCheckoutState(): CheckoutState {
  return {
    ...FRESH_TRANSACTION,
    cart: [],
    quantityText: {},
    branchId: '',
    search: '',
    category: '',
    barcode: '',
    submitting: false,
    receipt: null,
  };
}

/** "New Transaction", and what follows a sale or a saved draft. */
export function resetTransaction(state: CheckoutState): CheckoutState {
  return { ...state, ...FRESH_TRANSACTION, cart: [], quantityText: {} };
}

/** A draft put back on the screen, with the details panel open. */
export function applyDraft(state: CheckoutState, draft: Partial<PosDraft>): CheckoutState {
  return {
    ...state,
    ...transactionFromDraft(draft, state),
    quantityText: {},
    detailsOpen: true,
  };
}

export function addOption(
  state: CheckoutState,
  item: InventoryItem,
  option: SellableOption,
): CheckoutState {
  return { ...state, cart: addToCart(state.cart, item, option) };
}

/**
 * A number key after a scan: the unit the scan added becomes one of `to`
 * instead. The line of `from` shrinks by one and goes when nothing is left.
 */
export function switchPackage(
  state: CheckoutState,
  item: InventoryItem,
  from: SellableOption,
  to: SellableOption,
): CheckoutState {
  if (from.packageType === to.packageType) return state;
  const fromKey = lineKey(itemId(item) ?? '', from.packageType);
  const line = state.cart.find((l) => l.key === fromKey);
  if (!line) return state;
  const rest =
    line.quantity > 1
      ? state.cart.map((l) => (l === line ? { ...l, quantity: l.quantity - 1 } : l))
      : state.cart.filter((l) => l !== line);
  const quantityText =
    line.quantity > 1 ? state.quantityText : withoutText(state.quantityText, fromKey);
  return { ...state, cart: addToCart(rest, item, to), quantityText };
}

function withoutText(texts: Record<string, string>, key: string): Record<string, string> {
  if (!(key in texts)) return texts;
  const next = { ...texts };
  delete next[key];
  return next;
}

function updateLine(
  state: CheckoutState,
  key: string,
  change: (quantity: number, discount: number) => { quantity?: number; discount?: number },
): CheckoutState['cart'] {
  return state.cart.map((line) =>
    line.key === key ? { ...line, ...change(line.quantity, line.discount) } : line,
  );
}

/** "−" or "+": any typed text for the line is dropped. */
export function stepLine(state: CheckoutState, key: string, direction: 1 | -1): CheckoutState {
  return {
    ...state,
    cart: updateLine(state, key, (quantity) => ({ quantity: stepQuantity(quantity, direction) })),
    quantityText: withoutText(state.quantityText, key),
  };
}

export function typeQuantity(state: CheckoutState, key: string, text: string): CheckoutState {
  const previous = state.quantityText[key] ?? '';
  return {
    ...state,
    quantityText: { ...state.quantityText, [key]: filterQuantityInput(previous, text) },
  };
}

/** Leaving the quantity field: the typed text becomes the quantity. */
export function commitQuantity(state: CheckoutState, key: string): CheckoutState {
  const text = state.quantityText[key];
  if (text === undefined) return state;
  return {
    ...state,
    cart: updateLine(state, key, () => ({ quantity: commitQuantityText(text) })),
    quantityText: withoutText(state.quantityText, key),
  };
}

export function setLineDiscount(state: CheckoutState, key: string, text: string): CheckoutState {
  return { ...state, cart: updateLine(state, key, () => ({ discount: readLineDiscount(text) })) };
}

export function removeLine(state: CheckoutState, key: string): CheckoutState {
  return {
    ...state,
    cart: state.cart.filter((line) => line.key !== key),
    quantityText: withoutText(state.quantityText, key),
  };
}

/** Either mode button clears the picked customer; typed texts stay. */
export function setCustomerMode(state: CheckoutState, mode: CustomerMode): CheckoutState {
  return { ...state, customerMode: mode, selectedCustomer: null };
}

/** The transaction part of the state (what a sale and a draft are made of). */
export function transactionOf(state: CheckoutState): Transaction {
  const {
    branchId,
    cart,
    customerMode,
    selectedCustomer,
    customerName,
    customerPhone,
    customerEmail,
    saveAsCustomer,
    globalDiscount,
    paymentMethod,
    splitCash,
    splitBank,
    amountReceived,
  } = state;
  return {
    branchId,
    cart,
    customerMode,
    selectedCustomer,
    customerName,
    customerPhone,
    customerEmail,
    saveAsCustomer,
    globalDiscount,
    paymentMethod,
    splitCash,
    splitBank,
    amountReceived,
  };
}
