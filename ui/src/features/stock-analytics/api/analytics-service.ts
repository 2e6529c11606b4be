// The two analytics reads. Each is one request whose whole body is the
// answer; the pages report failures themselves.

import { apiClient } from '@/core/api/api-client';

/** GET /inventory/analytics/stock, with `branchId` when one is chosen. */
export async function getStockAnalytics(query: Record<string, string>): Promise<unknown> {
  const response = await apiClient.get('/inventory/analytics/stock', {
    params: query,
    suppressToast: true,
  });
  return response.data;
}

/** GET /sales/analytics/available-items, with `branchId`, `startDate`, `endDate` when set. */
export async function getAvailableItemsSalesAnalytics(
  query: Record<string, string>,
): Promise<unknown> {
  const response = await apiClient.get('/sales/analytics/available-items', {
    params: query,
    suppressToast: true,
  });
  return response.data;
}
