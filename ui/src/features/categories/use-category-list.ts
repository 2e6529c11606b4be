import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { getBusinessCategories } from '@/core/reference/category-service';
import {
  CATEGORIES_PER_PAGE,
  readCategoryAnswer,
  type CategoryListResult,
} from './lib/category-rules';

const LOAD_FAILED_TEXT = 'Failed to load categories.';
/** The list waits this long after the last change of search, page or size. */
const RELOAD_DELAY_MS = 300;

export interface CategoryList extends CategoryListResult {
  loading: boolean;
  page: number;
  limit: number;
  setPage: (page: number) => void;
  /** Also goes back to page 1. */
  setLimit: (limit: number) => void;
  reload: () => void;
}

/** One page of the business's categories whose names match `search` (the service filters). */
export function useCategoryList(search: string): CategoryList {
  const [page, setPage] = useState(1);
  const [limit, setLimitState] = useState(CATEGORIES_PER_PAGE);
  const [result, setResult] = useState<CategoryListResult>(() => readCategoryAnswer({}, limit));
  const [loading, setLoading] = useState(true);
  const [reloadToken, setReloadToken] = useState(0);

  const [seenSearch, setSeenSearch] = useState(search);
  if (seenSearch !== search) {
    setSeenSearch(search);
    setPage(1);
  }

  const sequence = useRef(0);
  useEffect(() => {
    const timer = setTimeout(() => {
      const run = ++sequence.current;
      setLoading(true);
      getBusinessCategories({ page, limit, search: search || undefined }, { suppressToast: true })
        .then((body) => {
          if (run === sequence.current) setResult(readCategoryAnswer(body, limit));
        })
        .catch((err: unknown) => {
          if (run !== sequence.current) return;
          console.error('[categories] load failed:', err);
          toast.error(LOAD_FAILED_TEXT);
        })
        .finally(() => {
          if (run === sequence.current) setLoading(false);
        });
    }, RELOAD_DELAY_MS);
    return () => clearTimeout(timer);
  }, [page, limit, search, reloadToken]);

  const setLimit = useCallback((next: number) => {
    setPage(1);
    setLimitState(next);
  }, []);
  const reload = useCallback(() => setReloadToken((n) => n + 1), []);

  return { ...result, loading, page, limit, setPage, setLimit, reload };
}
