// The catalog service (`/catalog`). Writes are online only: a failure
// rejects, and the API client adds its own notice; nothing is queued.

import { apiClient } from '@/core/api/api-client';
import { unwrapList } from '@/core/api/envelope';
import type { CatalogBody, CatalogItem } from '../lib/catalog-rules';

const itemPath = (id: string) => `/catalog/${encodeURIComponent(id)}`;

/** The whole list: the body's `data`, else the body. */
export async function getCatalogItems(): Promise<CatalogItem[]> {
  const response = await apiClient.get('/catalog', { suppressToast: true });
  return unwrapList<CatalogItem>(response.data);
}

export async function createCatalogItem(body: CatalogBody): Promise<void> {
  await apiClient.post('/catalog', body);
}

export async function updateCatalogItem(id: string, body: CatalogBody): Promise<void> {
  await apiClient.patch(itemPath(id), body);
}

export async function deleteCatalogItem(id: string): Promise<void> {
  await apiClient.delete(itemPath(id));
}
