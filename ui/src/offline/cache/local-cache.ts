// Last-loaded snapshots of lists, one per cache key, so a screen can still show
// something when the service cannot be reached. Entries never expire and are
// only replaced by the next successful load under the same key.

export const CACHE_PREFIX = 'mercavolt-cache:';

export interface CacheEntry<T = unknown> {
  data: T;
  /** When the snapshot was written (ISO-8601 UTC); informative only. */
  cachedAt: string;
}

/** Stores a snapshot. A full or unavailable storage, or data that cannot be serialised, is ignored. */
export function writeCache(key: string, data: unknown): void {
  try {
    const entry: CacheEntry = { data, cachedAt: new Date().toISOString() };
    localStorage.setItem(CACHE_PREFIX + key, JSON.stringify(entry));
  } catch {
    // The screen already has its live data; losing the snapshot only weakens
    // the next offline load.
  }
}

/** The stored snapshot, or undefined when there is none or its text does not parse. */
export function readCache<T = unknown>(key: string): CacheEntry<T> | undefined {
  try {
    const text = localStorage.getItem(CACHE_PREFIX + key);
    if (text === null) return undefined;
    const parsed: unknown = JSON.parse(text);
    if (!parsed || typeof parsed !== 'object') return undefined;
    return parsed as CacheEntry<T>;
  } catch {
    return undefined;
  }
}
