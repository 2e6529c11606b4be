import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { loadCachedPage, type PagedAnswer, type PageMeta } from './paged-load';

/** Lists wait this long after the last change of a filter, page or page size. */
const LIST_RELOAD_DELAY_MS = 300;

export interface CachedPagedListOptions<R, F> {
  /**
   * The search text and filters. Compared by value (JSON text): a change sets
   * the page back to 1 and schedules a reload.
   */
  filters: F;
  initialLimit?: number;
  cacheKey: (filters: F, page: number, limit: number) => string;
  fetchPage: (filters: F, page: number, limit: number) => Promise<PagedAnswer<R>>;
  /** The screen's own failure sentence, e.g. "Failed to load inventory.". */
  failureMessage: string;
  overlay?: (rows: R[]) => R[];
  extraMembers?: readonly string[];
  /** Any value whose change should reload the list (e.g. the moment a queued change was sent). */
  reloadKey?: unknown;
}

export interface CachedPagedList<R> {
  rows: R[];
  meta: PageMeta;
  /** Further figures of the last answer or snapshot (only members that were present). */
  extras: Record<string, unknown>;
  loading: boolean;
  /** Rows come from the snapshot: show the offline banner. */
  offline: boolean;
  page: number;
  limit: number;
  setPage: (page: number) => void;
  setLimit: (limit: number) => void;
  /** Loads again at once with the current parameters. */
  reload: () => void;
}

/**
 * The cached paged list load of a list screen: debounced reloads, page reset on
 * filter changes, snapshot fallback without a connection, and the screen's
 * error toast when neither the service nor a snapshot can supply rows.
 */
export function useCachedPagedList<R, F>(opts: CachedPagedListOptions<R, F>): CachedPagedList<R> {
  const initialLimit = opts.initialLimit ?? 20;
  const [page, setPage] = useState(1);
  const [limit, setLimit] = useState(initialLimit);
  const [rows, setRows] = useState<R[]>([]);
  const [meta, setMeta] = useState<PageMeta>({
    total: 0,
    page: 1,
    lastPage: 1,
    limit: initialLimit,
  });
  const [extras, setExtras] = useState<Record<string, unknown>>({});
  const [loading, setLoading] = useState(false);
  const [offline, setOffline] = useState(false);
  const [reloadToken, setReloadToken] = useState(0);

  const filtersKey = JSON.stringify(opts.filters ?? null);
  const [seenFiltersKey, setSeenFiltersKey] = useState(filtersKey);
  if (seenFiltersKey !== filtersKey) {
    setSeenFiltersKey(filtersKey);
    setPage(1);
  }

  // The latest options, read when the timer fires, so callers may pass fresh
  // closures on every render without restarting the wait.
  const optsRef = useRef(opts);
  useEffect(() => {
    optsRef.current = opts;
  });
  const firstLoad = useRef(true);
  const sequence = useRef(0);

  useEffect(() => {
    const delay = firstLoad.current ? 0 : LIST_RELOAD_DELAY_MS;
    const timer = setTimeout(() => {
      firstLoad.current = false;
      const o = optsRef.current;
      const run = ++sequence.current;
      setLoading(true);
      void loadCachedPage<R>({
        key: o.cacheKey(o.filters, page, limit),
        limit,
        fetch: () => o.fetchPage(o.filters, page, limit),
        extraMembers: o.extraMembers,
        overlay: o.overlay,
      }).then((result) => {
        // An older load that answers late must not replace a newer one.
        if (run !== sequence.current) return;
        if (result.source === 'error') {
          console.error('[cachedList] load failed:', result.error);
          toast.error(o.failureMessage);
        } else {
          setRows(result.rows);
          setMeta(result.meta);
          setExtras(result.extras);
          setOffline(result.source === 'cache');
        }
        setLoading(false);
      });
    }, delay);
    return () => clearTimeout(timer);
  }, [filtersKey, page, limit, reloadToken, opts.reloadKey]);

  const reload = useCallback(() => {
    firstLoad.current = true;
    setReloadToken((n) => n + 1);
  }, []);

  return { rows, meta, extras, loading, offline, page, limit, setPage, setLimit, reload };
}
