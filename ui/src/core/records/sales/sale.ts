// The sale record: as the checkout sends it with POST /sales (and as a queued
// sale keeps it), and as the service returns it to the sales screens, the
// receipt and the customer history.

import { recordId } from '../../api/envelope';

export type PackageType = 'carton' | 'roll' | 'pack' | 'piece';

/** `paymentMethod` as sent; a split payment travels as `bank`. */
export type SentPaymentMethod = 'cash' | 'bank' | 'partial' | 'debt';

/** One line of a sale as sent. */
export type NewSaleLine = {
  itemId: string;
  /** A multiple of 0.25. */
  quantity: number;
  packageType: PackageType;
  /** Naira per package unit. */
  sellingPrice: number;
  /** Naira off the whole line; 0 when none. */
  discount: number;
};

/**
 * The body of POST /sales. Member order is the wire order; the optional
 * members are present only for their payment method or a saved customer.
 */
export type NewSale = {
  items: NewSaleLine[];
  paymentMethod: SentPaymentMethod;
  isSplitPayment: boolean;
  splitPayment?: { cash: number; bank: number };
  amountPaid?: number;
  branchId: string;
  customerId?: string;
  customerName: string;
  customerPhone: string;
  customerEmail: string;
  globalDiscount: number;
  customerType: 'NORMAL';
  saveAsCustomer: boolean;
  /** When the sale was rung up (ISO 8601, UTC); set once as the sale is first sent. */
  soldAt?: string;
};

/** A line of a stored sale; `itemId` may arrive as the expanded item. */
export interface SaleLine {
  itemId?: string | { _id?: string; name?: string; category?: unknown; [m: string]: unknown };
  name?: string;
  quantity?: number;
  qty?: number;
  packageType?: string;
  sellingPrice?: number;
  price?: number;
  discount?: number;
  category?: unknown;
  [member: string]: unknown;
}

/** A repayment made against a sale's debt. */
export interface RepaymentEntry {
  amount?: number;
  date?: string;
  note?: string;
  recordedByName?: string;
  [member: string]: unknown;
}

/** The sale as the service returns it. Every member may be absent. */
export interface Sale {
  _id?: string;
  id?: string;
  invoiceNo?: string;
  createdAt?: string;
  date?: string;
  items?: SaleLine[];
  totalAmount?: number;
  total?: number;
  subtotal?: number;
  globalDiscount?: number;
  totalDiscount?: number;
  paymentMethod?: string;
  method?: string;
  isSplitPayment?: boolean;
  splitPayment?: { cash?: number; bank?: number } | null;
  amountPaid?: number;
  balanceAmount?: number;
  customer?: string;
  customerName?: string;
  customerPhone?: string;
  customerEmail?: string;
  status?: string;
  debtId?:
    | string
    | { _id?: string; history?: RepaymentEntry[]; remainingAmount?: number; [m: string]: unknown }
    | null;
  cashierId?: string | { _id?: string; name?: string; [m: string]: unknown } | null;
  salesperson?: string;
  branchId?: string | Record<string, unknown> | null;
  [member: string]: unknown;
}

export function saleId(sale: Sale | null | undefined): string | undefined {
  return recordId(sale);
}

/** Payment method as text: the known methods by name, anything else unchanged. */
export function paymentMethodLabel(method: unknown): string {
  switch (method) {
    case 'cash':
      return 'Cash';
    case 'bank':
      return 'Bank';
    case 'family_wallet':
      return 'Family Wallet';
    case 'partial':
      return 'Partial';
    case 'debt':
      return 'Debt';
    default:
      return method == null ? '' : String(method);
  }
}

/** The text and colour class of a sale's status pill; an empty status reads "Completed". */
export function saleStatusBadge(status: unknown): { text: string; className: string } {
  const text = status == null || status === '' ? 'Completed' : String(status);
  const colour =
    text === 'Pending' ? 'badge-warning' : text === 'Cancelled' ? 'badge-danger' : 'badge-success';
  return { text, className: `badge ${colour}` };
}
