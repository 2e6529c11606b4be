// The signed-out screens and the forced password change, as the root view uses them.
export { SignedOutScreen } from './screens/signed-out-screen';
export { ForcedPasswordChange } from './screens/forced-password-change';
export type { NavigateFn, SignedOutExtra, SignedOutView } from './screens/types';
