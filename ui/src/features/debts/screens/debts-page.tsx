import { useMemo, useState, type FormEvent, type ReactNode } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { recordId } from '@/core/api/envelope';
import { businessToday } from '@/core/business-day';
import { formatDate, formatNaira } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import type { Debt } from '@/core/records/debts/debt';
import {
  addDebtEntry,
  createDebt,
  debtPaths,
  deleteDebt,
  getDebts,
  repayDebt,
} from '@/core/records/debts/debts-service';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { FormActions, FormInput, MoneyInput, NoteInput } from '@/core/ui/form-fields';
import { Modal } from '@/core/ui/modal';
import { PrevNextFooter } from '@/core/ui/prev-next-footer';
import { OfflineBanner } from '@/offline/cache/offline-banner';
import { useCachedPagedList } from '@/offline/cache/use-cached-paged-list';
import {
  mutationQueue,
  useFeatureSyncedAt,
  useQueuedMutations,
} from '@/offline/queues/mutation-queue';
import { overlayRows } from '@/offline/queues/queue-overlay';
import {
  addDebtSnapshot,
  createSnapshot,
  DEBT_STATUSES,
  DEBT_WRITES,
  DEBTS_PER_PAGE,
  debtsCacheKey,
  entryBody,
  isOverdue,
  LEDGERS,
  loadFailedText,
  newDebtBody,
  newDebtForm,
  newEntryForm,
  repaySnapshot,
  searchPlaceholder,
  statusBadge,
  type EntryForm,
  type NewDebtForm,
} from '../lib/debt-rules';
import '../debts.css';

interface Filters {
  status: string;
  search: string;
}

type Row = Debt & { _pendingSync?: boolean };

/** Which of the entry dialogs is open, on which row. */
type EntryDialog = { kind: 'repay' | 'addDebt'; row: Row; form: EntryForm } | null;

function withoutMark(row: Row): Row {
  const copy: Row = { ...row };
  delete copy._pendingSync;
  return copy;
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="ledger-field">
      <span>{label}</span>
      {children}
    </label>
  );
}

/** The workspace props this page uses (matched structurally with the shell's). */
export interface DebtsPageProps {
  /** `debtors` or `creditors`: the page entry's fixed setting. */
  ledger?: unknown;
  tabId?: string;
}

