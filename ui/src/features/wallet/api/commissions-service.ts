// What the commissions service tells the wallet: the total ever earned and
// every earning with its status.

import { apiClient } from '@/core/api/api-client';
import { unwrapList } from '@/core/api/envelope';
import type { CommissionSummary, Earning } from '../lib/wallet-rules';

/** `GET /commissions/summary`: the body is the summary. */
export async function getSummary(): Promise<CommissionSummary> {
  return ((await apiClient.get('/commissions/summary')).data ?? {}) as CommissionSummary;
}

/** `GET /commissions/history`: the caller's earnings, newest first. */
export async function getHistory(): Promise<Earning[]> {
  return unwrapList<Earning>((await apiClient.get('/commissions/history')).data);
}
