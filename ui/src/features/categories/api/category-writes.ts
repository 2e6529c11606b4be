// The category page's writes to `/categories/business`; the reads every
// category selector shares live with the reference lists. Writes are online
// only: a failure rejects, and the API client adds its own notice.

import { apiClient } from '@/core/api/api-client';
import type { CategoryForm } from '@/core/reference/category-service';

const categoryPath = (id: string) => `/categories/business/${encodeURIComponent(id)}`;

export async function createBusinessCategory(form: CategoryForm): Promise<void> {
  await apiClient.post('/categories/business', form);
}

export async function updateBusinessCategory(id: string, form: CategoryForm): Promise<void> {
  await apiClient.put(categoryPath(id), form);
}

export async function deleteBusinessCategory(id: string): Promise<void> {
  await apiClient.delete(categoryPath(id));
}
