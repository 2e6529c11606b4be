/**
 * Roles as they arrive on the user record. Only the owner roles are exempt from
 * permission checks; every other role, known or not, is held to its custom
 * permission map.
 */
export const ROLES = [
  'SUPER_ADMIN',
  'BUSINESS_OWNER',
  'BRANCH_MANAGER',
  'SHOP_ATTENDANT',
  'SUPPORT_ADMIN',
  'FINANCE_ADMIN',
  'AGGREGATOR',
] as const;

export type KnownRole = (typeof ROLES)[number];

/** Roles that pass every permission check and every role gate. */
export const EXEMPT_ROLES: readonly string[] = ['SUPER_ADMIN', 'BUSINESS_OWNER'];

/** Roles that see the business management block and pass the owner gate. */
export const OWNER_ROLES: readonly string[] = ['BUSINESS_OWNER', 'SUPER_ADMIN'];

/** Roles that keep the dashboard tab when they sign in. */
export const DASHBOARD_ROLES: readonly string[] = [
  'BUSINESS_OWNER',
  'SUPER_ADMIN',
  'BRANCH_MANAGER',
];
