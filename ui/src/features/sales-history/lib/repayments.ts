// The repayments dialog of a part-payment or debt sale.

import type { Debt, RepaymentEntry } from '@/core/records/debts/debt';
import type { Sale } from '@/core/records/sales/sale';
import { presentAmount } from '@/core/money/money';
import { expandedDebt } from './history-rows';

/** The id to ask the service for: the expanded debt's `_id`, else `debtId` itself. */
export function debtIdOf(sale: Sale): string | undefined {
  const d = sale.debtId;
  if (d && typeof d === 'object') return typeof d._id === 'string' && d._id ? d._id : undefined;
  if (typeof d === 'string' && d) return d;
  if (typeof d === 'number') return String(d);
  return undefined;
}

export function repaymentsTitle(sale: Sale): string {
  return `Repayments — ${sale.invoiceNo || sale._id || ''}`;
}

/**
 * What is still owed: the debt's `remainingAmount`, else the sale's
 * `balanceAmount`, else 0. A recorded 0 is a real answer and is kept.
 */
export function balanceDue(debt: Debt | null, sale: Sale): number {
  return presentAmount(debt?.remainingAmount) ?? presentAmount(sale.balanceAmount) ?? 0;
}

/** The loaded debt's history, else the one that came expanded with the sale. */
export function repaymentEntries(debt: Debt | null, sale: Sale): RepaymentEntry[] {
  const loaded = debt?.history;
  if (Array.isArray(loaded)) return loaded;
  const expanded = expandedDebt(sale)?.history;
  return Array.isArray(expanded) ? expanded : [];
}
