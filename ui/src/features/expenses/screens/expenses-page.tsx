import { useMemo, useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { businessToday } from '@/core/business-day';
import { formatDate, formatNaira } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import { branchLabel } from '@/core/reference/branch-service';
import { useBranches } from '@/core/reference/use-reference-lists';
import { useAuthStore } from '@/core/session/auth-store';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { FormActions, FormInput, MoneyInput, NoteInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { BranchSelect } from '@/core/ui/reference-selects';
import { OfflineBanner } from '@/offline/cache/offline-banner';
import { useCachedPagedList } from '@/offline/cache/use-cached-paged-list';
import {
  mutationQueue,
  useFeatureSyncedAt,
  useQueuedMutations,
} from '@/offline/queues/mutation-queue';
import { overlayRows } from '@/offline/queues/queue-overlay';
import { PrevNextFooter } from '@/core/ui/prev-next-footer';
import {
  createExpense,
  deleteExpense,
  expensePaths,
  getExpenses,
  updateExpense,
} from '../api/expenses-service';
import {
  buildExpenseBody,
  createdByLabel,
  EXPENSE_CATEGORIES,
  EXPENSE_WRITES,
  expenseFormOf,
  expenseListQuery,
  expensesCacheKey,
  EXPENSES_PER_PAGE,
  expenseTotals,
  newExpenseForm,
  OFFLINE_EXPENSE_PREFIX,
  type Expense,
  type ExpenseForm,
} from '../lib/expense-rules';
import '../expenses.css';

export const LOAD_FAILED_TEXT = 'Failed to load expenses.';
const SAVE_FAILED_TEXT = 'Failed to save expense.';
const DELETE_FAILED_TEXT = 'Failed to delete expense.';

interface Filters {
  category: string;
  search: string;
}

/** The dialog: closed, or open on a new expense (editing null) or on a row. */
type DialogState = { editing: Expense | null; form: ExpenseForm } | null;

function withoutMark(row: Expense): Record<string, unknown> {
  const copy: Record<string, unknown> = { ...row };
  delete copy._pendingSync;
  return copy;
}

export default function ExpensesPage() {
  const [filters, setFilters] = useState<Filters>({ category: '', search: '' });
  const { branches } = useBranches();
  const syncedAt = useFeatureSyncedAt(EXPENSE_WRITES);
  const mutations = useQueuedMutations(EXPENSE_WRITES);
  const list = useCachedPagedList<Expense, Filters>({
    filters,
    initialLimit: EXPENSES_PER_PAGE,
    cacheKey: (f, page, limit) => expensesCacheKey(f.category, f.search, page, limit),
    fetchPage: (f, page, limit) =>
      getExpenses(expenseListQuery(page, limit, f.search, f.category), { suppressToast: true }),
    failureMessage: LOAD_FAILED_TEXT,
    reloadKey: syncedAt,
  });
  const rows = useMemo(
    () => overlayRows(list.rows, mutations, EXPENSE_WRITES),
    [list.rows, mutations],
  );
  const totals = expenseTotals(rows);

  const [dialog, setDialog] = useState<DialogState>(null);
  const [saving, setSaving] = useState(false);
  const [deleting, setDeleting] = useState<Expense | null>(null);
  const resolveBranch = useAuthStore((s) => s.resolveCurrentBranchId);

  const openAdd = async () => {
    const branch = await resolveBranch().catch(() => null);
    // The business's day as of now: a window left open past midnight offers the new day.
    setDialog({ editing: null, form: newExpenseForm(branch, businessToday()) });
  };
  const openEdit = (row: Expense) =>
    setDialog({ editing: row, form: expenseFormOf(row, businessToday()) });
  const setField = (field: keyof ExpenseForm, value: string) =>
    setDialog((d) => (d ? { ...d, form: { ...d.form, [field]: value } } : d));

  const save = async (e: FormEvent) => {
    e.preventDefault();
    if (!dialog) return;
    setSaving(true);
    const body = buildExpenseBody(dialog.form);
    const id = dialog.editing ? recordId(dialog.editing) : undefined;
    try {
      if (dialog.editing && id) {
        const result = await mutationQueue.run(
          {
            feature: EXPENSE_WRITES,
            operation: 'update',
            method: 'PATCH',
            path: expensePaths.one(id),
            payload: body,
            entityId: id,
            displaySnapshot: { ...withoutMark(dialog.editing), ...body },
          },
          (key) => updateExpense(id, body, key),
        );
        if (!result.pending) toast.success('Expense updated.');
      } else {
        const result = await mutationQueue.run(
          {
            feature: EXPENSE_WRITES,
            operation: 'create',
            method: 'POST',
            path: expensePaths.list,
            payload: body,
            displaySnapshot: { ...body, _id: `${OFFLINE_EXPENSE_PREFIX}${Date.now()}` },
          },
          (key) => createExpense(body, key),
        );
        if (!result.pending) toast.success('Expense recorded.');
      }
      setDialog(null);
      list.reload();
    } catch (err) {
      console.error('[expenses] save failed:', err);
      toast.error(errorMessage(err, SAVE_FAILED_TEXT));
    } finally {
      setSaving(false);
    }
  };

  const confirmDelete = async () => {
    const row = deleting;
    const id = row ? recordId(row) : undefined;
    if (!row || !id) return;
    try {
      const result = await mutationQueue.run(
        {
          feature: EXPENSE_WRITES,
          operation: 'delete',
          method: 'DELETE',
          path: expensePaths.one(id),
          entityId: id,
          displaySnapshot: withoutMark(row),
        },
        (key) => deleteExpense(id, key),
      );
      if (!result.pending) toast.success('Expense deleted.');
    } catch (err) {
      console.error('[expenses] delete failed:', err);
      toast.error(errorMessage(err, DELETE_FAILED_TEXT));
      throw err;
    }
    list.reload();
  };

  const form = dialog?.form;
  return (
    <div className="ledger-page">
      <div className="page-header">
        <h2 className="page-title">Expenses</h2>
        <div className="ledger-filters">
          <select
            className="select-field"
            aria-label="Category"
            style={{ width: 140 }}
            value={filters.category}
            onChange={(e) => setFilters((f) => ({ ...f, category: e.target.value }))}
          >
            <option value="">All Categories</option>
            {EXPENSE_CATEGORIES.map((c) => (
              <option key={c} value={c}>
                {c}
              </option>
            ))}
          </select>
          <input
            className="input-field"
            type="search"
            aria-label="Search expenses"
            placeholder="Search expenses…"
            style={{ width: 200 }}
            value={filters.search}
            onChange={(e) => setFilters((f) => ({ ...f, search: e.target.value }))}
          />
          <button type="button" className="btn btn-primary" onClick={() => void openAdd()}>
            + Add Expense
          </button>
        </div>
      </div>

      <div className="ledger-summary">
        {(
          [
            ['Total (this page)', totals.total],
            ['Utilities', totals.utilities],
            ['Operations', totals.operations],
          ] as const
        ).map(([label, value]) => (
          <div key={label} className="ledger-summary-box glass" aria-label={label}>
            <div className="ledger-summary-label">{label}</div>
            <div className="ledger-summary-value">{formatNaira(value)}</div>
          </div>
        ))}
      </div>

      {list.offline && <OfflineBanner />}

      {list.loading ? (
        <div className="ledger-placeholder">Loading…</div>
      ) : rows.length === 0 ? (
        <div className="ledger-placeholder">No expenses found. Add one!</div>
      ) : (
        <table className="data-table ledger-table">
          <thead>
            <tr>
              <th>Title</th>
              <th>Category</th>
              <th>Amount</th>
              <th>Branch</th>
              <th>Created By</th>
              <th>Date</th>
              <th className="ledger-actions">Actions</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row, i) => (
              <tr
                key={recordId(row) ?? i}
                className={row._pendingSync ? 'ledger-row-pending' : undefined}
              >
                <td>
                  <strong>{row.title}</strong>
                  {row._pendingSync && <span className="badge badge-warning">Pending Sync</span>}
                  {row.description && <div className="ledger-subline">{row.description}</div>}
                </td>
                <td>
                  <span className="badge badge-info">{row.category}</span>
                </td>
                <td>
                  <strong>{formatNaira(row.amount)}</strong>
                </td>
                <td>{branchLabel(row.branchId, branches)}</td>
                <td>{createdByLabel(row)}</td>
                <td>{formatDate(row.date)}</td>
                <td className="ledger-actions">
                  <button
                    type="button"
                    className="btn-text ledger-edit"
                    onClick={() => openEdit(row)}
                  >
                    Edit
                  </button>
                  <button
                    type="button"
                    className="btn-text ledger-danger"
                    onClick={() => setDeleting(row)}
                  >
                    Delete
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}

      <PrevNextFooter meta={list.meta} page={list.page} shown={rows.length} onPage={list.setPage} />

      <Modal
        open={dialog !== null}
        onClose={() => setDialog(null)}
        title={dialog?.editing ? 'Edit Expense' : 'Add New Expense'}
        width={420}
      >
        {form && (
          <form className="ledger-form" onSubmit={(e) => void save(e)}>
            <FormInput
              label="Expense Title"
              name="title"
              required
              value={form.title}
              onValue={(v) => setField('title', v)}
            />
            <select
              className="select-field"
              name="category"
              aria-label="Expense category"
              required
              value={form.category}
              onChange={(e) => setField('category', e.target.value)}
            >
              {EXPENSE_CATEGORIES.map((c) => (
                <option key={c} value={c}>
                  {c}
                </option>
              ))}
            </select>
            <MoneyInput
              label="Amount (₦)"
              name="amount"
              required
              value={form.amount}
              onValue={(v) => setField('amount', v)}
            />
            <BranchSelect
              name="branchId"
              aria-label="Expense branch"
              required
              branches={branches}
              placeholder="Select Branch"
              value={form.branchId}
              onChange={(v) => setField('branchId', v)}
            />
            <FormInput
              label="Expense date"
              type="date"
              name="date"
              required
              value={form.date}
              onValue={(v) => setField('date', v)}
            />
            <NoteInput
              className="ledger-note"
              name="description"
              label="Description (optional)"
              value={form.description}
              onValue={(v) => setField('description', v)}
            />
            <FormActions
              onCancel={() => setDialog(null)}
              saving={saving}
              submitLabel="Save Expense"
            />
          </form>
        )}
      </Modal>

      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete expense"
        message={`Delete "${deleting?.title ?? ''}"? This cannot be undone.`}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
    </div>
  );
}
