// The suppliers service (`/suppliers`) and the one debts lookup the page makes.
// Each operation is one request; callers report failures themselves.

import { apiClient } from '@/core/api/api-client';
import type { Supplier, SupplierForm } from '../lib/supplier-rules';

const supplierPath = (id: string) => `/suppliers/${encodeURIComponent(id)}`;

export interface SupplierListQuery {
  page: number;
  limit: number;
  search: string;
}

/** GET /suppliers: a plain array, or `{ data, meta }` (see readSupplierAnswer). */
export async function getSuppliers(query: SupplierListQuery): Promise<unknown> {
  const params: Record<string, string | number> = { page: query.page, limit: query.limit };
  if (query.search) params.search = query.search;
  const response = await apiClient.get('/suppliers', { params, suppressToast: true });
  return response.data;
}

export async function createSupplier(form: SupplierForm): Promise<void> {
  await apiClient.post('/suppliers', form, { suppressToast: true });
}

export async function updateSupplier(id: string, form: SupplierForm): Promise<void> {
  await apiClient.patch(supplierPath(id), form, { suppressToast: true });
}

export async function deleteSupplier(id: string): Promise<void> {
  await apiClient.delete(supplierPath(id), { suppressToast: true });
}

/** The payable debts whose text matches the supplier's name (at most 100). */
export async function getPayableDebtsFor(supplier: Supplier): Promise<unknown> {
  const response = await apiClient.get('/debts', {
    params: { type: 'PAYABLE', search: supplier.name ?? '', limit: 100 },
    suppressToast: true,
  });
  return response.data;
}
