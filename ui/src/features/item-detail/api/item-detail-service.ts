// The two reads of one item's page. Each is one request returning the
// response body; the page reports failures in its own words.

import { apiClient } from '@/core/api/api-client';

const quiet = { suppressToast: true } as const;
const itemPath = (id: string) => `/inventory/${encodeURIComponent(id)}`;

/** GET /inventory/<id>/details: the item with its adjustment `stats`. */
export async function getItemDetails(id: string): Promise<unknown> {
  return (await apiClient.get(`${itemPath(id)}/details`, quiet)).data;
}

/** GET /inventory/<id>/history: the item's stock adjustments. */
export async function getItemHistory(id: string): Promise<unknown> {
  return (await apiClient.get(`${itemPath(id)}/history`, quiet)).data;
}
