// Paging arithmetic shared by the pagination bar and the lists paged locally.

export interface PageMeta {
  total: number;
  page: number;
  lastPage: number;
  limit: number;
}

/** A paged answer of the service (or one built on the client). */
export interface Paged<T> {
  data: T[];
  meta: PageMeta;
}

/** The page sizes every list offers. */
export const PAGE_SIZES = [10, 20, 30, 40, 50, 100] as const;

const DEFAULT_PAGE_META: PageMeta = { total: 0, page: 1, lastPage: 1, limit: 20 };

function positiveInt(value: unknown, fallback: number, min: number): number {
  const n = typeof value === 'string' ? Number(value) : value;
  if (typeof n !== 'number' || !Number.isFinite(n)) return fallback;
  return Math.max(min, Math.floor(n));
}

/** A service meta with the defaults filled in for whatever is missing. */
export function readPageMeta(meta: Partial<PageMeta> | null | undefined): PageMeta {
  const m = meta ?? {};
  return {
    total: positiveInt(m.total, DEFAULT_PAGE_META.total, 0),
    page: positiveInt(m.page, DEFAULT_PAGE_META.page, 1),
    lastPage: positiveInt(m.lastPage, DEFAULT_PAGE_META.lastPage, 1),
    limit: positiveInt(m.limit, DEFAULT_PAGE_META.limit, 1),
  };
}

/** The meta of a list paged on the client. */
export function localPageMeta(total: number, page: number, limit: number): PageMeta {
  return { total, page, limit, lastPage: Math.max(1, Math.ceil(total / limit)) };
}

/** The row range the bar reports; `shown` is the number of rows on screen. */
function pageRange(meta: PageMeta, shown?: number): { from: number; to: number } {
  const { page, limit, total } = meta;
  const count = shown ?? Math.min(limit, Math.max(0, total - (page - 1) * limit));
  const from = total === 0 ? 0 : (page - 1) * limit + 1;
  return { from, to: (page - 1) * limit + count };
}

/** Page numbers offered, ascending, with "…" where numbers are skipped. */
export function pageItems(page: number, lastPage: number): Array<number | '…'> {
  const numbers = new Set<number>([1, lastPage]);
  for (const n of [page - 1, page, page + 1]) {
    if (n > 1 && n < lastPage) numbers.add(n);
  }
  const sorted = [...numbers].sort((a, b) => a - b);
  const items: Array<number | '…'> = [];
  sorted.forEach((n, i) => {
    const prev = sorted[i - 1];
    if (prev !== undefined && n - prev > 1) items.push('…');
    items.push(n);
  });
  return items;
}

/** "Showing <from>–<to> of <total> <label>". */
export function showingText(meta: PageMeta, label: string, shown?: number): string {
  const { from, to } = pageRange(meta, shown);
  return `Showing ${from}–${to} of ${meta.total} ${label}`;
}
