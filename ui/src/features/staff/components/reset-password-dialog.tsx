import { useState, type FormEvent } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { Modal } from '@/core/ui/modal';
import { resetStaffPassword } from '../api/staff-service';
import { resetPasswordToSend, staffId, type StaffMember } from '../lib/staff-rules';

export const RESET_FAILED_TEXT = 'Failed to reset password.';

export interface ResetPasswordDialogProps {
  /** The member whose password is reset; null keeps the dialog closed. */
  member: StaffMember | null;
  onClose: () => void;
}

/**
 * Sets a new password for a member. The typed text outlives a cancel (the
 * page keeps this dialog mounted) and is cleared only by a reset that worked.
 */
export function ResetPasswordDialog({ member, onClose }: ResetPasswordDialogProps) {
  const [typed, setTyped] = useState('');
  const [busy, setBusy] = useState(false);
  const name = member?.name ?? '';

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    const password = resetPasswordToSend(typed);
    const id = staffId(member);
    if (password === null || !id) return;
    setBusy(true);
    try {
      await resetStaffPassword(id, password);
    } catch (err) {
      console.error('[staff] password reset failed:', err);
      toast.error(errorMessage(err, RESET_FAILED_TEXT));
      setBusy(false);
      return;
    }
    setBusy(false);
    toast.success(`Password reset for ${name}.`);
    setTyped('');
    onClose();
  };

  return (
    <Modal
      open={member !== null}
      onClose={busy ? undefined : onClose}
      width={360}
      title={`Reset Password — ${name}`}
    >
      <form className="staff-form" onSubmit={(e) => void submit(e)}>
        <input
          className="input-field"
          type="password"
          placeholder="New password"
          autoComplete="new-password"
          required
          value={typed}
          onChange={(e) => setTyped(e.target.value)}
        />
        <div className="staff-form-actions">
          <button type="button" className="btn btn-secondary" onClick={onClose} disabled={busy}>
            Cancel
          </button>
          <button type="submit" className="btn btn-primary" disabled={busy}>
            {busy ? 'Resetting…' : 'Reset Password'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
