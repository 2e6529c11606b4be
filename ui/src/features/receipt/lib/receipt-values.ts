// Everything a receipt prints, worked out from the sale, the signed-in user
// and the business profile before anything is drawn. Sales reach the receipt
// in several shapes (just stored, queued offline, read back from the history),
// so every value has its chain of fallbacks.

import { formatDateTime } from '@/core/format';
import type { BusinessProfile } from '@/core/session/auth-store';
import type { User, UserBranch } from '@/core/session/user';
import type { Sale, SaleLine } from '@/core/records/sales/sale';
import { isPendingSaleId } from '@/offline/queues/offline-sales-queue';
import {
  firstNonZero,
  fromKobo,
  lineTotalKobo,
  presentAmount,
  readAmount,
} from '@/core/money/money';

type Rec = Record<string, unknown>;

const DEFAULT_BUSINESS_NAME = 'Mercavolt Merchant';
const DEFAULT_CASHIER = 'Cashier';

export interface ReceiptLine {
  name: string;
  packageType: string;
  /** Empty when the line has no category. */
  category: string;
  quantity: number;
  unitPrice: number;
  lineTotal: number;
}

export interface ReceiptValues {
  businessName: string;
  /** Empty when there is none; the line is then left out. */
  branchName: string;
  address: string;
  phone: string;
  email: string;
  cashier: string;
  receiptNo: string;
  date: string;
  pending: boolean;
  total: number;
  discount: number;
  method: string;
  /** The customer line, empty when the sale names none. */
  customerName: string;
  customerPhone: string;
  lines: ReceiptLine[];
  split: { cash: number; bank: number } | null;
  amountPaid: number;
  balanceAmount: number;
  /** The business's own logo, or null when the product logo stands in. */
  businessLogo: string | null;
  /**
   * The cash handed over and the change given, for a cash sale rung up on
   * this till with the amount typed in; null otherwise (the service does not
   * keep them, so a receipt printed again later leaves them out).
   */
  tendered: { received: number; change: number } | null;
}

function isRec(v: unknown): v is Rec {
  return !!v && typeof v === 'object' && !Array.isArray(v);
}

/** The first of the values that is a non-empty string. */
function text(...values: unknown[]): string {
  for (const v of values) if (typeof v === 'string' && v !== '') return v;
  return '';
}

/** Line arithmetic in kobo, so 2.5 × ₦1,000.10 − ₦0.30 comes out exact. */
function lineTotal(unitPrice: number, quantity: number, discount: number): number {
  return fromKobo(lineTotalKobo(unitPrice, quantity, discount));
}

/** The business record: the profile's `data` when it has one, else the profile. */
function businessOf(profile: BusinessProfile | null | undefined): Rec {
  if (!isRec(profile)) return {};
  return isRec(profile.data) ? profile.data : profile;
}

function matchesId(branch: unknown, id: string): boolean {
  return isRec(branch) && (branch.id === id || branch._id === id);
}

/**
 * The branch printed on the receipt: the user's own branch when it can be
 * found in a branch list, else the first branch listed, else the sale's
 * expanded branch.
 */
export function receiptBranch(
  user: User | null | undefined,
  business: Rec,
  sale: Sale,
): Rec | null {
  const userBranches = Array.isArray(user?.business?.branches)
    ? (user!.business!.branches as UserBranch[])
    : null;
  const businessBranches = Array.isArray(business.branches)
    ? (business.branches as unknown[])
    : null;
  let branch: unknown = userBranches?.[0] ?? businessBranches?.[0];
  const wanted = user?.branchId;
  if (wanted && (userBranches || businessBranches)) {
    const found =
      userBranches?.find((b) => matchesId(b, wanted)) ??
      businessBranches?.find((b) => matchesId(b, wanted));
    if (found) branch = found;
  }
  if (!isRec(branch) && isRec(sale.branchId)) branch = sale.branchId;
  return isRec(branch) ? branch : null;
}

/**
 * A line's category as text: an object's `name` (or `NAME`); a text holding a
 * JSON object gives that object's name, or nothing when it does not parse;
 * any other text as it stands.
 */
