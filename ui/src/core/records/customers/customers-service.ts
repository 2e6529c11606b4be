// The customers service: one request per operation on the service's
// `/customers` resource, each returning the answer body. Callers that report
// failures themselves pass `suppressToast` in `config`.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '../../api/api-client';
import { unwrapResult } from '../../api/envelope';
import type { PageMeta } from '../../paging/page-meta';
import type { Customer, CustomerForm } from './customer';

export interface CustomerListQuery {
  page?: number;
  limit?: number;
  search?: string;
  status?: string;
}

/** A period of the customer detail: empty for all time, else both days as YYYY-MM-DD. */
export interface PeriodQuery {
  startDate?: string;
  endDate?: string;
}

export interface CustomerPage {
  data?: Customer[] | null;
  meta?: Partial<PageMeta> | null;
  [member: string]: unknown;
}

export interface CustomerSummary {
  totalPurchases?: number;
  totalSpent?: number;
  avgOrderValue?: number;
  lastPurchaseDate?: string | null;
  [member: string]: unknown;
}

export interface CustomerTopProduct {
  itemId?: unknown;
  name?: string;
  totalQuantity?: number;
  salesCount?: number;
  totalAmountSpent?: number;
  [member: string]: unknown;
}

const customerPath = (id: string) => `/customers/${encodeURIComponent(id)}`;

/** Leaves out empty members so the service sees only the filters in force. */
function compact(query: object | undefined): Record<string, string | number> | undefined {
  if (!query) return undefined;
  const out: Record<string, string | number> = {};
  for (const [k, v] of Object.entries(query)) {
    if (v === undefined || v === null || v === '') continue;
    out[k] = v as string | number;
  }
  return out;
}

/** GET /customers: `{ data, meta }`. */
export async function getCustomers(
  query: CustomerListQuery = {},
  config?: AxiosRequestConfig,
): Promise<CustomerPage> {
  return (await apiClient.get('/customers', { ...config, params: compact(query) })).data;
}

export async function getCustomer(id: string, config?: AxiosRequestConfig): Promise<unknown> {
  return (await apiClient.get(customerPath(id), config)).data;
}

export async function createCustomer(
  body: CustomerForm,
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (await apiClient.post('/customers', body, config)).data;
}

export async function updateCustomer(
  id: string,
  body: CustomerForm,
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (await apiClient.patch(customerPath(id), body, config)).data;
}

export async function archiveCustomer(id: string, config?: AxiosRequestConfig): Promise<unknown> {
  return (await apiClient.patch(`${customerPath(id)}/archive`, undefined, config)).data;
}

/** Rejects with status 409 when the customer has sales (archive them instead). */
export async function deleteCustomer(id: string, config?: AxiosRequestConfig): Promise<void> {
  await apiClient.delete(customerPath(id), config);
}

export async function getCustomerSales(
  id: string,
  query: PeriodQuery & { page?: number; limit?: number } = {},
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (await apiClient.get(`${customerPath(id)}/sales`, { ...config, params: compact(query) }))
    .data;
}

export async function getCustomerSummary(
  id: string,
  query: PeriodQuery = {},
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (await apiClient.get(`${customerPath(id)}/summary`, { ...config, params: compact(query) }))
    .data;
}

export async function getCustomerTopProducts(
  id: string,
  query: PeriodQuery = {},
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (
    await apiClient.get(`${customerPath(id)}/top-products`, {
      ...config,
      params: compact({ ...query, limit: 5 }),
    })
  ).data;
}

/** The customer of a create, update or get answer: its `data`, else the body. */
export function readCustomer(body: unknown): Customer {
  return unwrapResult<Customer>(body) ?? {};
}
