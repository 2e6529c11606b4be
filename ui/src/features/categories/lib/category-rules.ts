// What the category page works out from the service's answers and its form.

import { readPageMeta, type PageMeta } from '@/core/paging/page-meta';
import type { BusinessCategory, CategoryForm } from '@/core/reference/category-service';

export const CATEGORIES_PER_PAGE = 20;

export interface CategoryListResult {
  rows: BusinessCategory[];
  meta: PageMeta;
}

/**
 * The rows are the body's `data` (anything else reads as none); without a
 * `meta` the answer is taken as one page holding everything received.
 */
export function readCategoryAnswer(body: unknown, limit: number): CategoryListResult {
  const record = body && typeof body === 'object' ? (body as Record<string, unknown>) : {};
  const rows = Array.isArray(record.data) ? (record.data as BusinessCategory[]) : [];
  const meta = record.meta;
  if (!meta || typeof meta !== 'object') {
    return { rows, meta: { total: rows.length, page: 1, lastPage: 1, limit } };
  }
  return { rows, meta: readPageMeta(meta as Partial<PageMeta>) };
}

/** Only an explicit false makes a category inactive. */
export const isCategoryActive = (c: BusinessCategory): boolean => c.isActive !== false;

export const BLANK_CATEGORY_FORM: CategoryForm = { name: '', description: '', isActive: true };

export function categoryFormOf(c: BusinessCategory): CategoryForm {
  return { name: c.name ?? '', description: c.description ?? '', isActive: isCategoryActive(c) };
}

export const deleteCategoryMessage = (c: BusinessCategory): string =>
  `Delete "${c.name ?? ''}"? Items using this category will be uncategorized.`;