export function categoryText(category: unknown): string {
  if (isRec(category)) return text(category.name, category.NAME);
  if (typeof category !== 'string') return '';
  if (!category.startsWith('{')) return category;
  try {
    const parsed: unknown = JSON.parse(category);
    return isRec(parsed) ? text(parsed.name, parsed.NAME) : '';
  } catch {
    return '';
  }
}

function receiptLine(item: SaleLine): ReceiptLine {
  const expanded = isRec(item.itemId) ? item.itemId : null;
  const rawQuantity = item.quantity ?? item.qty;
  const quantity = rawQuantity === undefined || rawQuantity === null ? 1 : readAmount(rawQuantity);
  const unitPrice = readAmount(item.sellingPrice ?? item.price);
  const category =
    item.category !== undefined && item.category !== null && item.category !== ''
      ? item.category
      : expanded?.category;
  return {
    name: text(item.name, expanded?.name) || 'Item',
    packageType: text(item.packageType),
    category: categoryText(category),
    quantity,
    unitPrice,
    lineTotal: lineTotal(unitPrice, quantity, readAmount(item.discount)),
  };
}

/** The receipt number: `invoiceNo`, else the last 8 characters of the id, upper case. */
export function receiptNumber(sale: Sale): string {
  if (sale.invoiceNo) return String(sale.invoiceNo);
  return text(sale.id, sale._id).slice(-8).toUpperCase();
}

export function deriveReceipt(
  sale: Sale,
  user: User | null | undefined,
  profile: BusinessProfile | null | undefined,
  now: Date = new Date(),
): ReceiptValues {
  const business = businessOf(profile);
  const userBusiness: Rec = isRec(user?.business) ? user!.business! : {};
  const branch = receiptBranch(user, business, sale) ?? {};
  const split = isRec(sale.splitPayment) ? sale.splitPayment : null;
  return {
    businessName:
      text(
        business.name,
        business.businessName,
        userBusiness.name,
        user?.businessName,
        user?.name,
      ) || DEFAULT_BUSINESS_NAME,
    branchName: text(branch.name, branch.branchName, user?.branchName),
    address: text(
      branch.address,
      branch.location,
      business.address,
      userBusiness.address,
      user?.branchAddress,
    ),
    phone: text(branch.phone, business.phone, userBusiness.phone, user?.phone),
    email: text(branch.email, business.email, userBusiness.email, user?.email),
    cashier: text(user?.name, user?.firstName) || DEFAULT_CASHIER,
    receiptNo: receiptNumber(sale),
    date: formatDateTime(text(sale.date, sale.createdAt) || now),
    pending: isPendingSaleId(sale._id),
    total: firstNonZero(sale.total, sale.totalAmount, sale.subtotal),
    discount: firstNonZero(sale.globalDiscount, sale.totalDiscount),
    method: (text(sale.method, sale.paymentMethod) || 'cash').toLowerCase(),
    customerName: text(sale.customer, sale.customerName),
    customerPhone: text(sale.customerPhone),
    lines: Array.isArray(sale.items) ? sale.items.map(receiptLine) : [],
    split:
      sale.isSplitPayment && split
        ? { cash: readAmount(split.cash), bank: readAmount(split.bank) }
        : null,
    amountPaid: readAmount(sale.amountPaid),
    balanceAmount: readAmount(sale.balanceAmount),
    businessLogo: text(business.logo) || null,
    tendered: tenderedOf(sale),
  };
}

function tenderedOf(sale: Sale): ReceiptValues['tendered'] {
  const received = presentAmount(sale.cashReceived);
  const change = presentAmount(sale.changeDue);
  if (received === undefined || change === undefined) return null;
  return { received, change };
}

/** Document title while printing: the print dialog offers it as the file name. */
export function printTitle(sale: Sale): string {
  return sale.invoiceNo ? `Receipt_${sale.invoiceNo}` : 'Receipt';
}

/** File name of the PDF export. */
export function pdfFileName(sale: Sale): string {
  if (sale.invoiceNo) return `Receipt_${sale.invoiceNo}.pdf`;
  const tail = text(sale.id, sale._id).slice(-8) || 'Receipt';
  return `Receipt_${tail.toUpperCase()}.pdf`;
}
