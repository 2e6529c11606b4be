import { readPageMeta, type PageMeta } from '../paging/page-meta';

export interface PrevNextFooterProps {
  meta: Partial<PageMeta> | null | undefined;
  /** The page asked for; Next stops at the answer's last page. */
  page: number;
  /** Rows on screen, queued rows included. */
  shown: number;
  onPage: (page: number) => void;
}

/** "Showing a–b of n", Prev, "Page x of y", Next: the ledgers' fixed-size paging. */
export function PrevNextFooter({ meta: rawMeta, page, shown, onPage }: PrevNextFooterProps) {
  const meta = readPageMeta(rawMeta);
  const offset = (meta.page - 1) * meta.limit;
  const first = shown === 0 ? 0 : offset + 1;
  return (
    <div className="prev-next-footer">
      <span>{`Showing ${first}–${offset + shown} of ${meta.total}`}</span>
      <button
        type="button"
        className="pagination-btn"
        disabled={page <= 1}
        onClick={() => onPage(Math.max(1, page - 1))}
      >
        Prev
      </button>
      <span>{`Page ${meta.page} of ${meta.lastPage}`}</span>
      <button
        type="button"
        className="pagination-btn"
        disabled={page >= meta.lastPage}
        onClick={() => onPage(page + 1)}
      >
        Next
      </button>
    </div>
  );
}
