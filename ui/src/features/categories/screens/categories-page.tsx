import { useState } from 'react';
import { useAccess } from '@/access/use-access';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import type { BusinessCategory } from '@/core/reference/category-service';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { deleteBusinessCategory } from '../api/category-writes';
import { CategoryDialog } from '../components/category-dialog';
import { deleteCategoryMessage, isCategoryActive } from '../lib/category-rules';
import { useCategoryList } from '../use-category-list';
import '../categories.css';

export const EMPTY_CATEGORIES_TEXT = 'No categories found. Add one!';
const DELETE_FAILED_TEXT = 'Failed to delete category.';

/** The dialog: closed, adding, or editing (`key` remounts a fresh form). */
type DialogTarget = { category: BusinessCategory | null; key: number } | null;

export default function CategoriesPage() {
  const [search, setSearch] = useState('');
  const list = useCategoryList(search);
  const [dialog, setDialog] = useState<DialogTarget>(null);
  const [deleting, setDeleting] = useState<BusinessCategory | null>(null);
  const canManage = useAccess().hasPermission('manage_inventory');

  const confirmDelete = async () => {
    const id = deleting ? recordId(deleting) : undefined;
    if (!id) return;
    try {
      await deleteBusinessCategory(id);
    } catch (err) {
      console.error('[categories] delete failed:', err);
      toast.error(errorMessage(err, DELETE_FAILED_TEXT));
      throw err;
    }
    toast.success('Category deleted.');
    list.reload();
  };

  return (
    <div className="page categories-page">
      <div className="page-header">
        <h2 className="page-title">Category Management</h2>
        <div className="cat-tools">
          <input
            className="input-field cat-search"
            type="search"
            aria-label="Search categories"
            placeholder="Search categories…"
            value={search}
            onChange={(e) => setSearch(e.target.value)}
          />
          {canManage && (
            <button
              type="button"
              className="btn btn-primary"
              onClick={() => setDialog({ category: null, key: Date.now() })}
            >
              + Add Category
            </button>
          )}
        </div>
      </div>

      {list.loading ? (
        <div className="cat-placeholder">Loading…</div>
      ) : list.rows.length === 0 ? (
        <div className="cat-placeholder">{EMPTY_CATEGORIES_TEXT}</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>Name</th>
                <th>Description</th>
                <th>Status</th>
                {canManage && <th className="num">Actions</th>}
              </tr>
            </thead>
            <tbody>
              {list.rows.map((c, i) => (
                <tr key={recordId(c) ?? `row-${i}`}>
                  <td className="cat-name">{c.name}</td>
                  <td>{c.description || '—'}</td>
                  <td>
                    {isCategoryActive(c) ? (
                      <span className="badge badge-success">Active</span>
                    ) : (
                      <span className="badge badge-warning">Inactive</span>
                    )}
                  </td>
                  {canManage && (
                    <td>
                      <div className="cat-actions">
                        <button
                          type="button"
                          className="btn btn-sm btn-secondary"
                          onClick={() => setDialog({ category: c, key: Date.now() })}
                        >
                          Edit
                        </button>
                        <button
                          type="button"
                          className="btn btn-sm btn-danger"
                          onClick={() => setDeleting(c)}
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
        meta={list.meta}
        shown={list.rows.length}
        label="categories"
        onPageChange={list.setPage}
        onLimitChange={list.setLimit}
      />

      {dialog && (
        <CategoryDialog
          key={dialog.key}
          category={dialog.category}
          onClose={() => setDialog(null)}
          onSaved={() => {
            setDialog(null);
            list.reload();
          }}
        />
      )}
      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete category"
        message={deleting ? deleteCategoryMessage(deleting) : ''}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
    </div>
  );
}
