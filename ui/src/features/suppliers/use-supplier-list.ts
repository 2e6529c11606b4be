import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { getSuppliers } from './api/suppliers-service';
import {
  SUPPLIER_DEFAULT_LIMIT,
  readSupplierAnswer,
  type SupplierListResult,
} from './lib/supplier-rules';

const LOAD_FAILED_TEXT = 'Failed to load suppliers.';
/** The list waits this long after the last change of search, page or size. */
const RELOAD_DELAY_MS = 300;

export interface SupplierList extends SupplierListResult {
  loading: boolean;
  page: number;
  limit: number;
  setPage: (page: number) => void;
  /** Also goes back to page 1. */
  setLimit: (limit: number) => void;
  reload: () => void;
}

export function useSupplierList(search: string): SupplierList {
  const [page, setPage] = useState(1);
  const [limit, setLimitState] = useState(SUPPLIER_DEFAULT_LIMIT);
  const [result, setResult] = useState<SupplierListResult>(() => readSupplierAnswer([], limit));
  const [loading, setLoading] = useState(false);
  const [reloadToken, setReloadToken] = useState(0);

  const [seenSearch, setSeenSearch] = useState(search);
  if (seenSearch !== search) {
    setSeenSearch(search);
    setPage(1);
  }

  const immediate = useRef(true);
  const sequence = useRef(0);
  useEffect(() => {
    const timer = setTimeout(
      () => {
        immediate.current = false;
        const run = ++sequence.current;
        setLoading(true);
        getSuppliers({ page, limit, search })
          .then((body) => {
            if (run === sequence.current) setResult(readSupplierAnswer(body, limit));
          })
          .catch((err: unknown) => {
            if (run !== sequence.current) return;
            console.error('[suppliers] load failed:', err);
            toast.error(LOAD_FAILED_TEXT);
          })
          .finally(() => {
            if (run === sequence.current) setLoading(false);
          });
      },
      immediate.current ? 0 : RELOAD_DELAY_MS,
    );
    return () => clearTimeout(timer);
  }, [page, limit, search, reloadToken]);

  const setLimit = useCallback((next: number) => {
    setPage(1);
    setLimitState(next);
  }, []);
  const reload = useCallback(() => {
    immediate.current = true;
    setReloadToken((n) => n + 1);
  }, []);

  return { ...result, loading, page, limit, setPage, setLimit, reload };
}
