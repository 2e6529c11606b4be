import { recordId } from '@/core/api/envelope';
import { branchLabel, type Branch } from '@/core/reference/branch-service';
import { categoryLabel, type BusinessCategory } from '@/core/reference/category-service';
import {
  PACKAGE_TYPES,
  isOfflineItem,
  type InventoryItem,
} from '@/core/records/inventory/inventory-item';
import { stockStatus } from '@/core/records/inventory/stock-status';
import { PackageCellView } from './package-cell-view';

export interface InventoryTableProps {
  rows: readonly InventoryItem[];
  branches: readonly Branch[];
  categories: readonly BusinessCategory[];
  canEdit: boolean;
  canAdjust: boolean;
  /** Id of the row whose barcode is being generated. */
  generatingId: string | null;
  onView: (item: InventoryItem) => void;
  onAdjust: (item: InventoryItem) => void;
  onEdit: (item: InventoryItem) => void;
  onDelete: (item: InventoryItem) => void;
  onGenerateBarcode: (item: InventoryItem) => void;
}

function itemCategory(item: InventoryItem, categories: readonly BusinessCategory[]): string {
  const c = item.category;
  if (c === undefined || c === null || c === '') return 'Uncategorized';
  return categoryLabel(c, categories);
}

export function InventoryTable({
  rows,
  branches,
  categories,
  canEdit,
  canAdjust,
  generatingId,
  onView,
  onAdjust,
  onEdit,
  onDelete,
  onGenerateBarcode,
}: InventoryTableProps) {
  return (
    <div className="table-wrap">
      <table className="data-table">
        <thead>
          <tr>
            <th>Item Info</th>
            {PACKAGE_TYPES.map((p) => (
              <th key={p.key}>{p.listColumn}</th>
            ))}
            <th>Piece</th>
            <th>Total Stock</th>
            <th>Branch</th>
            <th style={{ textAlign: 'right' }}>Actions</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((item, index) => {
            const id = recordId(item);
            const status = stockStatus(item.totalQuantity);
            // A row whose create is still queued has no record on the service
            // yet: anything aimed at it by id would fail when the queue replays.
            const stored = !isOfflineItem(item);
            return (
              <tr
                key={id ?? `row-${index}`}
                className={item._pendingSync ? 'inv-row-pending' : undefined}
                data-item-id={id}
              >
                <td>
                  <div className="inv-item-name">{item.name}</div>
                  <div className="inv-item-sub">
                    {itemCategory(item, categories)}
                    {item.barcode ? ` • ${item.barcode}` : ''}
                  </div>
                  <div className="inv-item-badges">
                    {item._pendingSync && <span className="badge badge-warning">Pending Sync</span>}
                    <span className={`badge badge-${status.variant}`}>{status.label}</span>
                    {!item.barcode && stored && (
                      <button
                        type="button"
                        className="inv-link"
                        disabled={generatingId === id}
                        onClick={() => onGenerateBarcode(item)}
                      >
                        Generate barcode
                      </button>
                    )}
                  </div>
                </td>
                {PACKAGE_TYPES.map((p) => (
                  <td key={p.key}>
                    <PackageCellView item={item} pkg={p} />
                  </td>
                ))}
                <td>
                  <PackageCellView item={item} pkg="Piece" />
                </td>
                <td className="num">{item.totalQuantity ?? 0}</td>
                <td>{branchLabel(item.branchId, branches)}</td>
                <td>
                  {stored && (
                    <div className="inv-actions">
                      <button
                        type="button"
                        className="btn btn-ghost btn-sm"
                        onClick={() => onView(item)}
                      >
                        View
                      </button>
                      {canAdjust && (
                        <button
                          type="button"
                          className="btn btn-ghost btn-sm"
                          onClick={() => onAdjust(item)}
                        >
                          Adjust Stock
                        </button>
                      )}
                      {canEdit && (
                        <button
                          type="button"
                          className="btn btn-ghost btn-sm"
                          onClick={() => onEdit(item)}
                        >
                          Edit
                        </button>
                      )}
                      {canEdit && (
                        <button
                          type="button"
                          className="btn btn-ghost btn-sm"
                          style={{ color: 'var(--danger)' }}
                          onClick={() => onDelete(item)}
                        >
                          Delete
                        </button>
                      )}
                    </div>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
