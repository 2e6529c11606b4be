// The expenses service: one request per operation on the service's `/expenses`
// resource, each returning the answer body. Writes carry the mutation queue's
// idempotency key, so a replayed change is performed once.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '@/core/api/api-client';
import type { PagedAnswer } from '@/offline/cache/paged-load';
import type { Expense, ExpenseBody } from '../lib/expense-rules';

const quiet = { suppressToast: true } as const;
const expensePath = (id: string) => `/expenses/${encodeURIComponent(id)}`;

export const expensePaths = { list: '/expenses', one: expensePath };

function keyed(idempotencyKey: string): AxiosRequestConfig {
  return { ...quiet, headers: { 'Idempotency-Key': idempotencyKey } };
}

export async function getExpenses(
  query: Record<string, string | number>,
  config?: AxiosRequestConfig,
): Promise<PagedAnswer<Expense>> {
  return (await apiClient.get('/expenses', { ...config, params: query })).data;
}

export async function getExpenseById(id: string): Promise<unknown> {
  return (await apiClient.get(expensePath(id))).data;
}

export async function createExpense(body: ExpenseBody, idempotencyKey: string): Promise<unknown> {
  return (await apiClient.post('/expenses', body, keyed(idempotencyKey))).data;
}

export async function updateExpense(
  id: string,
  body: ExpenseBody,
  idempotencyKey: string,
): Promise<unknown> {
  return (await apiClient.patch(expensePath(id), body, keyed(idempotencyKey))).data;
}

export async function deleteExpense(id: string, idempotencyKey: string): Promise<unknown> {
  return (await apiClient.delete(expensePath(id), keyed(idempotencyKey))).data;
}
