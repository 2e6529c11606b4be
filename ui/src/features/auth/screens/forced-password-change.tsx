import { Lock, RefreshCw, ShieldCheck } from 'lucide-react';
import { useId, useState, type FormEvent } from 'react';
import { serverMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import { changePassword } from '../auth-service';
import { PasswordField } from '../components/password-field';
import { forcedChangeProblem } from '../lib/password-rules';

function failureText(err: unknown): string {
  const fromServer = serverMessage(err);
  if (fromServer) return fromServer;
  if (err instanceof Error && err.message) return err.message;
  return 'Failed to update password';
}

/**
 * Blocks the workspace until an account on its temporary password sets a new
 * one. It has no close button: the only ways out are signing out, before or
 * after the change (the new password needs a fresh sign-in).
 */
export function ForcedPasswordChange() {
  const logout = useAuthStore((s) => s.logout);
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);
  const id = useId();

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (busy) return;
    const problem = forcedChangeProblem(password, confirm);
    if (problem) {
      toast.error(problem);
      return;
    }
    setBusy(true);
    try {
      await changePassword(password);
      setDone(true);
      toast.success('Password updated successfully');
    } catch (err) {
      toast.error(failureText(err));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="force-pw-overlay" role="dialog" aria-modal="true">
      <div className="force-pw-card">
        {done ? (
          <>
            <div className="force-pw-badge">
              <ShieldCheck size={40} aria-hidden />
            </div>
            <h2 className="force-pw-title">Update Successful!</h2>
            <p className="force-pw-text">
              Your password has been securely updated.
              <br />
              <strong>Please re-login</strong> to refresh your workspace session.
            </p>
            <button type="button" className="force-pw-submit" onClick={logout}>
              <RefreshCw size={16} aria-hidden />
              Continue to Re-login
            </button>
          </>
        ) : (
          <form className="force-pw-form" onSubmit={submit} noValidate>
            <div className="force-pw-tile">
              <Lock size={28} aria-hidden />
            </div>
            <h2 className="force-pw-title">Security Checkpoint</h2>
            <p className="force-pw-text">
              You must update your default password to continue to your business workspace.
            </p>
            <div className="force-pw-field">
              <label className="force-pw-label" htmlFor={`${id}-new`}>
                New Secure Password
              </label>
              <PasswordField
                id={`${id}-new`}
                wrapperClassName="password-field force-pw-input-wrap"
                className="force-pw-input"
                placeholder="Enter new password"
                autoComplete="new-password"
                value={password}
                onChange={(e) => setPassword(e.target.value)}
              />
            </div>
            <div className="force-pw-field">
              <label className="force-pw-label" htmlFor={`${id}-confirm`}>
                Confirm Password
              </label>
              <PasswordField
                id={`${id}-confirm`}
                wrapperClassName="password-field force-pw-input-wrap"
                className="force-pw-input"
                placeholder="Confirm password"
                autoComplete="new-password"
                value={confirm}
                onChange={(e) => setConfirm(e.target.value)}
              />
            </div>
            <button
              type="submit"
              className={busy ? 'force-pw-submit busy' : 'force-pw-submit'}
              aria-busy={busy}
            >
              {busy ? 'Securing Account...' : 'Update & Sign In'}
            </button>
            <button type="button" className="force-pw-signout" onClick={logout}>
              Sign Out of System
            </button>
          </form>
        )}
      </div>
    </div>
  );
}
