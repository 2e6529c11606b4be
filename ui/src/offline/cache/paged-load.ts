import { isNoConnectionError } from '@/core/api/api-errors';
import type { PageMeta } from '@/core/paging/page-meta';
import { readCache, writeCache } from './local-cache';

export type { PageMeta };

/** A paged list answer: the rows in `data`, paging in `meta`, and any further figures. */
export interface PagedAnswer<R> {
  data?: R[] | null;
  /** Page meta as the service sent it; anything that is not an object counts as absent. */
  meta?: unknown;
  [member: string]: unknown;
}

export interface CachedPageRequest<R> {
  key: string;
  /** The page size asked for; fills the paging when the answer or snapshot has none. */
  limit: number;
  /** Sends the list request; resolves with the answer body. */
  fetch: () => Promise<PagedAnswer<R>>;
  /** Further answer members kept in the snapshot and restored from it (the sales day figures). */
  extraMembers?: readonly string[];
  /** Lays pending changes over the rows, live or cached alike. */
  overlay?: (rows: R[]) => R[];
}

export type CachedPageResult<R> =
  | { source: 'live' | 'cache'; rows: R[]; meta: PageMeta; extras: Record<string, unknown> }
  | { source: 'error'; error: unknown };

function pickExtras(from: Record<string, unknown>, members: readonly string[]) {
  const extras: Record<string, unknown> = {};
  for (const m of members) if (from[m] !== undefined) extras[m] = from[m];
  return extras;
}

function metaOr(meta: unknown, fallback: PageMeta): PageMeta {
  return meta && typeof meta === 'object'
    ? { ...fallback, ...(meta as Partial<PageMeta>) }
    : fallback;
}

/**
 * One load of a cached paged list. A live answer is shown and written as the
 * snapshot of `key`; a request that never got an answer falls back to that
 * snapshot. Any answer from the service, even an error status, is an error:
 * showing stale rows then would hide a real fault.
 */
export async function loadCachedPage<R>(req: CachedPageRequest<R>): Promise<CachedPageResult<R>> {
  const extraMembers = req.extraMembers ?? [];
  const overlay = req.overlay ?? ((rows: R[]) => rows);
  try {
    const answer = (await req.fetch()) ?? {};
    const rows = Array.isArray(answer.data) ? answer.data : [];
    const extras = pickExtras(answer, extraMembers);
    writeCache(req.key, { data: rows, meta: answer.meta, ...extras });
    const meta = metaOr(answer.meta, { total: 0, page: 1, lastPage: 1, limit: req.limit });
    return { source: 'live', rows: overlay(rows), meta, extras };
  } catch (error) {
    if (!isNoConnectionError(error)) return { source: 'error', error };
    const entry = readCache<PagedAnswer<R>>(req.key);
    const snapshot = entry?.data;
    if (!snapshot || typeof snapshot !== 'object') return { source: 'error', error };
    const rows = Array.isArray(snapshot.data) ? snapshot.data : [];
    const meta = metaOr(snapshot.meta, {
      total: rows.length,
      page: 1,
      lastPage: 1,
      limit: req.limit,
    });
    return {
      source: 'cache',
      rows: overlay(rows),
      meta,
      extras: pickExtras(snapshot, extraMembers),
    };
  }
}
