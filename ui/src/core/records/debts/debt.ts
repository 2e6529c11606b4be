// The debt record as far as the sales screens read it: the balance left and
// the repayments logged against it. The debtors pages read more members.

import type { RepaymentEntry } from '../sales/sale';

export type { RepaymentEntry };

export interface Debt {
  _id?: string;
  id?: string;
  remainingAmount?: number;
  history?: RepaymentEntry[] | null;
  [member: string]: unknown;
}
