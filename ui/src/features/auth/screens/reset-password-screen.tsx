import { KeyRound } from 'lucide-react';
import { useId, useState, type FormEvent } from 'react';
import { useAuthStore } from '@/core/session/auth-store';
import { AuthCard, Field, SubmitButton } from '../components/auth-card';
import { PasswordField } from '../components/password-field';
import { resetPasswordProblem } from '../lib/password-rules';
import type { NavigateFn } from './types';

export function ResetPasswordScreen({
  email,
  otp,
  onNavigate,
}: {
  email: string;
  otp: string;
  onNavigate: NavigateFn;
}) {
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.error);
  const resetPassword = useAuthStore((s) => s.resetPassword);
  const clearError = useAuthStore((s) => s.clearError);
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [problem, setProblem] = useState<string | null>(null);
  const id = useId();

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (!password || !confirm || isLoading) return;
    setProblem(null);
    const found = resetPasswordProblem(password, confirm);
    if (found) {
      setProblem(found);
      return;
    }
    try {
      await resetPassword(email, otp, password);
      onNavigate('login');
    } catch (err) {
      console.error('Reset password error:', err);
    }
  };

  return (
    <AuthCard subtitle="Set a new password" error={problem || error}>
      <form className="login-form" onSubmit={submit} noValidate>
        <Field label="New Password" htmlFor={`${id}-new`}>
          <PasswordField
            id={`${id}-new`}
            required
            autoComplete="new-password"
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
        </Field>
        <Field label="Confirm Password" htmlFor={`${id}-confirm`}>
          <PasswordField
            id={`${id}-confirm`}
            required
            autoComplete="new-password"
            value={confirm}
            onChange={(e) => setConfirm(e.target.value)}
          />
        </Field>
        <SubmitButton
          busy={isLoading}
          busyText="Resetting..."
          icon={<KeyRound size={16} aria-hidden />}
          disabled={isLoading || !password || !confirm}
        >
          Reset Password
        </SubmitButton>
      </form>
      <div className="login-links">
        <button
          type="button"
          className="login-link"
          onClick={() => {
            clearError();
            onNavigate('login');
          }}
        >
          Back to Sign In
        </button>
      </div>
    </AuthCard>
  );
}
