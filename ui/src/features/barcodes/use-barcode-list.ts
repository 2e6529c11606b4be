import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { getItems } from '@/core/records/inventory/inventory-service';
import {
  BARCODE_ROWS_PER_PAGE,
  BLANK_BARCODE_FILTERS,
  barcodeListQuery,
  readBarcodePage,
  type BarcodeFilters,
  type BarcodeListResult,
} from './lib/barcode-rules';

const LOAD_FAILED_TEXT = 'Failed to load items.';
/** The list waits this long after the last change of a filter, the page or its size. */
const RELOAD_DELAY_MS = 300;

export interface BarcodeList extends BarcodeListResult {
  loading: boolean;
  filters: BarcodeFilters;
  page: number;
  limit: number;
  /** Changes one filter and goes back to page 1. */
  setFilter: <K extends keyof BarcodeFilters>(key: K, value: BarcodeFilters[K]) => void;
  setPage: (page: number) => void;
  /** Also goes back to page 1. */
  setLimit: (limit: number) => void;
  /** Loads the current page again at once (after a write). */
  reload: () => void;
}

export function useBarcodeList(): BarcodeList {
  const [filters, setFilters] = useState<BarcodeFilters>(BLANK_BARCODE_FILTERS);
  const [page, setPage] = useState(1);
  const [limit, setLimitState] = useState(BARCODE_ROWS_PER_PAGE);
  const [result, setResult] = useState<BarcodeListResult>(() => readBarcodePage(null, limit));
  const [loading, setLoading] = useState(true);
  const [reloadToken, setReloadToken] = useState(0);

  // The first load and reloads after a write go at once; changes wait.
  const immediate = useRef(true);
  const sequence = useRef(0);
  useEffect(() => {
    const timer = setTimeout(
      () => {
        immediate.current = false;
        const run = ++sequence.current;
        setLoading(true);
        getItems(barcodeListQuery(filters, page, limit), { suppressToast: true })
          .then((body) => {
            if (run === sequence.current) setResult(readBarcodePage(body, limit));
          })
          .catch((err: unknown) => {
            if (run !== sequence.current) return;
            console.error('[barcodes] load failed:', err);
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
    <K extends keyof BarcodeFilters>(key: K, value: BarcodeFilters[K]) => {
      setFilters((f) => ({ ...f, [key]: value }));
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
