// Business categories: every category selector and the category page read them
// through these operations; each returns the response body.

import type { AxiosRequestConfig } from 'axios';
import { apiClient } from '../api/api-client';
import { recordId } from '../api/envelope';

export interface BusinessCategory {
  _id?: string;
  id?: string;
  name?: string;
  description?: string;
  /** Only false means inactive; missing means active. */
  isActive?: boolean;
  [field: string]: unknown;
}

export interface CategoryForm {
  name: string;
  description?: string;
  isActive?: boolean;
  [field: string]: unknown;
}

export interface CategoryPageQuery {
  page?: number;
  limit?: number;
  /** Name text the service filters every page by; leave it out for no filter. */
  search?: string;
}

/** With `page` and `limit` the body is a paged answer; without them a plain array. */
export async function getBusinessCategories(
  query?: CategoryPageQuery,
  config?: AxiosRequestConfig,
): Promise<unknown> {
  return (await apiClient.get('/categories/business', { ...config, params: query })).data;
}

/**
 * The category label of a record: the embedded object's name, else the matching
 * loaded category's name, else the raw value, else "Uncategorized".
 */
export function categoryLabel(ref: unknown, categories: readonly BusinessCategory[]): string {
  if (ref && typeof ref === 'object') {
    const name = (ref as BusinessCategory).name;
    if (name) return name;
  }
  const id = recordId(ref);
  if (id) {
    const found = categories.find((c) => recordId(c) === id);
    if (found?.name) return found.name;
    return id;
  }
  return 'Uncategorized';
}
