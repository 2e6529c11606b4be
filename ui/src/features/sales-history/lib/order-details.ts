// What the order details tab shows of one sale.

import { saleId, type Sale, type SaleLine } from '@/core/records/sales/sale';
import { roundNaira, firstNonZero, fromKobo, lineTotalKobo, readAmount } from '@/core/money/money';

/** The receipt number of a sale that has none of its own: the id's last 8 characters. */
function shortSaleNumber(sale: Sale): string {
  return sale.invoiceNo || (saleId(sale) ?? '').slice(-8).toUpperCase();
}

export function orderTitle(sale: Sale): string {
  return `Order ${shortSaleNumber(sale)}`;
}

/** The payment pill: the raw method in capitals, coloured by method. */
export function paymentBadge(method: unknown): { text: string; className: string } {
  const raw = method == null ? '' : String(method);
  const colour =
    raw === 'cash'
      ? 'badge-success'
      : raw === 'partial'
        ? 'badge-warning'
        : raw === 'debt'
          ? 'badge-danger'
          : 'badge-info';
  return { text: raw.toUpperCase(), className: `badge ${colour}` };
}

function refMember(ref: unknown, member: string): string {
  if (!ref || typeof ref !== 'object') return '';
  const v = (ref as Record<string, unknown>)[member];
  return typeof v === 'string' ? v : '';
}

export function orderBranch(sale: Sale): string {
  return refMember(sale.branchId, 'branchName') || refMember(sale.branchId, 'location') || '—';
}

export function orderCashier(sale: Sale): string {
  return refMember(sale.cashierId, 'name') || sale.salesperson || '—';
}

export interface OrderLine {
  name: string;
  packageType: string;
  quantity: number;
  unitPrice: number;
  /** 0 when the line had none. */
  discount: number;
  total: number;
}

export function orderLine(line: SaleLine): OrderLine {
  const item = line.itemId;
  const expandedName = item && typeof item === 'object' ? item.name : undefined;
  return {
    name: expandedName || line.name || 'Item',
    packageType: line.packageType || '—',
    quantity: readAmount(line.quantity),
    unitPrice: readAmount(line.sellingPrice),
    discount: readAmount(line.discount),
    total: fromKobo(lineTotalKobo(line.sellingPrice, line.quantity, line.discount)),
  };
}

export interface OrderSummary {
  /** Price × quantity over the lines, line discounts not taken off. */
  subtotal: number;
  /** Shown only when above 0. */
  discount: number;
  total: number;
  /** Part payment and debt sales only. */
  owed: { paid: number; balance: number } | null;
  split: { cash: number; bank: number } | null;
}

export function orderSummary(sale: Sale): OrderSummary {
  const lines = Array.isArray(sale.items) ? sale.items : [];
  const subtotalKobo = lines.reduce((sum, l) => sum + lineTotalKobo(l.sellingPrice, l.quantity), 0);
  const method = typeof sale.paymentMethod === 'string' ? sale.paymentMethod.toLowerCase() : '';
  const split = sale.isSplitPayment && sale.splitPayment ? sale.splitPayment : null;
  return {
    subtotal: fromKobo(subtotalKobo),
    discount: roundNaira(firstNonZero(sale.globalDiscount, sale.totalDiscount)),
    total: firstNonZero(sale.totalAmount, sale.total),
    owed:
      method === 'partial' || method === 'debt'
        ? { paid: readAmount(sale.amountPaid), balance: readAmount(sale.balanceAmount) }
        : null,
    split: split ? { cash: readAmount(split.cash), bank: readAmount(split.bank) } : null,
  };
}
