import { useState } from 'react';
import { useAccess } from '@/access/use-access';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { customerId, type Customer } from '@/core/records/customers/customer';
import { archiveCustomer, deleteCustomer } from '@/core/records/customers/customers-service';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { CustomerFormDialog } from '../components/customer-form-dialog';
import { CustomersTable } from '../components/customers-table';
import {
  STATUS_FILTERS,
  customerTab,
  deleteConfirmMessage,
  deleteFailureText,
  type CustomerAction,
} from '../lib/customer-rules';
import { useCustomerList } from '../use-customer-list';
import '../customers.css';

export const EMPTY_CUSTOMERS_TEXT = 'No customers found. Add one!';
export const ARCHIVE_FAILED_TEXT = 'Failed to archive customer.';

export interface CustomersPageProps {
  openTab?: (id: string, options?: { title?: string; params?: Record<string, unknown> }) => void;
}

/** The form dialog: closed, adding, or editing a customer (`key` remounts a fresh form). */
type FormTarget = { customer: Customer | null; key: number } | null;

export default function CustomersPage({ openTab }: CustomersPageProps) {
  const canManage = useAccess().hasPermission('manage_customers');
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('');
  const list = useCustomerList(search, status);
  const [formTarget, setFormTarget] = useState<FormTarget>(null);
  const [deleting, setDeleting] = useState<Customer | null>(null);
  const { reload } = list;

  const archive = async (c: Customer) => {
    const id = customerId(c);
    if (!id) return;
    try {
      await archiveCustomer(id, { suppressToast: true });
    } catch (err) {
      console.error('[customers] archive failed:', err);
      toast.error(errorMessage(err, ARCHIVE_FAILED_TEXT));
      return;
    }
    toast.success('Customer archived.');
    reload();
  };

  const confirmDelete = async () => {
    const id = deleting ? customerId(deleting) : undefined;
    if (!id) return;
    try {
      await deleteCustomer(id, { suppressToast: true });
    } catch (err) {
      console.error('[customers] delete failed:', err);
      toast.error(deleteFailureText(err));
      throw err;
    }
    toast.success('Customer deleted.');
    reload();
  };

  const onAction = (action: CustomerAction, c: Customer) => {
    switch (action) {
      case 'view': {
        const tab = customerTab(c);
        if (tab && openTab) openTab(tab.id, { title: tab.title, params: tab.params });
        break;
      }
      case 'edit':
        setFormTarget({ customer: c, key: Date.now() });
        break;
      case 'archive':
        void archive(c);
        break;
      case 'delete':
        setDeleting(c);
        break;
    }
  };

  return (
    <div className="page customers-page">
      <div className="page-header">
        <h2 className="page-title">Customers</h2>
        <div className="cu-filters">
          <select
            className="select-field cu-status"
            aria-label="Status"
            value={status}
            onChange={(e) => setStatus(e.target.value)}
          >
            {STATUS_FILTERS.map((s) => (
              <option key={s.value} value={s.value}>
                {s.label}
              </option>
            ))}
          </select>
          <input
            className="input-field cu-search"
            type="search"
            aria-label="Search customers"
            placeholder="Search customers…"
            value={search}
            onChange={(e) => setSearch(e.target.value)}
          />
          {canManage && (
            <button
              type="button"
              className="btn btn-primary"
              onClick={() => setFormTarget({ customer: null, key: Date.now() })}
            >
              + Add Customer
            </button>
          )}
        </div>
      </div>

      {list.loading ? (
        <div className="cu-placeholder">Loading…</div>
      ) : list.rows.length === 0 ? (
        <div className="cu-placeholder">{EMPTY_CUSTOMERS_TEXT}</div>
      ) : (
        <CustomersTable rows={list.rows} canManage={canManage} onAction={onAction} />
      )}

      <PaginationBar
        meta={list.meta}
        shown={list.rows.length}
        label="customers"
        onPageChange={list.setPage}
        onLimitChange={list.setLimit}
      />

      {formTarget && (
        <CustomerFormDialog
          key={formTarget.key}
          customer={formTarget.customer}
          onClose={() => setFormTarget(null)}
          onSaved={() => {
            setFormTarget(null);
            reload();
          }}
        />
      )}
      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete customer"
        message={deleting ? deleteConfirmMessage(deleting) : ''}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
    </div>
  );
}
