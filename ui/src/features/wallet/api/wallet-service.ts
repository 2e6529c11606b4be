// The wallet service: the caller's own balance, withdrawals and payout
// account. One REST call each; failures are reported by the page.

import { apiClient } from '@/core/api/api-client';
import { unwrapList } from '@/core/api/envelope';
import type { BankDetails, WalletBalance, Withdrawal } from '../lib/wallet-rules';

/** `GET /wallet/balance`: the body is the balance. */
export async function getBalance(): Promise<WalletBalance> {
  return ((await apiClient.get('/wallet/balance')).data ?? {}) as WalletBalance;
}

/** `POST /wallet/withdraw`: asks for a payout of `amount` naira. */
export async function withdraw(amount: number): Promise<void> {
  await apiClient.post('/wallet/withdraw', { amount });
}

export interface BankDetailsChange {
  bankName: string;
  bankCode: string;
  accountNumber: string;
}

/** `PUT /wallet/bank-details`: the saved account as the service now holds it. */
export async function updateBankDetails(details: BankDetailsChange): Promise<BankDetails> {
  const body: unknown = (await apiClient.put('/wallet/bank-details', details)).data;
  return body && typeof body === 'object' && !Array.isArray(body) ? (body as BankDetails) : {};
}

/** `GET /wallet/withdrawals`: newest first. */
export async function getWithdrawals(): Promise<Withdrawal[]> {
  return unwrapList<Withdrawal>((await apiClient.get('/wallet/withdrawals')).data);
}
