// The permission catalogue and the role sets, read from the repository's one
// list (data/permissions.json), which the service is built from as well. The
// bundler inlines the file; this wrapper only gives its members their types.
import data from '../../../data/permissions.json';

/** A grantable permission as the staff permission matrix shows it. */
export interface PermissionDefinition {
  key: string;
  label: string;
}

export interface PermissionGroup {
  group: string;
  permissions: readonly PermissionDefinition[];
}

export interface StaffRoleChoice {
  role: string;
  label: string;
}

/** The grantable permissions, grouped and ordered as the staff permission matrix shows them. */
export const PERMISSION_CATALOGUE: readonly PermissionGroup[] = data.groups;

/** Keys still found on stored accounts though no longer granted (older spellings). */
export const OLDER_PERMISSION_KEYS: readonly string[] = data.olderKeys;

/**
 * Keys that are also granted when the user holds one of the listed keys.
 * Both spellings of the value-analytics keys exist on stored accounts, so each
 * spelling implies the other.
 */
export const IMPLIED_GRANTS: Readonly<Record<string, readonly string[]>> = data.impliedGrants;

/**
 * Roles as they arrive on the user record. Only the exempt roles skip
 * permission checks; every other role, known or not, is held to its custom
 * permission map.
 */
export const ROLES: readonly string[] = data.roles;

/** Roles that pass every permission check and every role gate. */
export const EXEMPT_ROLES: readonly string[] = data.exemptRoles;

/** Roles that see the business management block and pass the owner gate. */
export const OWNER_ROLES: readonly string[] = data.ownerRoles;

/** Roles that keep the dashboard tab when they sign in. */
export const DASHBOARD_ROLES: readonly string[] = data.dashboardRoles;

/** Roles a staff member may hold. */
export const STAFF_ROLES: readonly string[] = data.staffRoles;

/** The roles offered when an owner adds or edits a staff member, with their labels. */
export const STAFF_ROLE_CHOICES: readonly StaffRoleChoice[] = data.staffRoleChoices;

export const DEFAULT_STAFF_ROLE: string = data.defaultStaffRole;
