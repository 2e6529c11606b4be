import { useState, type FormEvent } from 'react';
import { formatNaira } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import { FormActions, FormInput } from '@/core/ui/form-fields';
import { useSyncStore } from '@/offline/sync/sync-store';
import { getPaymentMethods, readLogo } from '../api/documents-pdf-sources';
import {
  KINDS,
  amountFromInput,
  documentFromForm,
  filterDocuments,
  newDocumentNumber,
  statusBadgeClass,
  type DocumentForm,
  type DocumentKind,
  type IssuedDocument,
} from '../lib/document-kinds';
import { documentPdfContent, drawDocumentPdf } from '../lib/document-pdf';
import '../documents.css';

const EXPORT_FAILED_TEXT = 'Failed to export PDF.';
const NO_DOCUMENTS: IssuedDocument[] = [];

export interface DocumentsPageProps {
  kind?: DocumentKind;
  openTab?: (id: string) => void;
}

/** Each register links to the other: nothing else in the program opens the estimates. */
const OTHER_REGISTER: Record<DocumentKind, { id: string; label: string }> = {
  invoice: { id: 'estimates', label: 'Estimates' },
  estimate: { id: 'invoices', label: 'Invoices' },
};

/** The invoices or the estimates register, kept in the document store. */
export default function DocumentsPage({ kind = 'invoice', openTab }: DocumentsPageProps) {
  const k = KINDS[kind];
  const documents = useSyncStore(
    (s) => (s.collections[k.collection] as IssuedDocument[] | undefined) ?? NO_DOCUMENTS,
  );
  const addDoc = useSyncStore((s) => s.addDoc);
  const deleteDoc = useSyncStore((s) => s.deleteDoc);
  const profile = useAuthStore((s) => s.businessProfile);
  const [search, setSearch] = useState('');
  const [formOpen, setFormOpen] = useState(false);
  const [form, setForm] = useState<DocumentForm>({ ...k.defaults });
  const [exporting, setExporting] = useState<string | null>(null);
  const rows = filterDocuments(documents, search);

  const submit = (e: FormEvent) => {
    e.preventDefault();
    addDoc(k.collection, documentFromForm(kind, newDocumentNumber(kind, documents), form));
    setFormOpen(false);
    setForm({ ...k.defaults });
  };

  const exportPdf = async (doc: IssuedDocument) => {
    setExporting(doc.id);
    try {
      const [methods, logo] = await Promise.all([getPaymentMethods(), readLogo(profile?.logo)]);
      await drawDocumentPdf(documentPdfContent(kind, doc, profile, methods, logo));
    } catch (err) {
      console.error('[documents] export failed:', err);
      toast.error(EXPORT_FAILED_TEXT);
    } finally {
      setExporting(null);
    }
  };

  const field = (key: keyof DocumentForm, value: string | number) =>
    setForm((f) => ({ ...f, [key]: value }));

  return (
    <div className="page documents-page">
      <div className="page-header">
        <h2 className="page-title">{k.title}</h2>
        <div className="doc-tools">
          <input
            className="input-field doc-search"
            type="search"
            aria-label={k.searchPlaceholder}
            placeholder={k.searchPlaceholder}
            value={search}
            onChange={(e) => setSearch(e.target.value)}
          />
          {openTab && (
            <button
              type="button"
              className="btn btn-secondary"
              onClick={() => openTab(OTHER_REGISTER[kind].id)}
            >
              {OTHER_REGISTER[kind].label}
            </button>
          )}
          <button type="button" className="btn btn-primary" onClick={() => setFormOpen(true)}>
            {k.createButton}
          </button>
        </div>
      </div>

      {rows.length === 0 ? (
        <div className="doc-empty">{k.emptyText}</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>{k.numberColumn}</th>
                <th>Client</th>
                <th>Amount</th>
                <th>Date</th>
                <th>{k.fourthColumn}</th>
                <th>Status</th>
                <th>Actions</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((d, i) => (
                <tr key={`${d.id}-${i}`}>
                  <td className="doc-number">{d.id}</td>
                  <td>{String(d.client ?? '')}</td>
                  <td className="doc-amount">{formatNaira(d.amount)}</td>
                  <td>{String(d.date ?? '')}</td>
                  <td>{String(d[k.fourthMember] ?? '')}</td>
                  <td>
                    <span className={statusBadgeClass(d.status)}>{String(d.status ?? '')}</span>
                  </td>
                  <td>
                    <div className="doc-actions">
                      <button
                        type="button"
                        className="btn btn-sm btn-ghost"
                        disabled={exporting === d.id}
                        onClick={() => void exportPdf(d)}
                      >
                        {exporting === d.id ? 'Exporting…' : 'Export PDF'}
                      </button>
                      <button
                        type="button"
                        className="btn btn-sm btn-ghost doc-delete"
                        onClick={() => deleteDoc(k.collection, d.id)}
                      >
                        Delete
                      </button>
                    </div>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}

      {formOpen && (
        <div className="doc-form-backdrop">
          <form className="doc-form" role="dialog" aria-label={k.formHeading} onSubmit={submit}>
            <h3>{k.formHeading}</h3>
            <FormInput
              label="Client Name"
              required
              value={form.client}
              onValue={(v) => field('client', v)}
            />
            <FormInput
              label="Amount (₦)"
              type="number"
              required
              value={String(form.amount)}
              onValue={(v) => field('amount', amountFromInput(v))}
            />
            <FormInput
              label="Date"
              type="date"
              required
              value={form.date}
              onValue={(v) => field('date', v)}
            />
            <FormInput
              label={kind === 'invoice' ? 'Due Date' : 'Validity (e.g. 14 days)'}
              type={kind === 'invoice' ? 'date' : 'text'}
              required
              value={form.fourth}
              onValue={(v) => field('fourth', v)}
            />
            <select
              className="select-field"
              aria-label="Status"
              value={form.status}
              onChange={(e) => field('status', e.target.value)}
            >
              {k.statuses.map((s) => (
                <option key={s} value={s}>
                  {s}
                </option>
              ))}
            </select>
            <FormActions
              className="doc-form-buttons"
              cancelClassName="btn btn-secondary"
              onCancel={() => setFormOpen(false)}
              submitLabel={k.saveButton}
            />
          </form>
        </div>
      )}
    </div>
  );
}
