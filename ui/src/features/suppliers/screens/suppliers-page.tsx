import { useState } from 'react';
import { useAccess } from '@/access/use-access';
import { errorMessage } from '@/core/api/api-errors';
import { formatNaira } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { deleteSupplier, getPayableDebtsFor } from '../api/suppliers-service';
import { SupplierDialog } from '../components/supplier-dialog';
import {
  SUPPLIER_PAGE_SIZES,
  deleteSupplierMessage,
  estimateOwed,
  pagerState,
  phoneEmailText,
  supplierId,
  type Supplier,
} from '../lib/supplier-rules';
import { useSupplierList } from '../use-supplier-list';
import '../suppliers.css';

export const EMPTY_SUPPLIERS_TEXT = 'No suppliers found. Add one!';
const BALANCE_FAILED_TEXT = 'Failed to load balance.';
const DELETE_FAILED_TEXT = 'Failed to delete supplier.';

/** The dialog: closed, adding, or editing (`key` remounts a fresh form). */
type DialogTarget = { supplier: Supplier | null; key: number } | null;

export default function SuppliersPage() {
  const [search, setSearch] = useState('');
  const list = useSupplierList(search);
  const [dialog, setDialog] = useState<DialogTarget>(null);
  const [deleting, setDeleting] = useState<Supplier | null>(null);
  // Kept while the page is open; a reload of the list leaves it alone.
  const [estimates, setEstimates] = useState<Record<string, number>>({});
  const [checking, setChecking] = useState<string | null>(null);
  const pager = pagerState(list.meta);
  // The estimate is read from the creditors ledger, which not every member may see.
  const readsCreditors = useAccess().hasPermission('view_creditors');

  const checkBalance = async (s: Supplier) => {
    const id = supplierId(s);
    if (!id) return;
    setChecking(id);
    try {
      const owed = estimateOwed(await getPayableDebtsFor(s));
      setEstimates((all) => ({ ...all, [id]: owed }));
    } catch (err) {
      console.error('[suppliers] balance failed:', err);
      toast.error(BALANCE_FAILED_TEXT);
    } finally {
      setChecking((current) => (current === id ? null : current));
    }
  };

  const confirmDelete = async () => {
    const id = deleting ? supplierId(deleting) : undefined;
    if (!id) return;
    try {
      await deleteSupplier(id);
    } catch (err) {
      console.error('[suppliers] delete failed:', err);
      toast.error(errorMessage(err, DELETE_FAILED_TEXT));
      throw err;
    }
    toast.success('Supplier deleted.');
    list.reload();
  };

  return (
    <div className="page suppliers-page">
      <div className="page-header">
        <h2 className="page-title">Suppliers</h2>
        <div className="sup-tools">
          <input
            className="input-field sup-search"
            type="search"
            aria-label="Search suppliers"
            placeholder="Search suppliers…"
            value={search}
            onChange={(e) => setSearch(e.target.value)}
          />
          <button
            type="button"
            className="btn btn-primary"
            onClick={() => setDialog({ supplier: null, key: Date.now() })}
          >
            + Add Supplier
          </button>
        </div>
      </div>

      {list.loading ? (
        <div className="sup-placeholder">Loading…</div>
      ) : list.rows.length === 0 ? (
        <div className="sup-placeholder">{EMPTY_SUPPLIERS_TEXT}</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>Supplier Name</th>
                <th>Contact Person</th>
                <th>Phone / Email</th>
                <th>Address</th>
                <th>Category</th>
                <th>Outstanding (est.)</th>
                <th className="num">Actions</th>
              </tr>
            </thead>
            <tbody>
              {list.rows.map((s, i) => {
                const id = supplierId(s) ?? `row-${i}`;
                const owed = estimates[id];
                return (
                  <tr key={id}>
                    <td className="sup-name">{s.name}</td>
                    <td>{s.contactPerson || '—'}</td>
                    <td>{phoneEmailText(s)}</td>
                    <td>{s.address || '—'}</td>
                    <td>
                      {s.category ? <span className="badge badge-info">{s.category}</span> : '—'}
                    </td>
                    <td>
                      {!readsCreditors ? (
                        '—'
                      ) : owed === undefined ? (
                        <button
                          type="button"
                          className="btn btn-sm btn-secondary"
                          disabled={checking === id}
                          onClick={() => void checkBalance(s)}
                        >
                          {checking === id ? 'Loading…' : 'Check balance'}
                        </button>
                      ) : (
                        <span className={owed > 0 ? 'sup-owed sup-owed-due' : 'sup-owed'}>
                          {formatNaira(owed)}
                        </span>
                      )}
                    </td>
                    <td>
                      <div className="sup-actions">
                        <button
                          type="button"
                          className="btn btn-sm btn-secondary"
                          onClick={() => setDialog({ supplier: s, key: Date.now() })}
                        >
                          Edit
                        </button>
                        <button
                          type="button"
                          className="btn btn-sm btn-danger"
                          onClick={() => setDeleting(s)}
                        >
                          Delete
                        </button>
                      </div>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}

      {pager.shown && (
        <div className="sup-pager">
          <select
            className="select-field"
            aria-label="Rows per page"
            value={list.limit}
            onChange={(e) => list.setLimit(Number(e.target.value))}
          >
            {SUPPLIER_PAGE_SIZES.map((n) => (
              <option key={n} value={n}>
                {n}
              </option>
            ))}
          </select>
          <button
            type="button"
            className="btn btn-sm btn-secondary"
            disabled={pager.prevDisabled}
            onClick={() => list.setPage(list.page - 1)}
          >
            Prev
          </button>
          <span>{pager.text}</span>
          <button
            type="button"
            className="btn btn-sm btn-secondary"
            disabled={pager.nextDisabled}
            onClick={() => list.setPage(list.page + 1)}
          >
            Next
          </button>
        </div>
      )}

      {dialog && (
        <SupplierDialog
          key={dialog.key}
          supplier={dialog.supplier}
          onClose={() => setDialog(null)}
          onSaved={() => {
            setDialog(null);
            list.reload();
          }}
        />
      )}
      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete supplier"
        message={deleting ? deleteSupplierMessage(deleting) : ''}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
    </div>
  );
}
