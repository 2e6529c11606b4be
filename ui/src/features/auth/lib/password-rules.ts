// Password rules of the sign-in screens.

/**
 * The strength rule of the forced password change: 8 or more characters drawn
 * only from letters, digits and @ $ ! % * ? & _ # -, with at least one of each
 * kind (lower case, upper case, digit, special).
 */
const STRONG_PASSWORD_PATTERN =
  /^(?=.*[a-z])(?=.*[A-Z])(?=.*\d)(?=.*[@$!%*?&_#-])[A-Za-z\d@$!%*?&_#-]{8,}$/;

export const WEAK_PASSWORD_TEXT =
  'Password must be at least 8 characters, contain an uppercase letter, lowercase letter, number, and special character.';

export function isStrongPassword(password: string): boolean {
  return STRONG_PASSWORD_PATTERN.test(password);
}

/** The reset flow only asks for length; returns the message to show, or null. */
export function resetPasswordProblem(password: string, confirm: string): string | null {
  if (password.length < 8) return 'Password must be at least 8 characters.';
  if (password !== confirm) return 'Passwords do not match.';
  return null;
}

/** The forced change checks the match first, then strength; returns the toast text or null. */
export function forcedChangeProblem(password: string, confirm: string): string | null {
  if (password !== confirm) return 'Passwords do not match';
  if (!isStrongPassword(password)) return WEAK_PASSWORD_TEXT;
  return null;
}
