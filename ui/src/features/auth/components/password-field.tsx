import { Eye, EyeOff } from 'lucide-react';
import { useState, type InputHTMLAttributes } from 'react';

export type PasswordFieldProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'type'> & {
  /** Class of the wrapper, for screens with their own look. */
  wrapperClassName?: string;
};

/** A masked input with a show/hide button inside its right edge. */
export function PasswordField({
  wrapperClassName = 'password-field',
  className = 'login-input',
  placeholder = '••••••••',
  ...input
}: PasswordFieldProps) {
  const [visible, setVisible] = useState(false);
  return (
    <div className={wrapperClassName}>
      <input
        {...input}
        className={className}
        placeholder={placeholder}
        type={visible ? 'text' : 'password'}
      />
      <button
        type="button"
        className="password-toggle"
        aria-label={visible ? 'Hide password' : 'Show password'}
        onClick={() => setVisible((v) => !v)}
      >
        {visible ? <EyeOff size={16} aria-hidden /> : <Eye size={16} aria-hidden />}
      </button>
    </div>
  );
}
