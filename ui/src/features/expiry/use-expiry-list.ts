import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { getExpiryList } from './api/expiry-service';
import {
  EXPIRY_PAGE_SIZE,
  INITIAL_FILTERS,
  expiryQuery,
  readExpiryPage,
  type ExpiryFilters,
  type ExpiryPage,
} from './lib/expiry-rules';

const LOAD_FAILED_TEXT = 'Failed to load expiry data.';
/** The list waits this long after the last change of a filter, the page or its size. */
const RELOAD_DELAY_MS = 300;

export interface ExpiryList extends ExpiryPage {
  loading: boolean;
  filters: ExpiryFilters;
  page: number;
  limit: number;
  /** A filter change also goes back to page 1. */
  setFilter: <K extends keyof ExpiryFilters>(field: K, value: ExpiryFilters[K]) => void;
  setPage: (page: number) => void;
  /** Also goes back to page 1. */
  setLimit: (limit: number) => void;
  /** Loads the list again at once, filters unchanged. */
  reload: () => void;
}

export function useExpiryList(): ExpiryList {
  const [filters, setFilters] = useState<ExpiryFilters>(INITIAL_FILTERS);
  const [page, setPage] = useState(1);
  const [limit, setLimitState] = useState(EXPIRY_PAGE_SIZE);
  const [result, setResult] = useState<ExpiryPage>(() => readExpiryPage(undefined, limit));
  const [loading, setLoading] = useState(true);
  const [reloadToken, setReloadToken] = useState(0);

  // The first load and a reload go at once; every other change waits out the pause.
  const immediate = useRef(true);
  const sequence = useRef(0);
  useEffect(() => {
    const timer = setTimeout(
      () => {
        immediate.current = false;
        const run = ++sequence.current;
        setLoading(true);
        getExpiryList(expiryQuery(filters, page, limit))
          .then((body) => {
            if (run === sequence.current) setResult(readExpiryPage(body, limit));
          })
          .catch((err: unknown) => {
            if (run !== sequence.current) return;
            console.error('[expiry] load failed:', err);
            toast.error(LOAD_FAILED_TEXT);
          })
          .finally(() => {
            if (run === sequence.current) setLoading(false);
          });
      },
      immediate.current ? 0 : RELOAD_DELAY_MS,
    );
    return () => clearTimeout(timer);
  }, [filters, page, limit, reloadToken]);

  const setFilter = useCallback(
    <K extends keyof ExpiryFilters>(field: K, value: ExpiryFilters[K]) => {
      setFilters((f) => (f[field] === value ? f : { ...f, [field]: value }));
      setPage(1);
    },
    [],
  );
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
