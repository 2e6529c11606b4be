import { ForgotPasswordScreen } from './forgot-password-screen';
import { LoginScreen } from './login-screen';
import { RegisterScreen } from './register-screen';
import { ResetPasswordScreen } from './reset-password-screen';
import type { NavigateFn } from './types';
import { VerifyOtpScreen } from './verify-otp-screen';

/** Picks the signed-out screen for `view`; anything unexpected shows the sign-in screen. */
export function SignedOutScreen({
  view,
  email = '',
  otp = '',
  onNavigate,
}: {
  view: string;
  email?: string;
  otp?: string;
  onNavigate: NavigateFn;
}) {
  switch (view) {
    case 'register':
      return <RegisterScreen onNavigate={onNavigate} />;
    case 'forgot':
      return <ForgotPasswordScreen onNavigate={onNavigate} />;
    case 'verify-otp':
      return <VerifyOtpScreen email={email} onNavigate={onNavigate} />;
    case 'reset':
      return <ResetPasswordScreen email={email} otp={otp} onNavigate={onNavigate} />;
    default:
      return <LoginScreen onNavigate={onNavigate} />;
  }
}
