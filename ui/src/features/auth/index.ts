// The signed-out screens and the forced password change, as the root view uses them.
export { SignedOutScreen } from './screens/signed-out-screen';
export { LoginScreen } from './screens/login-screen';
export { RegisterScreen } from './screens/register-screen';
export { ForgotPasswordScreen } from './screens/forgot-password-screen';
export { VerifyOtpScreen } from './screens/verify-otp-screen';
export { ResetPasswordScreen } from './screens/reset-password-screen';
export { ForcedPasswordChange } from './screens/forced-password-change';
export type { NavigateFn, SignedOutExtra, SignedOutView } from './screens/types';
export { isStrongPassword } from './lib/password-rules';
