import type { PageMeta } from '@/core/paging/page-meta';
import { showingRange } from '../lib/history-rows';

const SALES_PAGE_SIZES = [10, 20, 50, 100] as const;

export interface SalesPagingBarProps {
  meta: PageMeta;
  /** The page asked for, which may run ahead of the answer's `meta.page` while loading. */
  page: number;
  limit: number;
  /** Rows on screen after the view tab's filter (queued sales not counted). */
  shown: number;
  onPageChange: (page: number) => void;
  onLimitChange: (limit: number) => void;
}

export function SalesPagingBar({
  meta,
  page,
  limit,
  shown,
  onPageChange,
  onLimitChange,
}: SalesPagingBarProps) {
  const { first, last } = showingRange(meta, shown);
  return (
    <div className="sh-paging">
      <div className="sh-paging-left">
        <span>Rows per page</span>
        <select
          className="select-field"
          aria-label="Rows per page"
          value={limit}
          onChange={(e) => onLimitChange(Number(e.target.value))}
        >
          {SALES_PAGE_SIZES.map((size) => (
            <option key={size} value={size}>
              {size}
            </option>
          ))}
        </select>
        <span>
          Showing {first}–{last} of {meta.total}
        </span>
      </div>
      <div className="sh-paging-right">
        <button
          type="button"
          className="btn btn-secondary btn-sm"
          disabled={page <= 1}
          onClick={() => onPageChange(Math.max(1, page - 1))}
        >
          Prev
        </button>
        <span>
          Page {meta.page} of {meta.lastPage}
        </span>
        <button
          type="button"
          className="btn btn-secondary btn-sm"
          disabled={page >= meta.lastPage}
          onClick={() => onPageChange(page + 1)}
        >
          Next
        </button>
      </div>
    </div>
  );
}
