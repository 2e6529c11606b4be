// The debts ledger on the service's `/debts` resource: one request per
// operation, each returning the answer body. Writes carry the mutation
// queue's idempotency key, so a replayed change is performed once.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '../../api/api-client';
import type { PageMeta } from '../../paging/page-meta';
import type { Debt } from './debt';

export type DebtType = 'RECEIVABLE' | 'PAYABLE';

export interface DebtListQuery {
  type: DebtType;
  page?: number;
  limit?: number;
  search?: string;
  status?: string;
}

export interface DebtPage {
  data?: Debt[] | null;
  meta?: Partial<PageMeta> | null;
  [member: string]: unknown;
}

/** A repayment or an addition; `note` is left out when empty. */
export interface DebtEntryBody {
  amount: number;
  date: string;
  note?: string;
}

export interface NewDebtBody {
  type: DebtType;
  partyName: string;
  amount: number;
  dateIncurred: string;
  dueDate: string;
  note?: string;
}

const quiet = { suppressToast: true } as const;
const debtPath = (id: string) => `/debts/${encodeURIComponent(id)}`;

export const debtPaths = {
  list: '/debts',
  one: debtPath,
  repay: (id: string) => `${debtPath(id)}/repay`,
  addDebt: (id: string) => `${debtPath(id)}/add-debt`,
};

function keyed(idempotencyKey: string): AxiosRequestConfig {
  return { ...quiet, headers: { 'Idempotency-Key': idempotencyKey } };
}

/** GET /debts: `{ data, meta }`; empty search and status are left out. */
export async function getDebts(
  query: DebtListQuery,
  config?: AxiosRequestConfig,
): Promise<DebtPage> {
  const params: Record<string, string | number> = { type: query.type };
  if (query.page !== undefined) params.page = query.page;
  if (query.limit !== undefined) params.limit = query.limit;
  if (query.search) params.search = query.search;
  if (query.status) params.status = query.status;
  return (await apiClient.get('/debts', { ...config, params })).data;
}

export async function createDebt(body: NewDebtBody, idempotencyKey: string): Promise<unknown> {
  return (await apiClient.post('/debts', body, keyed(idempotencyKey))).data;
}

export async function repayDebt(
  id: string,
  body: DebtEntryBody,
  idempotencyKey: string,
): Promise<unknown> {
  return (await apiClient.patch(debtPaths.repay(id), body, keyed(idempotencyKey))).data;
}

export async function addDebtEntry(
  id: string,
  body: DebtEntryBody,
  idempotencyKey: string,
): Promise<unknown> {
  return (await apiClient.patch(debtPaths.addDebt(id), body, keyed(idempotencyKey))).data;
}

export async function deleteDebt(id: string, idempotencyKey: string): Promise<unknown> {
  return (await apiClient.delete(debtPath(id), keyed(idempotencyKey))).data;
}
