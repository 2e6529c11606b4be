import { useState } from 'react';
import { useAccess } from '@/access/use-access';
import { recordId } from '@/core/api/envelope';
import type { InventoryItem } from '@/core/records/inventory/inventory-item';
import { categoryLabel } from '@/core/reference/category-service';
import { useBusinessCategories } from '@/core/reference/use-reference-lists';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { CategorySelect } from '@/core/ui/reference-selects';
import { BarcodeDialog } from '../components/barcode-dialog';
import { PrintLabelDialog } from '../components/print-label-dialog';
import {
  SOURCE_FILTERS,
  STATUS_FILTERS,
  hasBarcode,
  sourceLabel,
  type BarcodeFilters,
} from '../lib/barcode-rules';
import { useBarcodeList } from '../use-barcode-list';
import '../barcodes.css';

export const EMPTY_LIST_TEXT = 'No items found matching the current filters.';

/** An open dialog and its item; `key` gives every opening a fresh form. */
type DialogTarget = { kind: 'barcode' | 'print'; item: InventoryItem; key: number } | null;

export default function BarcodePage() {
  const list = useBarcodeList();
  const { categories } = useBusinessCategories();
  const canManage = useAccess().hasPermission('manage_inventory');
  const [dialog, setDialog] = useState<DialogTarget>(null);
  const { filters, setFilter } = list;

  const open = (kind: 'barcode' | 'print', item: InventoryItem) =>
    setDialog({ kind, item, key: Date.now() });

  return (
    <div className="page barcode-page">
      <div className="page-header">
        <h2 className="page-title">Barcode Management</h2>
        <div className="bc-tools">
          <CategorySelect
            aria-label="Category"
            categories={categories}
            placeholder="All Categories"
            value={filters.category}
            onChange={(v) => setFilter('category', v)}
          />
          <select
            className="select-field"
            aria-label="Barcode status"
            value={filters.barcodeStatus}
            onChange={(e) =>
              setFilter('barcodeStatus', e.target.value as BarcodeFilters['barcodeStatus'])
            }
          >
            {STATUS_FILTERS.map((f) => (
              <option key={f.value} value={f.value}>
                {f.label}
              </option>
            ))}
          </select>
          <select
            className="select-field"
            aria-label="Barcode source"
            value={filters.barcodeSource}
            onChange={(e) =>
              setFilter('barcodeSource', e.target.value as BarcodeFilters['barcodeSource'])
            }
          >
            {SOURCE_FILTERS.map((f) => (
              <option key={f.value} value={f.value}>
                {f.label}
              </option>
            ))}
          </select>
          <input
            className="input-field bc-search"
            type="search"
            aria-label="Search items"
            placeholder="Search items…"
            value={filters.search}
            onChange={(e) => setFilter('search', e.target.value)}
          />
        </div>
      </div>

      {list.loading ? (
        <div className="bc-placeholder">Loading…</div>
      ) : list.rows.length === 0 ? (
        <div className="bc-placeholder">{EMPTY_LIST_TEXT}</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>Product</th>
                <th>Barcode</th>
                <th>Source</th>
                <th>Status</th>
                <th className="num">Actions</th>
              </tr>
            </thead>
            <tbody>
              {list.rows.map((item, i) => {
                const coded = hasBarcode(item);
                return (
                  <tr key={recordId(item) ?? `row-${i}`}>
                    <td>
                      <div className="bc-name">{item.name}</div>
                      <div className="bc-category">{categoryLabel(item.category, categories)}</div>
                    </td>
                    <td className="bc-mono">{coded ? item.barcode : '—'}</td>
                    <td>{sourceLabel(item.barcodeSource)}</td>
                    <td>
                      {coded ? (
                        <span className="badge badge-success">Added</span>
                      ) : (
                        <span className="badge badge-warning">Not Added</span>
                      )}
                    </td>
                    <td>
                      <div className="bc-row-actions">
                        {canManage && (
                          <button
                            type="button"
                            className="btn btn-sm btn-secondary"
                            onClick={() => open('barcode', item)}
                          >
                            {coded ? 'Edit Barcode' : 'Add Barcode'}
                          </button>
                        )}
                        {coded && (
                          <button
                            type="button"
                            className="btn btn-sm btn-secondary"
                            onClick={() => open('print', item)}
                          >
                            Print Label
                          </button>
                        )}
                      </div>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}

      <PaginationBar
        meta={list.meta}
        shown={list.rows.length}
        label="items"
        onPageChange={list.setPage}
        onLimitChange={list.setLimit}
      />

      {dialog?.kind === 'barcode' && (
        <BarcodeDialog
          key={dialog.key}
          item={dialog.item}
          onClose={() => setDialog(null)}
          onChanged={() => {
            setDialog(null);
            list.reload();
          }}
        />
      )}
      {dialog?.kind === 'print' && (
        <PrintLabelDialog key={dialog.key} item={dialog.item} onClose={() => setDialog(null)} />
      )}
    </div>
  );
}
