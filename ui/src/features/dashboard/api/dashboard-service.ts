// The dashboard's one request. It answers the body; lib/dashboard-stats reads it.

import { apiClient } from '@/core/api/api-client';

/** `GET /analytics/dashboard`, with `?branchId=` only when a branch is given. */
export async function getDashboardStats(branchId?: string): Promise<unknown> {
  const params = branchId ? { branchId } : undefined;
  return (await apiClient.get('/analytics/dashboard', { params })).data;
}
