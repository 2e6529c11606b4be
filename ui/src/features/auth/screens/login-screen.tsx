import { LogIn } from 'lucide-react';
import { useId, useState, type FormEvent } from 'react';
import { useAuthStore } from '@/core/session/auth-store';
import { AuthCard, Field, SubmitButton } from '../components/auth-card';
import { PasswordField } from '../components/password-field';
import type { NavigateFn } from './types';

export const EMAIL_PLACEHOLDER = 'you@business.ng';

export function LoginScreen({ onNavigate }: { onNavigate: NavigateFn }) {
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.error);
  const login = useAuthStore((s) => s.login);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const id = useId();

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    if (!email || !password || isLoading) return;
    try {
      // On success the root view switches to the frame by itself.
      await login(email, password);
    } catch (err) {
      console.error('Login Error:', err);
    }
  };

  return (
    <AuthCard subtitle="Sign in to your POS business" error={error}>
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
        <Field label="Password" htmlFor={`${id}-password`}>
          <PasswordField
            id={`${id}-password`}
            required
            autoComplete="current-password"
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
        </Field>
        <SubmitButton
          busy={isLoading}
          busyText="Signing in..."
          icon={<LogIn size={16} aria-hidden />}
          disabled={isLoading || !email || !password}
        >
          Sign In
        </SubmitButton>
      </form>
      <div className="login-links">
        <button type="button" className="login-link" onClick={() => onNavigate('forgot')}>
          Forgot password?
        </button>
        <button type="button" className="login-link" onClick={() => onNavigate('register')}>
          Don&apos;t have an account? Register
        </button>
      </div>
    </AuthCard>
  );
}
