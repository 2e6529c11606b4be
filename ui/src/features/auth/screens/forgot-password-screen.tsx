import { ArrowLeft, Mail } from 'lucide-react';
import { useId, useState, type FormEvent } from 'react';
import { useAuthStore } from '@/core/session/auth-store';
import { AuthCard, Field, SubmitButton } from '../components/auth-card';
import { EMAIL_PLACEHOLDER } from './login-screen';
import type { NavigateFn } from './types';

export function ForgotPasswordScreen({ onNavigate }: { onNavigate: NavigateFn }) {
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.error);
  const forgotPassword = useAuthStore((s) => s.forgotPassword);
  const clearError = useAuthStore((s) => s.clearError);
  const [email, setEmail] = useState('');
  const id = useId();

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (!email || isLoading) return;
    try {
      await forgotPassword(email);
      onNavigate('verify-otp', { email });
    } catch (err) {
      console.error('Forgot password error:', err);
    }
  };

  return (
    <AuthCard subtitle="Reset your password" error={error}>
      <p className="login-text">
        Enter the email associated with your account and we&apos;ll send you a verification code.
      </p>
      <form className="login-form" onSubmit={submit} noValidate>
        <Field label="Email" htmlFor={`${id}-email`}>
          <input
            id={`${id}-email`}
            className="login-input"
            type="email"
            required
            autoComplete="username"
            placeholder={EMAIL_PLACEHOLDER}
            value={email}
            onChange={(e) => setEmail(e.target.value)}
          />
        </Field>
        <SubmitButton
          busy={isLoading}
          busyText="Sending..."
          icon={<Mail size={16} aria-hidden />}
          disabled={isLoading || !email}
        >
          Send Reset Code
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
          <ArrowLeft size={12} aria-hidden /> Back to Sign In
        </button>
      </div>
    </AuthCard>
  );
}
