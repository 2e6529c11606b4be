import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { branchId, type Branch } from '@/core/reference/branch-service';
import { Modal } from '@/core/ui/modal';
import { createBranch, updateBranch } from '../api/branches-service';
import { BLANK_BRANCH_FORM, branchToForm, type BranchFormFields } from '../lib/branch-rules';

const SAVE_FAILED_TEXT = 'Failed to save branch.';

export const BRANCH_FIELDS: {
  key: keyof BranchFormFields;
  label: string;
  type?: string;
  required?: boolean;
}[] = [
  { key: 'branchName', label: 'Branch Name', required: true },
  { key: 'location', label: 'Location', required: true },
  { key: 'address', label: 'Address' },
  { key: 'phone', label: 'Phone' },
  { key: 'email', label: 'Email', type: 'email' },
];

export interface BranchDialogProps {
  /** The branch being edited, or null to add one. */
  branch: Branch | null;
  onClose: () => void;
  onSaved: () => void;
}

/** Adds or edits a branch; on a refusal it stays open with what was typed. */
export function BranchDialog({ branch, onClose, onSaved }: BranchDialogProps) {
  const editingId = branch ? branchId(branch) : undefined;
  const [form, setForm] = useState<BranchFormFields>(() =>
    branch ? branchToForm(branch) : { ...BLANK_BRANCH_FORM },
  );
  const [saving, setSaving] = useState(false);

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setSaving(true);
    try {
      if (editingId) {
        await updateBranch(editingId, form);
        toast.success('Branch updated.');
      } else {
        await createBranch(form);
        toast.success('Branch created.');
      }
    } catch (err) {
      console.error('[branches] save failed:', err);
      toast.error(errorMessage(err, SAVE_FAILED_TEXT));
      setSaving(false);
      return;
    }
    setSaving(false);
    onSaved();
  };

  return (
    <Modal open onClose={onClose} width={420} title={branch ? 'Edit Branch' : 'Add New Branch'}>
      <form className="br-form" onSubmit={(e) => void submit(e)}>
        {BRANCH_FIELDS.map((f) => (
          <input
            key={f.key}
            className="input-field"
            type={f.type ?? 'text'}
            placeholder={f.label}
            aria-label={f.label}
            required={f.required}
            value={form[f.key]}
            onChange={(e) => setForm({ ...form, [f.key]: e.target.value })}
          />
        ))}
        <div className="br-form-buttons">
          <button type="button" className="btn btn-secondary" onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={saving}>
            {saving ? 'Saving…' : 'Save Branch'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
