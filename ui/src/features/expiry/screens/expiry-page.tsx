import { useEffect, useState } from 'react';
import { useAccess } from '@/access/use-access';
import { recordId } from '@/core/api/envelope';
import { itemId, type InventoryItem } from '@/core/records/inventory/inventory-item';
import { branchLabel } from '@/core/reference/branch-service';
import { categoryLabel } from '@/core/reference/category-service';
import { useBranches, useBusinessCategories } from '@/core/reference/use-reference-lists';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { BranchSelect, CategorySelect } from '@/core/ui/reference-selects';
import { getExpirySummary } from '../api/expiry-service';
import { RemovalDialog } from '../components/removal-dialog';
import {
  EXPIRY_RANGES,
  SUMMARY_CARDS,
  expiryDateText,
  isExpiryRange,
  readSummary,
  remainingDisplay,
  summaryQuery,
  type ExpirySummary,
} from '../lib/expiry-rules';
import { useExpiryList } from '../use-expiry-list';
import '../expiry.css';

export const EMPTY_EXPIRY_TEXT = 'No items found matching the current filters.';

function productCategory(item: InventoryItem, categories: Parameters<typeof categoryLabel>[1]) {
  const c = item.category;
  if (c === undefined || c === null || c === '') return 'Uncategorized';
  return categoryLabel(c, categories);
}

/**
 * The summary of the chosen branch: asked for when the page opens and on each
 * change of branch, and nothing else. A failure keeps what was shown.
 */
function useExpirySummary(branchId: string): ExpirySummary | null {
  const [summary, setSummary] = useState<ExpirySummary | null>(null);
  useEffect(() => {
    let live = true;
    getExpirySummary(summaryQuery(branchId))
      .then((body) => live && setSummary(readSummary(body)))
      .catch((err: unknown) => console.error('[expiry] summary failed:', err));
    return () => {
      live = false;
    };
  }, [branchId]);
  return summary;
}

export default function ExpiryPage() {
  const list = useExpiryList();
  const { filters, setFilter } = list;
  const summary = useExpirySummary(filters.branchId);
  const { branches } = useBranches();
  const { categories } = useBusinessCategories();
  const canRemove = useAccess().hasPermission('manage_expiry');
  const [removing, setRemoving] = useState<InventoryItem | null>(null);

  return (
    <div className="page expiry-page">
      <div className="page-header">
        <h2 className="page-title">Expiry Management</h2>
        <div className="exp-filters">
          <BranchSelect
            aria-label="Branch"
            branches={branches}
            placeholder="All Branches"
            value={filters.branchId}
            onChange={(v) => setFilter('branchId', v)}
          />
          <CategorySelect
            aria-label="Category"
            categories={categories}
            placeholder="All Categories"
            value={filters.category}
            onChange={(v) => setFilter('category', v)}
          />
          <input
            className="input-field exp-search"
            type="search"
            aria-label="Search expiry list"
            placeholder="Search name/batch/barcode…"
            value={filters.search}
            onChange={(e) => setFilter('search', e.target.value)}
          />
        </div>
      </div>

      {summary && (
        <div className="exp-cards">
          {SUMMARY_CARDS.map((card) => {
            const selected = filters.range === card.value;
            return (
              <button
                key={card.value}
                type="button"
                className={selected ? 'exp-card is-selected' : 'exp-card'}
                aria-pressed={selected}
                data-range={card.value}
                onClick={() => setFilter('range', card.value)}
              >
                <span className="exp-card-label">{card.cardLabel}</span>
                <span className="exp-card-value">{summary[card.counter]}</span>
              </button>
            );
          })}
        </div>
      )}

      <div className="exp-range">
        <select
          className="select-field"
          aria-label="Expiry range"
          value={filters.range}
          onChange={(e) => {
            if (isExpiryRange(e.target.value)) setFilter('range', e.target.value);
          }}
        >
          {EXPIRY_RANGES.map((r) => (
            <option key={r.value} value={r.value}>
              {r.label}
            </option>
          ))}
        </select>
      </div>

      {list.loading ? (
        <div className="exp-placeholder">Loading…</div>
      ) : list.rows.length === 0 ? (
        <div className="exp-placeholder">{EMPTY_EXPIRY_TEXT}</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>Product</th>
                <th>Barcode</th>
                <th>Batch No.</th>
                <th>Expiry Date</th>
                <th>Remaining</th>
                <th className="num">Stock Qty</th>
                <th>Branch</th>
                <th>Status</th>
                {canRemove && <th>Actions</th>}
              </tr>
            </thead>
            <tbody>
              {list.rows.map((item, i) => {
                const remaining = remainingDisplay(item.daysRemaining);
                const stock = typeof item.totalQuantity === 'number' ? item.totalQuantity : 0;
                return (
                  <tr key={recordId(item) ?? `row-${i}`} data-item-id={itemId(item)}>
                    <td>
                      <div className="exp-name">{item.name}</div>
                      <div className="exp-sub">{productCategory(item, categories)}</div>
                    </td>
                    <td className="exp-code">{item.barcode || '—'}</td>
                    <td>{item.batchNumber || '—'}</td>
                    <td>{expiryDateText(item.expiryDate)}</td>
                    <td>{remaining.text}</td>
                    <td className="num">{stock}</td>
                    <td>{branchLabel(item.branchId, branches)}</td>
                    <td>
                      <span className={`badge badge-${remaining.variant}`}>{remaining.badge}</span>
                    </td>
                    {canRemove && (
                      <td>
                        <button
                          type="button"
                          className="btn btn-sm btn-danger"
                          onClick={() => setRemoving(item)}
                        >
                          Mark as Removed
                        </button>
                      </td>
                    )}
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

      <RemovalDialog
        key={removing ? (itemId(removing) ?? 'item') : 'none'}
        item={removing}
        onClose={() => setRemoving(null)}
        onRemoved={() => {
          setRemoving(null);
          list.reload();
        }}
      />
    </div>
  );
}
