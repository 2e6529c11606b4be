/**
 * The few user-record fields the access rules read. Kept structural so the
 * rules work on any record that carries them (the session user, a staff row,
 * a test fixture) without depending on how the session store is built.
 */
export interface AccessUser {
  role?: string | null;
  /** Permission key → granted. Values other than `true` do not grant directly. */
  customPermissions?: Readonly<Record<string, unknown>> | null;
  isOwner?: boolean | null;
  permissions?: readonly string[] | null;
  onboardingBusinessType?: string | null;
}
