import { ArrowLeft, ShieldCheck } from 'lucide-react';
import { useId, useState, type FormEvent } from 'react';
import { useAuthStore } from '@/core/session/auth-store';
import { AuthCard, Field, SubmitButton } from '../components/auth-card';
import type { NavigateFn } from './types';

export function VerifyOtpScreen({ email, onNavigate }: { email: string; onNavigate: NavigateFn }) {
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.error);
  const verifyOtp = useAuthStore((s) => s.verifyOtp);
  const clearError = useAuthStore((s) => s.clearError);
  const [otp, setOtp] = useState('');
  const id = useId();

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (!otp || isLoading) return;
    try {
      await verifyOtp(email, otp);
      onNavigate('reset', { email, otp });
    } catch (err) {
      console.error('Verify OTP error:', err);
    }
  };

  return (
    <AuthCard subtitle={`Enter the code sent to ${email}`} error={error}>
      <form className="login-form" onSubmit={submit} noValidate>
        <Field label="Verification Code" htmlFor={`${id}-otp`}>
          <input
            id={`${id}-otp`}
            className="login-input"
            type="text"
            required
            autoComplete="one-time-code"
            placeholder="123456"
            value={otp}
            onChange={(e) => setOtp(e.target.value)}
          />
        </Field>
        <SubmitButton
          busy={isLoading}
          busyText="Verifying..."
          icon={<ShieldCheck size={16} aria-hidden />}
          disabled={isLoading || !otp}
        >
          Verify Code
        </SubmitButton>
      </form>
      <div className="login-links">
        <button
          type="button"
          className="login-link"
          onClick={() => {
            clearError();
            onNavigate('forgot');
          }}
        >
          <ArrowLeft size={12} aria-hidden /> Back
        </button>
      </div>
    </AuthCard>
  );
}
