import { useCallback, useEffect, useRef, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { analyticsQuery, ANALYTICS_DEFAULT_LIMIT, localPage } from './lib/analytics-rules';

export interface AnalyticsSource<T extends { items: unknown[] }> {
  fetch: (query: Record<string, string>) => Promise<unknown>;
  read: (body: unknown) => T;
  /** Shown before any answer has arrived. */
  empty: T;
  failText: string;
  /** Names the page in the console. */
  tag: string;
}

export interface AnalyticsView<T extends { items: unknown[] }> {
  answer: T;
  rows: T['items'];
  meta: ReturnType<typeof localPage>['meta'];
  loading: boolean;
  page: number;
  limit: number;
  setPage: (page: number) => void;
  /** Also goes back to page 1. */
  setLimit: (limit: number) => void;
}

/**
 * Loads one analytics answer when the page opens and again at once on every
 * change of `filters` (which also returns to page 1), then pages its items
 * locally. A failed load keeps the last answer on screen. `source` is a
 * constant of the page's module, so it never changes between renders.
 */
export function useAnalytics<T extends { items: unknown[] }>(
  source: AnalyticsSource<T>,
  filters: Record<string, string>,
): AnalyticsView<T> {
  const [answer, setAnswer] = useState<T>(source.empty);
  const [loading, setLoading] = useState(true);
  const [page, setPage] = useState(1);
  const [limit, setLimitState] = useState(ANALYTICS_DEFAULT_LIMIT);

  const key = JSON.stringify(analyticsQuery(filters));
  const [seenKey, setSeenKey] = useState(key);
  if (seenKey !== key) {
    setSeenKey(key);
    setPage(1);
  }

  const sequence = useRef(0);
  useEffect(() => {
    const { fetch, read, failText, tag } = source;
    const run = ++sequence.current;
    setLoading(true);
    fetch(JSON.parse(key) as Record<string, string>)
      .then((body) => {
        if (run === sequence.current) setAnswer(read(body));
      })
      .catch((err: unknown) => {
        if (run !== sequence.current) return;
        console.error(`[${tag}] load failed:`, err);
        toast.error(failText);
      })
      .finally(() => {
        if (run === sequence.current) setLoading(false);
      });
  }, [source, key]);

  const setLimit = useCallback((next: number) => {
    setPage(1);
    setLimitState(next);
  }, []);

  const { rows, meta } = localPage(answer.items, page, limit);
  return { answer, rows, meta, loading, page, limit, setPage, setLimit };
}
