import { useCallback } from 'react';
import { recordId } from '@/core/api/envelope';
import { formatNaira } from '@/core/format';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { getItems } from '@/core/records/inventory/inventory-service';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { usePagedView } from './use-paged-view';

export function ItemsView({ branchId }: { branchId: string }) {
  const load = useCallback(
    (page: number, limit: number) => getItems({ branchId, page, limit }, { suppressToast: true }),
    [branchId],
  );
  const view = usePagedView<InventoryItem>(load, 'Failed to load branch items.');

  if (view.loading) return <div className="br-placeholder">Loading…</div>;
  if (view.rows.length === 0) return <div className="br-placeholder">No items in this branch.</div>;
  return (
    <>
      <div className="table-wrap">
        <table className="data-table">
          <thead>
            <tr>
              <th>Item</th>
              <th className="num">Total Stock</th>
              <th className="num">Sell Price / Piece</th>
            </tr>
          </thead>
          <tbody>
            {view.rows.map((item, i) => (
              <tr key={recordId(item) ?? `item-${i}`}>
                <td className="br-strong">{item.name}</td>
                <td className="num">{item.totalQuantity ?? 0}</td>
                <td className="num">{formatNaira(item.sellingPricePerPiece)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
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
