export type SignedOutView = 'login' | 'register' | 'forgot' | 'verify-otp' | 'reset';

/** What a screen may carry to the next one. */
export interface SignedOutExtra {
  email?: string;
  otp?: string;
}

export type NavigateFn = (view: SignedOutView, extra?: SignedOutExtra) => void;