export default function DebtsPage({ ledger, tabId }: DebtsPageProps) {
  const settings = LEDGERS[(ledger ?? tabId) === 'creditors' ? 'creditors' : 'debtors'];
  const { type } = settings;
  const [filters, setFilters] = useState<Filters>({ status: '', search: '' });
  const syncedAt = useFeatureSyncedAt(DEBT_WRITES);
  const mutations = useQueuedMutations(DEBT_WRITES);
  const list = useCachedPagedList<Row, Filters>({
    filters,
    initialLimit: DEBTS_PER_PAGE,
    cacheKey: (f, page, limit) => debtsCacheKey(type, f.status, f.search, page, limit),
    fetchPage: (f, page, limit) =>
      getDebts({ type, page, limit, search: f.search, status: f.status }, { suppressToast: true }),
    failureMessage: loadFailedText(settings),
    reloadKey: syncedAt,
  });
  const rows = useMemo(
    () => overlayRows(list.rows, mutations, DEBT_WRITES, type),
    [list.rows, mutations, type],
  );

  const [saving, setSaving] = useState(false);
  const [adding, setAdding] = useState<NewDebtForm | null>(null);
  const [entry, setEntry] = useState<EntryDialog>(null);
  const [deleting, setDeleting] = useState<Row | null>(null);

  const openEntry = (kind: 'repay' | 'addDebt', row: Row) =>
    setEntry({ kind, row, form: newEntryForm(businessToday()) });
  const setEntryField = (field: keyof EntryForm, value: string) =>
    setEntry((e) => (e ? { ...e, form: { ...e.form, [field]: value } } : e));
  const setAddField = (field: keyof NewDebtForm, value: string) =>
    setAdding((f) => (f ? { ...f, [field]: value } : f));

  const saveNew = async (e: FormEvent) => {
    e.preventDefault();
    if (!adding) return;
    setSaving(true);
    const body = newDebtBody(type, adding);
    try {
      const result = await mutationQueue.run(
        {
          feature: DEBT_WRITES,
          operation: 'create',
          method: 'POST',
          path: debtPaths.list,
          payload: body,
          displaySnapshot: createSnapshot(body, Date.now()),
        },
        (key) => createDebt(body, key),
      );
      if (!result.pending) toast.success(`${settings.addLabel} recorded.`);
      setAdding(null);
      list.reload();
    } catch (err) {
      console.error('[debts] save failed:', err);
      toast.error(errorMessage(err, 'Failed to save.'));
    } finally {
      setSaving(false);
    }
  };

  const saveEntry = async (e: FormEvent) => {
    e.preventDefault();
    const id = entry ? recordId(entry.row) : undefined;
    if (!entry || !id) return;
    setSaving(true);
    const body = entryBody(entry.form);
    const row = withoutMark(entry.row);
    const repaying = entry.kind === 'repay';
    try {
      const result = await mutationQueue.run(
        {
          feature: DEBT_WRITES,
          operation: entry.kind,
          method: 'PATCH',
          path: repaying ? debtPaths.repay(id) : debtPaths.addDebt(id),
          payload: body,
          entityId: id,
          displaySnapshot: repaying
            ? repaySnapshot(row, type, body.amount)
            : addDebtSnapshot(row, type, body.amount),
        },
        (key) => (repaying ? repayDebt(id, body, key) : addDebtEntry(id, body, key)),
      );
      if (!result.pending) toast.success(repaying ? 'Repayment logged.' : 'Debt increased.');
      setEntry(null);
      list.reload();
    } catch (err) {
      console.error('[debts] entry failed:', err);
      toast.error(errorMessage(err, repaying ? 'Failed to log repayment.' : 'Failed to add debt.'));
    } finally {
      setSaving(false);
    }
  };

  const confirmDelete = async () => {
    const id = deleting ? recordId(deleting) : undefined;
    if (!deleting || !id) return;
    try {
      const result = await mutationQueue.run(
        {
          feature: DEBT_WRITES,
          operation: 'delete',
          method: 'DELETE',
          path: debtPaths.one(id),
          entityId: id,
          displaySnapshot: { ...withoutMark(deleting), type },
        },
        (key) => deleteDebt(id, key),
      );
      if (!result.pending) toast.success('Record deleted.');
    } catch (err) {
      console.error('[debts] delete failed:', err);
      toast.error(errorMessage(err, 'Failed to delete.'));
      throw err;
    }
    list.reload();
  };

  const entryForm = entry?.form;

  return (
    <div className="ledger-page">
      <div className="page-header">
        <h2 className="page-title">{settings.pageTitle}</h2>
        <div className="ledger-filters">
          <select
            className="select-field"
            aria-label="Status"
            style={{ width: 140 }}
            value={filters.status}
            onChange={(e) => setFilters((f) => ({ ...f, status: e.target.value }))}
          >
            <option value="">All Statuses</option>
            {DEBT_STATUSES.map((s) => (
              <option key={s.value} value={s.value}>
                {s.label}
              </option>
            ))}
          </select>
          <input
            className="input-field"
            type="search"
            aria-label={searchPlaceholder(settings)}
            placeholder={searchPlaceholder(settings)}
            style={{ width: 200 }}
            value={filters.search}
            onChange={(e) => setFilters((f) => ({ ...f, search: e.target.value }))}
          />
          <button
            type="button"
            className="btn btn-primary"
            onClick={() => setAdding(newDebtForm(businessToday()))}
          >
            {`+ ${settings.addLabel}`}
          </button>
        </div>
      </div>

      {list.offline && <OfflineBanner />}

      {list.loading ? (
        <div className="ledger-placeholder">Loading…</div>
      ) : rows.length === 0 ? (
        <div className="ledger-placeholder">No records found.</div>
      ) : (
        <table className="data-table ledger-table">
          <thead>
            <tr>
              <th>{settings.partyLabel}</th>
              <th>Total</th>
              <th>Paid</th>
              <th>Remaining</th>
              <th>Status</th>
              <th>Due Date</th>
              <th className="ledger-actions">Actions</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row, i) => {
              const badge = statusBadge(row.status);
              const overdue = isOverdue(row);
              return (
                <tr
                  key={recordId(row) ?? i}
                  className={row._pendingSync ? 'ledger-row-pending' : undefined}
                >
                  <td>
                    <strong>{String(row.partyName ?? '')}</strong>
                    {row._pendingSync && <span className="badge badge-warning">Pending Sync</span>}
                  </td>
                  <td>{formatNaira(row.amount)}</td>
                  <td>{formatNaira(row.paidAmount)}</td>
                  <td>
                    <strong>{formatNaira(row.remainingAmount)}</strong>
                  </td>
                  <td>
                    <span className={`badge badge-${badge.badge}`}>{badge.label}</span>
                  </td>
                  <td className={overdue ? 'ledger-overdue' : 'ledger-due'}>
                    {row.dueDate ? formatDate(row.dueDate) : '—'}
                    {overdue && ' ⚠'}
                  </td>
                  <td className="ledger-actions">
                    {row.status !== 'PAID' && (
                      <button
                        type="button"
                        className="ledger-repay"
                        onClick={() => openEntry('repay', row)}
                      >
                        Log Repayment
                      </button>
                    )}
                    <button
                      type="button"
                      className="ledger-more"
                      onClick={() => openEntry('addDebt', row)}
                    >
                      Add More
                    </button>
                    <button
                      type="button"
                      className="ledger-danger"
                      onClick={() => setDeleting(row)}
                    >
                      Delete
                    </button>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}

      <PrevNextFooter meta={list.meta} page={list.page} shown={rows.length} onPage={list.setPage} />

      <Modal
        open={adding !== null}
        onClose={() => setAdding(null)}
        title={settings.addLabel}
        width={420}
      >
        {adding && (
          <form className="ledger-form" onSubmit={(e) => void saveNew(e)}>
            <FormInput
              label={`${settings.partyLabel} Name`}
              name="partyName"
              required
              value={adding.partyName}
              onValue={(v) => setAddField('partyName', v)}
            />
            <MoneyInput
              label="Amount (₦)"
              name="amount"
              required
              value={adding.amount}
              onValue={(v) => setAddField('amount', v)}
            />
            <div className="ledger-pair">
              <Field label="Date Incurred">
                <FormInput
                  label="Date Incurred"
                  type="date"
                  required
                  name="dateIncurred"
                  value={adding.dateIncurred}
                  onValue={(v) => setAddField('dateIncurred', v)}
                />
              </Field>
              <Field label="Due Date">
                <FormInput
                  label="Due Date"
                  type="date"
                  required
                  name="dueDate"
                  value={adding.dueDate}
                  onValue={(v) => setAddField('dueDate', v)}
                />
              </Field>
            </div>
            <NoteInput
              className="ledger-note"
              value={adding.note}
              onValue={(v) => setAddField('note', v)}
            />
            <FormActions onCancel={() => setAdding(null)} saving={saving} submitLabel="Save" />
          </form>
        )}
      </Modal>

      <Modal
        open={entry !== null}
        onClose={() => setEntry(null)}
        width={380}
        title={
          entry
            ? `${entry.kind === 'repay' ? 'Log Repayment' : 'Add More Debt'} — ${String(entry.row.partyName ?? '')}`
            : undefined
        }
      >
        {entry && entryForm && (
          <form className="ledger-form" onSubmit={(e) => void saveEntry(e)}>
            {entry.kind === 'repay' && (
              <div className="ledger-subline">{`Remaining: ${formatNaira(entry.row.remainingAmount)}`}</div>
            )}
            <MoneyInput
              label={entry.kind === 'repay' ? 'Amount Paid (₦)' : 'Additional Amount (₦)'}
              required
              name="amount"
              value={entryForm.amount}
              onValue={(v) => setEntryField('amount', v)}
            />
            <FormInput
              label="Date"
              type="date"
              required
              name="date"
              value={entryForm.date}
              onValue={(v) => setEntryField('date', v)}
            />
            <NoteInput
              className="ledger-note"
              value={entryForm.note}
              onValue={(v) => setEntryField('note', v)}
            />
            <FormActions
              onCancel={() => setEntry(null)}
              saving={saving}
              submitLabel={entry.kind === 'repay' ? 'Log Repayment' : 'Add Debt'}
            />
          </form>
        )}
      </Modal>

      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete record"
        message={`Delete this record for "${String(deleting?.partyName ?? '')}"? This cannot be undone.`}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
    </div>
  );
}
