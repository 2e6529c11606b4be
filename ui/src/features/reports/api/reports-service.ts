// The reports' requests; each answers the response body.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '@/core/api/api-client';

export interface ReportQuery {
  /** Left out (or empty) for every branch. */
  branchId?: string;
  [member: string]: unknown;
}

function present(query: ReportQuery): Record<string, unknown> {
  return Object.fromEntries(
    Object.entries(query).filter(([, v]) => v !== undefined && v !== null && v !== ''),
  );
}

/** `GET /analytics/aggregated-reports`: the whole report, not wrapped in `data`. */
export async function getAggregatedReports(
  query: ReportQuery = {},
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (
    await apiClient.get('/analytics/aggregated-reports', { ...config, params: present(query) })
  ).data;
}

/** `GET /analytics/sales-report` with the query as given (`from`, `to`, `branchId`). */
export async function getSalesReport(
  query: Record<string, unknown> = {},
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (await apiClient.get('/analytics/sales-report', { ...config, params: query })).data;
}
