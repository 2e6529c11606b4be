import { readCache, writeCache } from './local-cache';

export type CachedListResult<T> =
  { source: 'live' | 'cache'; data: T } | { source: 'none'; error: unknown };

/** The list of a plain (unpaged) answer: its `data`, else the answer itself, else empty. */
function listOf<T>(answer: unknown): T[] {
  if (answer && typeof answer === 'object' && 'data' in answer) {
    const data = (answer as { data: unknown }).data;
    if (data !== undefined && data !== null) return Array.isArray(data) ? (data as T[]) : [];
  }
  return Array.isArray(answer) ? (answer as T[]) : [];
}

/**
 * The cached load of an unpaged list under a fixed key. Unlike the paged
 * lists, any failure (with or without an answer) falls back to the snapshot;
 * with no snapshot the caller keeps what it showed and shows no error.
 */
export async function loadCachedList<T>(
  key: string,
  fetch: () => Promise<unknown>,
): Promise<CachedListResult<T[]>> {
  try {
    const list = listOf<T>(await fetch());
    writeCache(key, list);
    return { source: 'live', data: list };
  } catch (error) {
    console.warn(`[cachedList] ${key} failed, trying the last snapshot:`, error);
    const entry = readCache<T[]>(key);
    if (entry && entry.data !== undefined && entry.data !== null) {
      return { source: 'cache', data: entry.data };
    }
    return { source: 'none', error };
  }
}

/**
 * A list of which only the first record is kept (a client's measurements):
 * live, the whole list, its first record kept as the snapshot under `key`;
 * from the snapshot, that one record.
 */
export async function loadCachedFirstRecord<T>(
  key: string,
  fetch: () => Promise<unknown>,
): Promise<
  { source: 'live'; data: T[] } | { source: 'cache'; data: T } | { source: 'none'; error: unknown }
> {
  try {
    const list = listOf<T>(await fetch());
    if (list.length > 0) writeCache(key, list[0]);
    return { source: 'live', data: list };
  } catch (error) {
    console.warn(`[cachedList] ${key} failed, trying the last snapshot:`, error);
    const entry = readCache<T>(key);
    if (entry && entry.data !== undefined && entry.data !== null) {
      return { source: 'cache', data: entry.data };
    }
    return { source: 'none', error };
  }
}
