// The two bank lookups of the wallet service: the list of Nigerian banks and
// the name behind an account number. Every form that takes a Nigerian bank
// account (payment methods, the payout account) reads through these.

import { apiClient } from '../api/api-client';

/** An entry of the bank list. */
export interface Bank {
  code: string;
  name: string;
}

/** `GET /wallet/banks`: the body is the list. */
export async function getBanks(): Promise<Bank[]> {
  const body: unknown = (await apiClient.get('/wallet/banks')).data;
  return Array.isArray(body) ? (body as Bank[]) : [];
}

/** `GET /wallet/resolve-account`: the holder's name, empty when the answer has none. */
export async function resolveAccount(accountNumber: string, bankCode: string): Promise<string> {
  const body = (
    await apiClient.get('/wallet/resolve-account', { params: { accountNumber, bankCode } })
  ).data as { account_name?: unknown };
  return typeof body?.account_name === 'string' ? body.account_name : '';
}
