import type { AccessUser } from './access-user';
import { findPage } from '@/core/modules/registry';
import { DASHBOARD_ROLES, EXEMPT_ROLES, IMPLIED_GRANTS, OWNER_ROLES } from './permissions';

type MaybeUser = AccessUser | null | undefined;

function ownKey(map: Readonly<Record<string, unknown>>, key: string): unknown {
  return Object.prototype.hasOwnProperty.call(map, key) ? map[key] : undefined;
}

export function roleOf(user: MaybeUser): string | null {
  return user?.role ?? null;
}

export function isExempt(user: MaybeUser): boolean {
  const role = roleOf(user);
  return role !== null && EXEMPT_ROLES.includes(role);
}

export function customPermissionsOf(user: MaybeUser): Readonly<Record<string, unknown>> {
  const map = user?.customPermissions;
  return map && typeof map === 'object' ? map : {};
}

/**
 * A direct grant counts only when stored as the boolean `true` (a string
 * "true" does not); the alternatives of an implied grant count when truthy.
 */
export function hasPermission(user: MaybeUser, key: string): boolean {
  if (!user) return false;
  if (isExempt(user)) return true;
  const map = customPermissionsOf(user);
  if (ownKey(map, key) === true) return true;
  const alternatives = ownKey(IMPLIED_GRANTS, key) as readonly string[] | undefined;
  return alternatives !== undefined && alternatives.some((alt) => Boolean(ownKey(map, alt)));
}

export function hasRole(user: MaybeUser, ...roles: string[]): boolean {
  const role = roleOf(user);
  return role !== null && roles.includes(role);
}

/** The key a page needs (its feature module says which), or undefined for pages that no permission hides. */
export function pagePermission(pageId: string): string | undefined {
  return findPage(pageId)?.permission;
}

/** Whether a page's navigation entry is shown and its permission gate opens. */
export function isPageAllowed(user: MaybeUser, pageId: string): boolean {
  const key = pagePermission(pageId);
  return key === undefined || hasPermission(user, key);
}

export function isOwnerRole(user: MaybeUser): boolean {
  return hasRole(user, ...OWNER_ROLES);
}

/** The dashboard gate looks at the raw map: implied grants do not open it. */
export function canViewDashboard(user: MaybeUser): boolean {
  if (isOwnerRole(user)) return true;
  const map = customPermissionsOf(user);
  return ownKey(map, 'view_reports') === true || ownKey(map, 'view_analytics') === true;
}

/** Roles that keep the dashboard tab at sign-in; the others land on the checkout. */
export function keepsDashboardTab(user: MaybeUser): boolean {
  return hasRole(user, ...DASHBOARD_ROLES);
}

/** Whether the staff list may be fetched for this user (background sync). */
export function canSyncStaff(user: MaybeUser): boolean {
  if (!user) return false;
  if (isOwnerRole(user) || user.isOwner === true) return true;
  const list = Array.isArray(user.permissions) ? user.permissions : [];
  return list.some((p) => p === 'view_staff' || p === 'manage_staff' || p === 'staff_management');
}
