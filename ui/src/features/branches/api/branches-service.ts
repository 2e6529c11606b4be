// The branch operations of the branch pages, and the reads of a branch's
// staff and sales. One request each, returning the answer body; the pages
// report failures themselves, so every request goes out with `suppressToast`.
// Branch writes are online only: they never enter the offline queues.

import { apiClient } from '@/core/api/api-client';
import type { BranchForm } from '@/core/reference/branch-service';

const quiet = { suppressToast: true };

const branchPath = (id: string) => `/branches/${encodeURIComponent(id)}`;

export async function getBranchById(id: string): Promise<unknown> {
  return (await apiClient.get(branchPath(id), quiet)).data;
}

export async function getBranchMetrics(id: string): Promise<unknown> {
  return (await apiClient.get(`${branchPath(id)}/metrics`, quiet)).data;
}

export async function createBranch(form: BranchForm): Promise<unknown> {
  return (await apiClient.post('/branches', form, quiet)).data;
}

export async function updateBranch(id: string, form: BranchForm): Promise<unknown> {
  return (await apiClient.patch(branchPath(id), form, quiet)).data;
}

export async function deleteBranch(id: string): Promise<unknown> {
  return (await apiClient.delete(branchPath(id), quiet)).data;
}

/** GET /users?branchId=: the staff list as the staff service answers it. */
export async function getBranchStaff(branchId: string): Promise<unknown> {
  return (await apiClient.get('/users', { ...quiet, params: { branchId } })).data;
}

export interface BranchPageQuery {
  branchId: string;
  page: number;
  limit: number;
}

/** GET /sales?branchId=&page=&limit=: `{ data, meta }`. */
export async function getBranchSales(query: BranchPageQuery): Promise<unknown> {
  return (await apiClient.get('/sales', { ...quiet, params: query })).data;
}
