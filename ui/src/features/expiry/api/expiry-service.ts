// The expiry reads of the inventory service. Each is one request returning
// the response body; the page reports failures in its own words.

import { apiClient } from '@/core/api/api-client';

const quiet = { suppressToast: true } as const;

/** GET /inventory/expiry: a paged answer `{ data, meta }` of items with expiry facts. */
export async function getExpiryList(query: Record<string, string | number>): Promise<unknown> {
  return (await apiClient.get('/inventory/expiry', { ...quiet, params: query })).data;
}

/** GET /inventory/expiry/summary: the counters of the business, or of one branch. */
export async function getExpirySummary(query: Record<string, string>): Promise<unknown> {
  return (await apiClient.get('/inventory/expiry/summary', { ...quiet, params: query })).data;
}
