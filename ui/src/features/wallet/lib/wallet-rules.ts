// What the wallet page shows and checks: the records as the service sends
// them, the badges, the masked account numbers, the payout figures and the
// checks a withdrawal request must pass before it is sent.

import { fromKobo, readAmount, toKobo } from '@/core/money/money';

export interface WalletBalance {
  availableBalance?: number;
  onHoldBalance?: number;
  isEligible?: boolean;
  payingReferralCount?: number;
}

export interface CommissionSummary {
  totalEarned?: number;
}

export interface Earning {
  _id?: string;
  businessId?: { _id?: string; businessName?: string } | null;
  referredUserId?: { _id?: string; name?: string } | null;
  planType?: string;
  iteration?: number | null;
  amount?: number;
  status?: string;
  createdAt?: string;
}

export interface Withdrawal {
  _id?: string;
  id?: string;
  bankDetails?: { bankName?: string; accountNumber?: string; accountName?: string } | null;
  amount?: number;
  status?: string;
  createdAt?: string;
}

/** The payout account, plus whatever the service returned when it was saved. */
export interface BankDetails {
  bankName?: string;
  bankCode?: string;
  accountNumber?: string;
  accountName?: string;
  [member: string]: unknown;
}

export const MIN_WITHDRAWAL = 1000;

export type BadgeTone = 'success' | 'warning' | 'danger' | 'info';

const TONES: Record<string, BadgeTone> = {
  AVAILABLE: 'success',
  COMPLETED: 'success',
  ON_HOLD: 'warning',
  PENDING: 'warning',
  REJECTED: 'danger',
};

/** The badge of an earning's or a withdrawal's status; anything unknown is info. */
export function statusTone(status: string | undefined): BadgeTone {
  return (status && TONES[status]) || 'info';
}

/** "••••" and the last four characters, or "—" without a number. */
export function maskAccount(accountNumber: unknown): string {
  if (accountNumber === null || accountNumber === undefined || accountNumber === '') return '—';
  return `••••${String(accountNumber).slice(-4)}`;
}

/** Known once a bank or a number was saved; the service answers `{}` or null for none. */
export function hasBankDetails(details: BankDetails | null | undefined): details is BankDetails {
  return Boolean(details && (details.accountNumber || details.bankName));
}

/** "<bank> · <masked number>", as the bank card and the withdrawals list show it. */
export function bankLine(
  details: { bankName?: string; accountNumber?: string } | null | undefined,
) {
  return `${details?.bankName ?? ''} · ${maskAccount(details?.accountNumber)}`;
}

/** The last 12 characters of a withdrawal's identifier. */
export function executionId(withdrawal: Withdrawal): string {
  return (withdrawal._id ?? '').slice(-12);
}

export function beneficiaryOf(earning: Earning): string {
  return earning.businessId?.businessName || earning.referredUserId?.name || 'Internal Bonus';
}

/** The plan type, followed by " · #<n>" for the n-th payment of a series. */
export function categoryOf(earning: Earning): string {
  const plan = earning.planType ?? '';
  return earning.iteration ? `${plan} · #${earning.iteration}` : plan;
}

export interface PayoutFigures {
  /** Sum of the completed withdrawals. */
  totalPayouts: number;
  /** Number of withdrawals still pending. */
  pendingRequests: number;
}

export function payoutFigures(withdrawals: readonly Withdrawal[]): PayoutFigures {
  let paidKobo = 0;
  let pendingRequests = 0;
  for (const w of withdrawals) {
    if (w.status === 'COMPLETED') paidKobo += toKobo(w.amount);
    else if (w.status === 'PENDING') pendingRequests += 1;
  }
  return { totalPayouts: fromKobo(paidKobo), pendingRequests };
}

/**
 * Why a withdrawal of the typed amount cannot be sent, or null when it can:
 * the minimum first, then the available balance, then the payout account.
 */
export function withdrawalProblem(
  typed: string,
  availableBalance: number | undefined,
  hasBank: boolean,
): string | null {
  const n = typed.trim() === '' ? NaN : Number(typed);
  if (!Number.isFinite(n) || n < MIN_WITHDRAWAL) return 'Minimum withdrawal is ₦1,000.';
  if (n > readAmount(availableBalance)) return 'Amount exceeds available balance.';
  if (!hasBank) return 'Add your bank details first.';
  return null;
}

/** The account number as typed: digits only, ten at most. */
export function accountDigits(typed: string): string {
  return typed.replace(/\D/g, '').slice(0, 10);
}
