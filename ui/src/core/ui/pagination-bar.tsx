import {
  PAGE_SIZES,
  pageItems,
  readPageMeta,
  showingText,
  type PageMeta,
} from '../paging/page-meta';

export interface PaginationBarProps {
  meta: Partial<PageMeta> | null | undefined;
  /** Rows actually on screen; worked out from the meta when absent. */
  shown?: number;
  /** What is counted, e.g. "items". */
  label: string;
  pageSizes?: readonly number[];
  onPageChange: (page: number) => void;
  /** Lists also go back to page 1 when the size changes. */
  onLimitChange: (limit: number) => void;
}

export function PaginationBar({
  meta: rawMeta,
  shown,
  label,
  pageSizes = PAGE_SIZES,
  onPageChange,
  onLimitChange,
}: PaginationBarProps) {
  const meta = readPageMeta(rawMeta);
  const { page, lastPage, limit } = meta;
  const atStart = page <= 1;
  const atEnd = page >= lastPage;
  const sizes = pageSizes.includes(limit) ? pageSizes : [...pageSizes, limit].sort((a, b) => a - b);

  return (
    <div className="pagination-bar">
      <div className="pagination-size">
        <span>Rows per page</span>
        <select
          className="select-field pagination-select"
          value={limit}
          aria-label="Rows per page"
          onChange={(e) => onLimitChange(Number(e.target.value))}
        >
          {sizes.map((size) => (
            <option key={size} value={size}>
              {size}
            </option>
          ))}
        </select>
      </div>
      <span className="pagination-showing">{showingText(meta, label, shown)}</span>
      <div className="pagination-pages">
        <button
          type="button"
          className="pagination-btn"
          disabled={atStart}
          onClick={() => onPageChange(1)}
        >
          «
        </button>
        <button
          type="button"
          className="pagination-btn"
          disabled={atStart}
          onClick={() => onPageChange(page - 1)}
        >
          Prev
        </button>
        {pageItems(page, lastPage).map((item, i) =>
          item === '…' ? (
            <span key={`gap-${i}`} className="pagination-gap">
              …
            </span>
          ) : (
            <button
              key={item}
              type="button"
              className={item === page ? 'pagination-btn pagination-current' : 'pagination-btn'}
              aria-current={item === page ? 'page' : undefined}
              onClick={() => onPageChange(item)}
            >
              {item}
            </button>
          ),
        )}
        <button
          type="button"
          className="pagination-btn"
          disabled={atEnd}
          onClick={() => onPageChange(page + 1)}
        >
          Next
        </button>
        <button
          type="button"
          className="pagination-btn"
          disabled={atEnd}
          onClick={() => onPageChange(lastPage)}
        >
          »
        </button>
      </div>
    </div>
  );
}
