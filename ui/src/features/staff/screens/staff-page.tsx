import { useState } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { useBranches } from '@/core/reference/use-reference-lists';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { deleteStaff, disableStaff, enableStaff } from '../api/staff-service';
import { ResetPasswordDialog } from '../components/reset-password-dialog';
import { StaffFormDialog } from '../components/staff-form-dialog';
import { StaffTable, type StaffAction } from '../components/staff-table';
import { isStaffActive, staffId, type StaffMember } from '../lib/staff-rules';
import { useStaffList } from '../use-staff-list';
import '../staff.css';

export const EMPTY_STAFF_TEXT = 'No staff members yet. Add one!';
export const ACCESS_FAILED_TEXT = 'Failed to update staff access.';
export const REMOVE_FAILED_TEXT = 'Failed to remove staff member.';

/** The form dialog: closed, adding, or editing a member (`key` remounts a fresh form). */
type FormTarget = { member: StaffMember | null; key: number } | null;

export default function StaffPage() {
  const list = useStaffList();
  const { branches } = useBranches();
  const [formTarget, setFormTarget] = useState<FormTarget>(null);
  const [resetting, setResetting] = useState<StaffMember | null>(null);
  const [deleting, setDeleting] = useState<StaffMember | null>(null);
  const { reload } = list;

  const switchAccess = async (m: StaffMember) => {
    const id = staffId(m);
    if (!id) return;
    const disabling = isStaffActive(m);
    try {
      await (disabling ? disableStaff(id) : enableStaff(id));
    } catch (err) {
      console.error('[staff] access change failed:', err);
      toast.error(errorMessage(err, ACCESS_FAILED_TEXT));
      reload();
      return;
    }
    toast.success(`${m.name ?? ''}'s access ${disabling ? 'disabled' : 'enabled'}.`);
    reload();
  };

  const confirmDelete = async () => {
    const id = staffId(deleting);
    if (!id) return;
    try {
      await deleteStaff(id);
    } catch (err) {
      console.error('[staff] remove failed:', err);
      toast.error(errorMessage(err, REMOVE_FAILED_TEXT));
      throw err;
    }
    toast.success('Staff member removed.');
    reload();
  };

  const onAction = (action: StaffAction, m: StaffMember) => {
    switch (action) {
      case 'edit':
        setFormTarget({ member: m, key: Date.now() });
        break;
      case 'reset':
        setResetting(m);
        break;
      case 'access':
        void switchAccess(m);
        break;
      case 'delete':
        setDeleting(m);
        break;
    }
  };

  return (
    <div className="page staff-page">
      <div className="page-header">
        <h2 className="page-title">Staff Management</h2>
        <button
          type="button"
          className="btn btn-primary"
          onClick={() => setFormTarget({ member: null, key: Date.now() })}
        >
          + Add Staff
        </button>
      </div>

      {list.loading ? (
        <div className="staff-placeholder">Loading…</div>
      ) : list.rows.length === 0 ? (
        <div className="staff-placeholder">{EMPTY_STAFF_TEXT}</div>
      ) : (
        <StaffTable rows={list.rows} branches={branches} onAction={onAction} />
      )}

      {formTarget && (
        <StaffFormDialog
          key={formTarget.key}
          member={formTarget.member}
          branches={branches}
          onClose={() => setFormTarget(null)}
          onSaved={() => {
            setFormTarget(null);
            reload();
          }}
        />
      )}
      <ResetPasswordDialog member={resetting} onClose={() => setResetting(null)} />
      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete staff member"
        message={`Remove "${deleting?.name ?? ''}" from your team? This cannot be undone.`}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
    </div>
  );
}
