import type { ReactNode } from 'react';
import { useBranches } from '@/core/reference/use-reference-lists';
import { BranchSelect } from '@/core/ui/reference-selects';
import { PaginationBar } from '@/core/ui/pagination-bar';
import type { AnalyticsView } from '../use-analytics';

/** A page's title with its branch filter and any further filters after it. */
export function AnalyticsHeader({
  title,
  branchId,
  onBranchChange,
  children,
}: {
  title: string;
  branchId: string;
  onBranchChange: (branchId: string) => void;
  children?: ReactNode;
}) {
  const { branches } = useBranches();
  return (
    <div className="page-header">
      <h2 className="page-title">{title}</h2>
      <div className="an-filters">
        <BranchSelect
          aria-label="Branch"
          branches={branches}
          placeholder="All Branches"
          value={branchId}
          onChange={onBranchChange}
        />
        {children}
      </div>
    </div>
  );
}

export interface FigureCard {
  label: string;
  value: string;
  /** Colours the figure: the brand colour or the success colour. */
  tone?: 'brand' | 'success';
}

export function FigureCards({ cards }: { cards: readonly FigureCard[] }) {
  return (
    <div className="an-cards">
      {cards.map((card) => (
        <div key={card.label} className="an-card">
          <div className="an-card-label">{card.label}</div>
          <div className={card.tone ? `an-card-value an-${card.tone}` : 'an-card-value'}>
            {card.value}
          </div>
        </div>
      ))}
    </div>
  );
}

/**
 * Everything under a page's header: "Loading…" while a load runs, else the
 * cards, the table (or `emptyText`) and the pagination bar.
 */
export function AnalyticsBody<T extends { items: unknown[] }>({
  view,
  cards,
  emptyText,
  table,
}: {
  view: AnalyticsView<T>;
  cards: readonly FigureCard[];
  emptyText: string;
  table: ReactNode;
}) {
  if (view.loading) return <div className="an-placeholder">Loading…</div>;
  return (
    <>
      <FigureCards cards={cards} />
      {view.answer.items.length === 0 ? (
        <div className="an-placeholder">{emptyText}</div>
      ) : (
        <div className="table-wrap">{table}</div>
      )}
      <PaginationBar
        meta={view.meta}
        shown={view.rows.length}
        label="items"
        onPageChange={view.setPage}
        onLimitChange={view.setLimit}
      />
    </>
  );
}
