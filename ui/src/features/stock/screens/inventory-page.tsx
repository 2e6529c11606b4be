import { useCallback, useEffect, useMemo, useState } from 'react';
import { useAccess } from '@/access/use-access';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { itemId, type InventoryItem } from '@/core/records/inventory/inventory-item';
import { getItems } from '@/core/records/inventory/inventory-service';
import { useBranches, useBusinessCategories } from '@/core/reference/use-reference-lists';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { BranchSelect, CategorySelect } from '@/core/ui/reference-selects';
import { inventoryCacheKey } from '../lib/inventory-cache-key';
import { INVENTORY_WRITES, ITEM_TAB_PREFIX } from '../lib/stock-ids';
import { OfflineBanner } from '@/offline/cache/offline-banner';
import { useCachedPagedList } from '@/offline/cache/use-cached-paged-list';
import { useFeatureSyncedAt, useQueuedMutations } from '@/offline/queues/mutation-queue';
import { overlayRows } from '@/offline/queues/queue-overlay';
import {
  BarcodeGeneratedDialog,
  type GeneratedBarcode,
} from '../components/barcode-generated-dialog';
import { InventoryTable } from '../components/inventory-table';
import { ItemFormDialog } from '../components/item-form-dialog';
import { StockAdjustmentDialog } from '../components/stock-adjustment-dialog';
import {
  DELETE_FAILED_TEXT,
  generateItemBarcode,
  removeItem,
  type SaveOutcome,
} from '../inventory-actions';
import '../stock.css';

export const LOAD_FAILED_TEXT = 'Failed to load inventory.';
export const EMPTY_LIST_TEXT = 'No items found matching the current filters.';

interface InventoryFilters {
  branchId: string;
  category: string;
  search: string;
}

/** The workspace props this page uses (matched structurally with the shell's). */
export interface InventoryPageProps {
  openTab?: (id: string, options?: { title?: string; params?: Record<string, unknown> }) => void;
  setRibbonAction?: (action: 'add_item', handler: (() => void) | null) => void;
}

/** The item form's state: closed, adding, or editing an item. */
type FormTarget = { item: InventoryItem | null; key: number } | null;

export default function InventoryPage({ openTab, setRibbonAction }: InventoryPageProps) {
  const access = useAccess();
  const canEdit = access.hasPermission('create_update_inventory');
  const canAdjust = access.hasPermission('manage_inventory') || canEdit;

  const [filters, setFilters] = useState<InventoryFilters>({
    branchId: '',
    category: '',
    search: '',
  });
  const { branches } = useBranches();
  const { categories } = useBusinessCategories();

  // Reload whenever a replay pass has sent a queued inventory change.
  const syncedAt = useFeatureSyncedAt(INVENTORY_WRITES);
  const mutations = useQueuedMutations(INVENTORY_WRITES);

  const list = useCachedPagedList<InventoryItem, InventoryFilters>({
    filters,
    initialLimit: 20,
    cacheKey: (f, page, limit) => inventoryCacheKey(f.branchId, f.category, f.search, page, limit),
    fetchPage: (f, page, limit) =>
      getItems(
        { page, limit, search: f.search, category: f.category, branchId: f.branchId },
        { suppressToast: true },
      ),
    failureMessage: LOAD_FAILED_TEXT,
    reloadKey: syncedAt,
  });
  // Laid over at every render, so the rows follow the queue as it changes.
  const rows = useMemo(
    () => overlayRows(list.rows, mutations, INVENTORY_WRITES),
    [list.rows, mutations],
  );

  const [formTarget, setFormTarget] = useState<FormTarget>(null);
  const [adjusting, setAdjusting] = useState<InventoryItem | null>(null);
  const [deleting, setDeleting] = useState<InventoryItem | null>(null);
  const [generated, setGenerated] = useState<GeneratedBarcode | null>(null);
  const [generatingId, setGeneratingId] = useState<string | null>(null);

  const openAdd = useCallback(() => setFormTarget({ item: null, key: Date.now() }), []);

  useEffect(() => {
    if (!setRibbonAction) return;
    setRibbonAction('add_item', canEdit ? openAdd : null);
    return () => setRibbonAction('add_item', null);
  }, [setRibbonAction, canEdit, openAdd]);

  const { reload } = list;

  const onSaved = (outcome: SaveOutcome) => {
    setFormTarget(null);
    reload();
    if (outcome.generated) setGenerated(outcome.generated);
  };

  const confirmDelete = async () => {
    if (!deleting) return;
    try {
      await removeItem(deleting);
    } catch (err) {
      console.error('[inventory] delete failed:', err);
      toast.error(errorMessage(err, DELETE_FAILED_TEXT));
      throw err;
    }
    reload();
  };

  const onGenerateBarcode = async (item: InventoryItem) => {
    const id = itemId(item) ?? null;
    setGeneratingId(id);
    const ok = await generateItemBarcode(item);
    setGeneratingId(null);
    if (ok) reload();
  };

  const onView = (item: InventoryItem) => {
    const id = itemId(item);
    if (!id || !openTab) return;
    openTab(`${ITEM_TAB_PREFIX}${id}`, {
      title: item.name ?? id,
      params: { itemId: id, itemName: item.name ?? '' },
    });
  };

  const setFilter = (field: keyof InventoryFilters, value: string) =>
    setFilters((f) => ({ ...f, [field]: value }));

  return (
    // Not the shared `page` class: its entrance animation keeps a transform on
    // the page, which would pin the dialogs' fixed backdrop to the page
    // instead of the window (and cut the item form off at the bottom).
    <div className="inventory-page">
      <div className="page-header">
        <h2 className="page-title">Inventory</h2>
        <div className="inv-filters">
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
            className="input-field"
            type="search"
            aria-label="Search inventory"
            placeholder="Search inventory…"
            value={filters.search}
            onChange={(e) => setFilter('search', e.target.value)}
          />
          {canEdit && (
            <button type="button" className="btn btn-primary" onClick={openAdd}>
              + Add Item
            </button>
          )}
        </div>
      </div>

      {list.offline && <OfflineBanner />}

      {list.loading ? (
        <div className="inv-placeholder">Loading…</div>
      ) : rows.length === 0 ? (
        <div className="inv-placeholder">{EMPTY_LIST_TEXT}</div>
      ) : (
        <InventoryTable
          rows={rows}
          branches={branches}
          categories={categories}
          canEdit={canEdit}
          canAdjust={canAdjust}
          generatingId={generatingId}
          onView={onView}
          onAdjust={setAdjusting}
          onEdit={(item) => setFormTarget({ item, key: Date.now() })}
          onDelete={setDeleting}
          onGenerateBarcode={onGenerateBarcode}
        />
      )}

      <PaginationBar
        meta={list.meta}
        shown={rows.length}
        label="items"
        onPageChange={list.setPage}
        onLimitChange={(limit) => {
          list.setPage(1);
          list.setLimit(limit);
        }}
      />

      {formTarget && (
        <ItemFormDialog
          key={formTarget.key}
          item={formTarget.item}
          branches={branches}
          categories={categories}
          onClose={() => setFormTarget(null)}
          onSaved={onSaved}
        />
      )}
      <StockAdjustmentDialog
        key={adjusting ? (itemId(adjusting) ?? 'item') : 'none'}
        item={adjusting}
        onClose={() => setAdjusting(null)}
        onSaved={reload}
      />
      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete item"
        message={`Delete "${deleting?.name ?? ''}"? This cannot be undone.`}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
      <BarcodeGeneratedDialog generated={generated} onClose={() => setGenerated(null)} />
    </div>
  );
}
