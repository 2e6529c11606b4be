import { Loader2 } from 'lucide-react';
import type { ReactNode } from 'react';

export function AuthCard({
  subtitle,
  error,
  width,
  children,
}: {
  subtitle: ReactNode;
  /** The screen's validation message, else the session store's error; nothing when empty. */
  error?: string | null;
  width?: number;
  children: ReactNode;
}) {
  return (
    <div className="login-container">
      <div className="login-card animate-scale-in" style={width ? { width } : undefined}>
        <div className="login-header">
          <div className="login-logo">Mercavolt</div>
          <p className="login-subtitle">{subtitle}</p>
        </div>
        {error ? (
          <div className="login-error" role="alert">
            {error}
          </div>
        ) : null}
        {children}
      </div>
    </div>
  );
}

/** The full-width submit button with its spinning busy state. */
export function SubmitButton({
  busy,
  busyText,
  icon,
  disabled,
  children,
}: {
  busy: boolean;
  busyText: string;
  icon: ReactNode;
  disabled?: boolean;
  children: ReactNode;
}) {
  return (
    <button type="submit" className="login-button" disabled={disabled}>
      {busy ? (
        <>
          <Loader2 size={16} className="spin" aria-hidden />
          {busyText}
        </>
      ) : (
        <>
          {icon}
          {children}
        </>
      )}
    </button>
  );
}

/** A labelled row; the label points at the control by id so the eye button stays out of its name. */
export function Field({
  label,
  htmlFor,
  children,
}: {
  label: string;
  htmlFor: string;
  children: ReactNode;
}) {
  return (
    <div className="login-field">
      <label className="login-label" htmlFor={htmlFor}>
        {label}
      </label>
      {children}
    </div>
  );
}
