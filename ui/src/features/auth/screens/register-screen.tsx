import { ArrowLeft, ArrowRight, UserPlus } from 'lucide-react';
import { useId, useState, type FormEvent } from 'react';
import { useAuthStore } from '@/core/session/auth-store';
import { AuthCard, Field, SubmitButton } from '../components/auth-card';
import {
  BUSINESS_TYPES,
  EMPTY_REGISTRATION,
  MISSING_FIELDS_TEXT,
  buildRegistrationBody,
  hasMissingFields,
  referralFromAddress,
  type BusinessType,
  type RegistrationForm,
} from '../lib/registration';
import { EMAIL_PLACEHOLDER } from './login-screen';
import type { NavigateFn } from './types';

const STEPS = ['Business Type', 'Details'] as const;
const LAST_STEP = STEPS.length - 1;

const DETAIL_FIELDS: ReadonlyArray<{
  name: keyof RegistrationForm;
  label: string;
  type: 'text' | 'email' | 'tel';
  required: boolean;
  placeholder?: string;
}> = [
  { name: 'businessName', label: 'Business Name', type: 'text', required: true },
  { name: 'businessEmail', label: 'Business Email', type: 'email', required: true },
  { name: 'businessPhone', label: 'Business Phone', type: 'tel', required: true },
  { name: 'businessAddress', label: 'Business Address (optional)', type: 'text', required: false },
  { name: 'ownerName', label: 'Owner Name', type: 'text', required: true },
  { name: 'ownerEmail', label: 'Owner Email', type: 'email', required: true },
  {
    name: 'referralCode',
    label: 'Referral Code (optional)',
    type: 'text',
    required: false,
    placeholder: 'Paste an invitation link or code',
  },
];

export function RegisterScreen({ onNavigate }: { onNavigate: NavigateFn }) {
  const isLoading = useAuthStore((s) => s.isLoading);
  const error = useAuthStore((s) => s.error);
  const register = useAuthStore((s) => s.register);
  const [step, setStep] = useState(0);
  const [businessType, setBusinessType] = useState<BusinessType>(BUSINESS_TYPES[0].key);
  // An invitation link that opened the program brings its code along.
  const [form, setForm] = useState<RegistrationForm>(() => ({
    ...EMPTY_REGISTRATION,
    referralCode: referralFromAddress(window.location.search),
  }));
  const [problem, setProblem] = useState<string | null>(null);
  const [done, setDone] = useState(false);
  const id = useId();

  if (done) {
    return (
      <AuthCard subtitle="Registration submitted" width={460}>
        <div className="login-success" role="status">
          Your business account was created — check your email for a temporary password, then sign
          in.
        </div>
        <button type="button" className="login-button" onClick={() => onNavigate('login')}>
          Go to Sign In
        </button>
      </AuthCard>
    );
  }

  const back = () => {
    setProblem(null);
    if (step === 0) onNavigate('login');
    else setStep(step - 1);
  };

  const submit = async (e: FormEvent) => {
    e.preventDefault();
    setProblem(null);
    if (step < LAST_STEP) {
      setStep(step + 1);
      return;
    }
    if (isLoading) return;
    if (hasMissingFields(form)) {
      setProblem(MISSING_FIELDS_TEXT);
      return;
    }
    try {
      await register(buildRegistrationBody(form, businessType));
      setDone(true);
    } catch (err) {
      console.error('Registration error:', err);
    }
  };

  return (
    <AuthCard subtitle="Create your business account" error={problem || error} width={460}>
      <div className="login-steps" aria-label="Steps">
        {STEPS.map((label, i) => (
          <div key={label} className="login-step">
            <span
              className={i === step ? 'login-step-dot active' : 'login-step-dot'}
              aria-current={i === step ? 'step' : undefined}
            />
            <span className="login-step-label">{label}</span>
          </div>
        ))}
      </div>
      <form className="login-form" onSubmit={submit} noValidate>
        {step === 0 ? (
          <>
            <p className="login-text">What kind of business are you running?</p>
            <div className="login-type-list" role="radiogroup">
              {BUSINESS_TYPES.map((type) => (
                <button
                  key={type.key}
                  type="button"
                  role="radio"
                  aria-checked={businessType === type.key}
                  className={
                    businessType === type.key ? 'login-type-card selected' : 'login-type-card'
                  }
                  onClick={() => setBusinessType(type.key)}
                >
                  {type.label}
                </button>
              ))}
            </div>
          </>
        ) : (
          <>
            {DETAIL_FIELDS.map((field) => (
              <Field key={field.name} label={field.label} htmlFor={`${id}-${field.name}`}>
                <input
                  id={`${id}-${field.name}`}
                  className="login-input"
                  type={field.type}
                  required={field.required}
                  placeholder={
                    field.placeholder ?? (field.type === 'email' ? EMAIL_PLACEHOLDER : undefined)
                  }
                  value={form[field.name]}
                  onChange={(e) => setForm({ ...form, [field.name]: e.target.value })}
                />
              </Field>
            ))}
            <p className="login-note">
              A temporary password will be emailed to the owner once the account is created.
            </p>
          </>
        )}
        <div className="login-button-row">
          <button type="button" className="login-button-secondary" onClick={back}>
            <ArrowLeft size={16} aria-hidden />
            Back
          </button>
          {step < LAST_STEP ? (
            <button type="submit" className="login-button">
              Next
              <ArrowRight size={16} aria-hidden />
            </button>
          ) : (
            <SubmitButton
              busy={isLoading}
              busyText="Creating..."
              icon={<UserPlus size={16} aria-hidden />}
              disabled={isLoading}
            >
              Create Account
            </SubmitButton>
          )}
        </div>
      </form>
    </AuthCard>
  );
}
