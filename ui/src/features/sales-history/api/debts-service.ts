// The debts service: one request per operation on the service's `/debts`
// resource, each returning the answer body.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '@/core/api/api-client';
import { unwrapResult } from '@/core/api/envelope';
import type { Debt } from '@/core/records/debts/debt';

/** GET /debts/<id>: readers take the body's `data`, else the body (`readDebt`). */
export async function getDebtById(id: string, config?: AxiosRequestConfig): Promise<unknown> {
  return (await apiClient.get(`/debts/${encodeURIComponent(id)}`, config)).data;
}

export function readDebt(body: unknown): Debt {
  const debt = unwrapResult<unknown>(body);
  return debt && typeof debt === 'object' && !Array.isArray(debt) ? (debt as Debt) : {};
}
