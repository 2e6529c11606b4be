import { useState, type FormEvent } from 'react';
import { STAFF_ROLE_CHOICES } from '@/access/permissions';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { branchOptions } from '@/core/reference/use-reference-lists';
import type { Branch } from '@/core/reference/branch-service';
import { Modal } from '@/core/ui/modal';
import { createStaff, updateStaff } from '../api/staff-service';
import {
  ALL_BRANCHES_LABEL,
  BLANK_STAFF_FORM,
  staffId,
  staffToForm,
  updateBody,
  type StaffForm,
  type StaffMember,
} from '../lib/staff-rules';

export const SAVE_STAFF_FAILED_TEXT = 'Failed to save staff member.';

export interface StaffFormDialogProps {
  /** The member being edited, or null to add one. */
  member: StaffMember | null;
  branches: readonly Branch[];
  onClose: () => void;
  onSaved: () => void;
}

/** Adds or edits a member; a refusal keeps the dialog open with what was typed. */
export function StaffFormDialog({ member, branches, onClose, onSaved }: StaffFormDialogProps) {
  const editingId = member ? staffId(member) : undefined;
  const editing = member !== null;
  const [form, setForm] = useState<StaffForm>(() =>
    member ? staffToForm(member) : { ...BLANK_STAFF_FORM },
  );
  const [saving, setSaving] = useState(false);
  const set = (field: keyof StaffForm) => (value: string) =>
    setForm((f) => ({ ...f, [field]: value }));

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setSaving(true);
    try {
      if (editing) {
        await updateStaff(editingId ?? '', updateBody(form));
        toast.success('Staff member updated.');
      } else {
        // An empty password goes along too: the service then chooses one and mails it.
        await createStaff(form);
        toast.success('Staff member added.');
      }
    } catch (err) {
      console.error('[staff] save failed:', err);
      toast.error(errorMessage(err, SAVE_STAFF_FAILED_TEXT));
      setSaving(false);
      return;
    }
    setSaving(false);
    onSaved();
  };

  return (
    <Modal
      open
      onClose={saving ? undefined : onClose}
      width={420}
      title={editing ? 'Edit Staff Member' : 'Add New Staff Member'}
    >
      <form className="staff-form" onSubmit={(e) => void submit(e)}>
        <input
          className="input-field"
          placeholder="Full Name"
          required
          value={form.name}
          onChange={(e) => set('name')(e.target.value)}
        />
        <input
          className="input-field"
          type="email"
          placeholder="Email"
          required
          disabled={editing}
          value={form.email}
          onChange={(e) => set('email')(e.target.value)}
        />
        <input
          className="input-field"
          placeholder="Phone"
          required
          value={form.phone}
          onChange={(e) => set('phone')(e.target.value)}
        />
        {!editing && (
          <input
            className="input-field"
            type="password"
            placeholder="Password (leave blank to auto-generate)"
            autoComplete="new-password"
            value={form.password}
            onChange={(e) => set('password')(e.target.value)}
          />
        )}
        <select
          className="select-field"
          aria-label="Role"
          value={form.role}
          onChange={(e) => set('role')(e.target.value)}
        >
          {STAFF_ROLE_CHOICES.map((c) => (
            <option key={c.role} value={c.role}>
              {c.label}
            </option>
          ))}
        </select>
        <select
          className="select-field"
          aria-label="Branch"
          value={form.branchId}
          onChange={(e) => set('branchId')(e.target.value)}
        >
          <option value="">{ALL_BRANCHES_LABEL}</option>
          {branchOptions(branches).map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </select>
        <div className="staff-form-actions">
          <button type="button" className="btn btn-secondary" onClick={onClose} disabled={saving}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={saving}>
            {saving ? 'Saving…' : 'Save Staff Member'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
