// The rows and file name of the sales history's spreadsheet export.

import { paymentMethodLabel, type Sale } from '@/core/records/sales/sale';
import { roundNaira, firstNonZero } from '@/core/money/money';

export const EXPORT_SHEET_NAME = 'Sales History';

export const EXPORT_COLUMNS = [
  'Invoice',
  'Date',
  'Customer',
  'Phone',
  'Items',
  'Total',
  'Discount',
  'Balance',
  'Payment',
  'Cashier',
  'Branch',
] as const;

export type ExportColumn = (typeof EXPORT_COLUMNS)[number];
export type ExportRow = Record<ExportColumn, string | number>;
export type ExportFormat = 'xlsx' | 'csv';

function text(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

/** An expanded reference's `member`, else the reference as it stands (its id). */
function refText(ref: unknown, member: string): string {
  if (ref && typeof ref === 'object') {
    const r = ref as Record<string, unknown>;
    if (typeof r[member] === 'string' && r[member]) return r[member] as string;
    return text(r._id ?? r.id);
  }
  return text(ref);
}

function lineName(line: NonNullable<Sale['items']>[number]): string {
  if (line.name) return line.name;
  const item = line.itemId;
  if (item && typeof item === 'object' && item.name) return item.name;
  return 'Item';
}

/** "Rice x2, Oil x1, Sugar x0.5". */
export function itemsText(sale: Sale): string {
  const lines = Array.isArray(sale.items) ? sale.items : [];
  return lines.map((l) => `${lineName(l)} x${text(l.quantity ?? l.qty)}`).join(', ');
}

function localDateTime(value: unknown): string {
  if (!value) return '';
  const d = new Date(value as string);
  return Number.isNaN(d.getTime()) ? '' : d.toLocaleString();
}

/** One spreadsheet row per sale; amounts are plain numbers to the kobo. */
export function exportRow(sale: Sale): ExportRow {
  return {
    Invoice: text(sale.invoiceNo || sale._id),
    Date: localDateTime(sale.createdAt),
    Customer: sale.customerName || 'Walk-in',
    Phone: text(sale.customerPhone),
    Items: itemsText(sale),
    Total: roundNaira(sale.totalAmount),
    Discount: roundNaira(firstNonZero(sale.totalDiscount, sale.globalDiscount)),
    Balance: roundNaira(sale.balanceAmount),
    Payment: paymentMethodLabel(sale.paymentMethod),
    Cashier: refText(sale.cashierId, 'name'),
    Branch: refText(sale.branchId, 'branchName'),
  };
}

/** "sales-history-<UTC day>.xlsx" (or .csv): two exports on one day share the name. */
export function exportFileName(format: ExportFormat, now: Date = new Date()): string {
  return `sales-history-${now.toISOString().slice(0, 10)}.${format}`;
}
