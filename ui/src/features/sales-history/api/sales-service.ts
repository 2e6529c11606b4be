// The sales service: the requests screens make to read sales from the
// service's `/sales` resource, each returning the answer body. Sales are
// written only by the offline sales queue, which can keep a sale while there
// is no connection.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '@/core/api/api-client';
import { unwrapResult } from '@/core/api/envelope';
import type { Sale } from '@/core/records/sales/sale';

/** The sales list query; members in the order the service is sent them, each only when set. */
export interface SalesQuery {
  page?: number;
  limit?: number;
  search?: string;
  branchId?: string;
  category?: string;
  date?: string;
  startDate?: string;
  endDate?: string;
  month?: number | string;
  year?: number | string;
  [member: string]: unknown;
}

function compact(query: object | undefined): Record<string, string | number> | undefined {
  if (!query) return undefined;
  const out: Record<string, string | number> = {};
  for (const [k, v] of Object.entries(query)) {
    if (v === undefined || v === null || v === '') continue;
    out[k] = v as string | number;
  }
  return out;
}

export async function getSales(
  query: SalesQuery = {},
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (await apiClient.get('/sales', { ...config, params: compact(query) })).data;
}

export async function getSaleById(id: string, config?: AxiosRequestConfig): Promise<unknown> {
  return (await apiClient.get(`/sales/${encodeURIComponent(id)}`, config)).data;
}

/** The sale of a get or create answer: its `data`, else the body. */
export function readSale(body: unknown): Sale {
  return unwrapResult<Sale>(body) ?? {};
}
