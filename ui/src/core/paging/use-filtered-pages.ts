import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '@/core/notify/toast-store';

/** The list waits this long after the last change of a filter, the page or its size. */
const RELOAD_DELAY_MS = 300;

/** Where a filtered, paged list comes from. Keep it a module constant. */
export interface PagedSource<Filters, Result> {
  initialFilters: Filters;
  pageSize: number;
  /** What the list shows before its first answer, or after a refusal. */
  empty: (limit: number) => Result;
  load: (filters: Filters, page: number, limit: number) => Promise<Result>;
  /** Shown as a toast when a load fails. */
  failedText: string;
  /** Names the list in the console when a load fails. */
  logTag: string;
}

export type FilteredPages<Filters, Result> = Result & {
  loading: boolean;
  filters: Filters;
  page: number;
  limit: number;
  /** Changes one filter and goes back to page 1. */
  setFilter: <K extends keyof Filters>(field: K, value: Filters[K]) => void;
  setPage: (page: number) => void;
  /** Also goes back to page 1. */
  setLimit: (limit: number) => void;
  /** Loads the current page again at once, filters unchanged (after a write). */
  reload: () => void;
};

/**
 * A list read from the service a page at a time under a set of filters. The
 * first load and a reload go at once; every other change waits out a short
 * pause, so typing a search sends one request. An answer that arrives after a
 * newer request was sent is dropped.
 */
export function useFilteredPages<Filters extends object, Result extends object>(
  source: PagedSource<Filters, Result>,
): FilteredPages<Filters, Result> {
  const [filters, setFilters] = useState<Filters>(source.initialFilters);
  const [page, setPage] = useState(1);
  const [limit, setLimitState] = useState(source.pageSize);
  const [result, setResult] = useState<Result>(() => source.empty(source.pageSize));
  const [loading, setLoading] = useState(true);
  const [reloadToken, setReloadToken] = useState(0);

  const immediate = useRef(true);
  const sequence = useRef(0);
  useEffect(() => {
    const timer = setTimeout(
      () => {
        immediate.current = false;
        const run = ++sequence.current;
        setLoading(true);
        source
          .load(filters, page, limit)
          .then((next) => {
            if (run === sequence.current) setResult(next);
          })
          .catch((err: unknown) => {
            if (run !== sequence.current) return;
            console.error(`[${source.logTag}] load failed:`, err);
            toast.error(source.failedText);
          })
          .finally(() => {
            if (run === sequence.current) setLoading(false);
          });
      },
      immediate.current ? 0 : RELOAD_DELAY_MS,
    );
    return () => clearTimeout(timer);
  }, [source, filters, page, limit, reloadToken]);

  const setFilter = useCallback(<K extends keyof Filters>(field: K, value: Filters[K]) => {
    setFilters((f) => (f[field] === value ? f : { ...f, [field]: value }));
    setPage(1);
  }, []);
  const setLimit = useCallback((next: number) => {
    setPage(1);
    setLimitState(next);
  }, []);
  const reload = useCallback(() => {
    immediate.current = true;
    setReloadToken((n) => n + 1);
  }, []);

  return { ...result, loading, filters, page, limit, setFilter, setPage, setLimit, reload };
}
