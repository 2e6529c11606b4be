import { useCallback } from 'react';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { getBranchSales } from '../api/branches-service';
import type { BranchSale } from '../lib/branch-rules';
import { SalesTable } from './sales-table';
import { usePagedView } from './use-paged-view';

export function SalesView({ branchId }: { branchId: string }) {
  const load = useCallback(
    (page: number, limit: number) => getBranchSales({ branchId, page, limit }),
    [branchId],
  );
  const view = usePagedView<BranchSale>(load, 'Failed to load branch sales.');

  if (view.loading) return <div className="br-placeholder">Loading…</div>;
  if (view.rows.length === 0)
    return <div className="br-placeholder">No sales recorded for this branch.</div>;
  return (
    <>
      <SalesTable sales={view.rows} missingReceipt="id" />
      <PaginationBar
        meta={view.meta}
        shown={view.rows.length}
        label="sales"
        onPageChange={view.setPage}
        onLimitChange={view.setLimit}
      />
    </>
  );
}
