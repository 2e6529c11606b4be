import { useId, useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import type { Branch } from '@/core/reference/branch-service';
import { updateBranch } from '../api/branches-service';
import { BRANCH_FIELDS } from '../components/branch-dialog';
import { branchToForm, readBranch, type BranchFormFields } from '../lib/branch-rules';

const UPDATE_FAILED_TEXT = 'Failed to update branch.';

export interface DetailsViewProps {
  branchId: string;
  /** The record the page loaded; the form is drawn from it once. */
  record: Branch;
  onUpdated: (record: Branch) => void;
}

/** The branch's own fields, edited in place. */
export function DetailsView({ branchId, record, onUpdated }: DetailsViewProps) {
  const [form, setForm] = useState<BranchFormFields>(() => branchToForm(record));
  const [saving, setSaving] = useState(false);
  const idBase = useId();

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setSaving(true);
    try {
      const body = await updateBranch(branchId, form);
      toast.success('Branch updated.');
      onUpdated(readBranch(body) ?? { ...record, ...form });
    } catch (err) {
      console.error('[branch detail] update failed:', err);
      toast.error(errorMessage(err, UPDATE_FAILED_TEXT));
    } finally {
      setSaving(false);
    }
  };

  return (
    <form className="br-details" onSubmit={(e) => void submit(e)}>
      <div className="form-grid">
        {BRANCH_FIELDS.map((f) => (
          <div key={f.key} className="form-field">
            <label className="form-label" htmlFor={`${idBase}-${f.key}`}>
              {f.label}
            </label>
            <input
              id={`${idBase}-${f.key}`}
              className="input-field"
              type={f.type ?? 'text'}
              required={f.required}
              value={form[f.key]}
              onChange={(e) => setForm({ ...form, [f.key]: e.target.value })}
            />
          </div>
        ))}
      </div>
      <div className="br-form-buttons">
        <button type="submit" className="btn btn-primary" disabled={saving}>
          {saving ? 'Saving…' : 'Save Changes'}
        </button>
      </div>
    </form>
  );
}
