import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useAccess } from '@/access/use-access';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { deleteCatalogItem, getCatalogItems } from '../api/catalog-service';
import { CatalogDialog } from '../components/catalog-dialog';
import {
  CATALOG_PER_PAGE,
  TYPE_FILTERS,
  catalogPriceText,
  deleteCatalogMessage,
  filterCatalog,
  pageOfCatalog,
  typeLabel,
  type CatalogItem,
  type CatalogType,
} from '../lib/catalog-rules';
import '../catalog.css';

export const EMPTY_CATALOG_TEXT = 'No catalog items found. Add one!';
const LOAD_FAILED_TEXT = 'Failed to load catalog.';
const DELETE_FAILED_TEXT = 'Failed to delete catalog item.';

/** The dialog: closed, adding, or editing (`key` remounts a fresh form). */
type DialogTarget = { item: CatalogItem | null; key: number } | null;

export default function CatalogPage() {
  const [items, setItems] = useState<CatalogItem[]>([]);
  const [loading, setLoading] = useState(true);
  const [type, setType] = useState<'' | CatalogType>('');
  const [search, setSearch] = useState('');
  const [page, setPage] = useState(1);
  const [limit, setLimit] = useState(CATALOG_PER_PAGE);
  const [dialog, setDialog] = useState<DialogTarget>(null);
  const [deleting, setDeleting] = useState<CatalogItem | null>(null);
  const canManage = useAccess().hasPermission('manage_catalog');

  const sequence = useRef(0);
  const load = useCallback(() => {
    const run = ++sequence.current;
    setLoading(true);
    getCatalogItems()
      .then((list) => {
        if (run === sequence.current) setItems(list);
      })
      .catch((err: unknown) => {
        if (run !== sequence.current) return;
        console.error('[catalog] load failed:', err);
        toast.error(LOAD_FAILED_TEXT);
      })
      .finally(() => {
        if (run === sequence.current) setLoading(false);
      });
  }, []);
  useEffect(load, [load]);

  const filtered = useMemo(() => filterCatalog(items, type, search), [items, type, search]);
  const { rows, meta } = pageOfCatalog(filtered, page, limit);

  const confirmDelete = async () => {
    const id = deleting ? recordId(deleting) : undefined;
    if (!id) return;
    try {
      await deleteCatalogItem(id);
    } catch (err) {
      console.error('[catalog] delete failed:', err);
      toast.error(errorMessage(err, DELETE_FAILED_TEXT));
      throw err;
    }
    toast.success('Catalog item deleted.');
    load();
  };

  return (
    <div className="page catalog-page">
      <div className="page-header">
        <h2 className="page-title">Catalog</h2>
        <div className="ctl-tools">
          <select
            className="select-field ctl-type-filter"
            aria-label="Type"
            value={type}
            onChange={(e) => {
              setType(e.target.value as '' | CatalogType);
              setPage(1);
            }}
          >
            {TYPE_FILTERS.map((f) => (
              <option key={f.value} value={f.value}>
                {f.label}
              </option>
            ))}
          </select>
          <input
            className="input-field ctl-search"
            type="search"
            aria-label="Search catalog"
            placeholder="Search catalog…"
            value={search}
            onChange={(e) => {
              setSearch(e.target.value);
              setPage(1);
            }}
          />
          {canManage && (
            <button
              type="button"
              className="btn btn-primary"
              onClick={() => setDialog({ item: null, key: Date.now() })}
            >
              + Add Item
            </button>
          )}
        </div>
      </div>

      {loading ? (
        <div className="ctl-placeholder">Loading…</div>
      ) : rows.length === 0 ? (
        <div className="ctl-placeholder">{EMPTY_CATALOG_TEXT}</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>Name</th>
                <th>Type</th>
                <th>Unit</th>
                <th className="num">Price</th>
                {canManage && <th className="num">Actions</th>}
              </tr>
            </thead>
            <tbody>
              {rows.map((item, i) => (
                <tr key={recordId(item) ?? `row-${i}`}>
                  <td className="ctl-name">
                    {item.name}
                    {item.description && <div className="ctl-description">{item.description}</div>}
                  </td>
                  <td>
                    <span
                      className={
                        item.type === 'service' ? 'badge badge-info' : 'badge badge-success'
                      }
                    >
                      {typeLabel(item.type)}
                    </span>
                  </td>
                  <td>{item.unit || '—'}</td>
                  <td className="num">{catalogPriceText(item)}</td>
                  {canManage && (
                    <td>
                      <div className="ctl-actions">
                        <button
                          type="button"
                          className="btn btn-sm btn-secondary"
                          onClick={() => setDialog({ item, key: Date.now() })}
                        >
                          Edit
                        </button>
                        <button
                          type="button"
                          className="btn btn-sm btn-danger"
                          onClick={() => setDeleting(item)}
                        >
                          Delete
                        </button>
                      </div>
                    </td>
                  )}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}

      <PaginationBar
        meta={meta}
        shown={rows.length}
        label="items"
        onPageChange={setPage}
        onLimitChange={(next) => {
          setPage(1);
          setLimit(next);
        }}
      />

      {dialog && (
        <CatalogDialog
          key={dialog.key}
          item={dialog.item}
          onClose={() => setDialog(null)}
          onSaved={() => {
            setDialog(null);
            load();
          }}
        />
      )}
      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete catalog item"
        message={deleting ? deleteCatalogMessage(deleting) : ''}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
    </div>
  );
}
