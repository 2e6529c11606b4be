import { useCallback, useEffect, useState } from 'react';
import { loadCachedList } from '@/offline/cache/cached-list';
import { useFeatureSyncedAt } from '@/offline/queues/mutation-queue';
import { getInventory } from '../api/fashion-service';
import { FASHION_WRITES } from './fashion-writes';
import type { FashionItem } from './fashion-types';

export interface FashionStock {
  items: FashionItem[];
  loading: boolean;
  /** The items shown are the last snapshot, not the service's answer. */
  offline: boolean;
  reload: () => void;
}

/**
 * The fashion stock for a query, loaded at once on every change of it, when a
 * queued fashion change reaches the service, and on `reload`. A failed load
 * falls back to the snapshot under `cacheKey`; with none, what was shown stays.
 */
export function useFashionStock(cacheKey: string, query: Record<string, string>): FashionStock {
  const [items, setItems] = useState<FashionItem[]>([]);
  const [loading, setLoading] = useState(true);
  const [offline, setOffline] = useState(false);
  const [reloads, setReloads] = useState(0);
  const syncedAt = useFeatureSyncedAt(FASHION_WRITES);
  const queryText = JSON.stringify(query);

  useEffect(() => {
    let current = true;
    setLoading(true);
    const params = JSON.parse(queryText) as Record<string, string>;
    void loadCachedList<FashionItem>(cacheKey, () => getInventory(params)).then((result) => {
      if (!current) return;
      if (result.source !== 'none') {
        setItems(result.data);
        setOffline(result.source === 'cache');
      }
      setLoading(false);
    });
    return () => {
      current = false;
    };
  }, [cacheKey, queryText, reloads, syncedAt]);

  // The rows give way to the loading line at once, not a render later.
  const reload = useCallback(() => {
    setLoading(true);
    setReloads((n) => n + 1);
  }, []);
  return { items, loading, offline, reload };
}
