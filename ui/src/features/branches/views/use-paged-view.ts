import { useEffect, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { BRANCH_PAGE_SIZE, readPaged, type PagedRows } from '../lib/branch-rules';

export interface PagedView<T> extends PagedRows<T> {
  loading: boolean;
  setPage: (page: number) => void;
  /** Also goes back to page 1. */
  setLimit: (limit: number) => void;
}

/**
 * One page of a branch's rows, read when the view is shown and at every
 * change of page or size; a later answer replaces an earlier one only when
 * it belongs to the latest request.
 */
export function usePagedView<T>(
  load: (page: number, limit: number) => Promise<unknown>,
  failedText: string,
): PagedView<T> {
  const [page, setPage] = useState(1);
  const [limit, setLimitState] = useState(BRANCH_PAGE_SIZE);
  const [result, setResult] = useState<PagedRows<T>>(() => readPaged<T>(null, BRANCH_PAGE_SIZE));
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let live = true;
    setLoading(true);
    load(page, limit)
      .then((body) => live && setResult(readPaged<T>(body, limit)))
      .catch((err: unknown) => {
        if (!live) return;
        console.error('[branch detail] load failed:', err);
        toast.error(failedText);
        setResult(readPaged<T>(null, limit));
      })
      .finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
  }, [load, failedText, page, limit]);

  return {
    ...result,
    loading,
    setPage,
    setLimit: (next: number) => {
      setPage(1);
      setLimitState(next);
    },
  };
}
