import { useEffect, useState } from 'react';
import { recordId } from '../api/envelope';
import { branchId, branchName, getBranches, readBranchList, type Branch } from './branch-service';
import { getBusinessCategories, type BusinessCategory } from './category-service';

export interface SelectOption {
  value: string;
  label: string;
}

export function branchOptions(branches: readonly Branch[]): SelectOption[] {
  return branches.flatMap((b) => {
    const value = branchId(b);
    return value ? [{ value, label: branchName(b) }] : [];
  });
}

export function categoryOptions(categories: readonly BusinessCategory[]): SelectOption[] {
  return categories.flatMap((c) => {
    const value = recordId(c);
    return value ? [{ value, label: c.name ?? '' }] : [];
  });
}

/** The category list of an unpaged answer: a plain array (tolerating a `data` wrapper). */
export function readCategoryList(body: unknown): BusinessCategory[] {
  if (Array.isArray(body)) return body as BusinessCategory[];
  const data = body && typeof body === 'object' ? (body as { data?: unknown }).data : undefined;
  return Array.isArray(data) ? (data as BusinessCategory[]) : [];
}

/**
 * The business's branches, read once when the screen opens. A failure leaves
 * the list empty without a message; the selector simply offers nothing.
 */
export function useBranches(): { branches: Branch[]; loading: boolean } {
  const [state, setState] = useState<{ branches: Branch[]; loading: boolean }>({
    branches: [],
    loading: true,
  });
  useEffect(() => {
    let live = true;
    getBranches({ suppressToast: true })
      .then((body) => live && setState({ branches: readBranchList(body), loading: false }))
      .catch(() => live && setState({ branches: [], loading: false }));
    return () => {
      live = false;
    };
  }, []);
  return state;
}

/** The business categories, read once when the screen opens; empty on failure. */
export function useBusinessCategories(): { categories: BusinessCategory[]; loading: boolean } {
  const [state, setState] = useState<{ categories: BusinessCategory[]; loading: boolean }>({
    categories: [],
    loading: true,
  });
  useEffect(() => {
    let live = true;
    getBusinessCategories(undefined, { suppressToast: true })
      .then((body) => live && setState({ categories: readCategoryList(body), loading: false }))
      .catch(() => live && setState({ categories: [], loading: false }));
    return () => {
      live = false;
    };
  }, []);
  return state;
}
