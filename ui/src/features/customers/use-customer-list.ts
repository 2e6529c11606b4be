import { useCallback, useEffect, useRef, useState } from 'react';
import { readPageMeta, type PageMeta } from '@/core/paging/page-meta';
import { toast } from '@/core/notify/toast-store';
import type { Customer } from '@/core/records/customers/customer';
import { getCustomers } from '@/core/records/customers/customers-service';
import { customerListQuery } from './lib/customer-rules';

const CUSTOMERS_LOAD_FAILED_TEXT = 'Failed to load customers.';

/** The list waits this long after the last change of page, size, search or status. */
const CUSTOMERS_RELOAD_DELAY_MS = 300;

export interface CustomerList {
  rows: Customer[];
  meta: PageMeta;
  loading: boolean;
  page: number;
  limit: number;
  setPage: (page: number) => void;
  /** Also goes back to page 1. */
  setLimit: (limit: number) => void;
  reload: () => void;
}

/**
 * The customers list. There is no offline snapshot: without the service the
 * rows already shown stay, with the failure toast.
 */
export function useCustomerList(search: string, status: string): CustomerList {
  const [page, setPage] = useState(1);
  const [limit, setLimitState] = useState(20);
  const [rows, setRows] = useState<Customer[]>([]);
  const [meta, setMeta] = useState<PageMeta>(readPageMeta(null));
  const [loading, setLoading] = useState(false);
  const [reloadToken, setReloadToken] = useState(0);

  // A new search text or status starts again from the first page.
  const filterKey = JSON.stringify([search, status]);
  const [seenFilterKey, setSeenFilterKey] = useState(filterKey);
  if (seenFilterKey !== filterKey) {
    setSeenFilterKey(filterKey);
    setPage(1);
  }

  const immediate = useRef(true);
  const sequence = useRef(0);
  useEffect(() => {
    const delay = immediate.current ? 0 : CUSTOMERS_RELOAD_DELAY_MS;
    const timer = setTimeout(() => {
      immediate.current = false;
      const run = ++sequence.current;
      setLoading(true);
      getCustomers(customerListQuery(page, limit, search, status), { suppressToast: true })
        .then((body) => {
          if (run !== sequence.current) return;
          setRows(Array.isArray(body?.data) ? body.data : []);
          setMeta(readPageMeta({ limit, ...(body?.meta ?? {}) }));
        })
        .catch((err: unknown) => {
          if (run !== sequence.current) return;
          console.error('[customers] load failed:', err);
          toast.error(CUSTOMERS_LOAD_FAILED_TEXT);
        })
        .finally(() => {
          if (run === sequence.current) setLoading(false);
        });
    }, delay);
    return () => clearTimeout(timer);
  }, [page, limit, search, status, reloadToken]);

  const setLimit = useCallback((next: number) => {
    setPage(1);
    setLimitState(next);
  }, []);
  const reload = useCallback(() => {
    immediate.current = true;
    setReloadToken((n) => n + 1);
  }, []);

  return { rows, meta, loading, page, limit, setPage, setLimit, reload };
}
