// What the staff screens show and send, kept apart from React so each rule
// can be checked on its own.

import { recordId, unwrapList } from '@/core/api/envelope';
import { branchId, branchName, type Branch } from '@/core/reference/branch-service';
import { DEFAULT_STAFF_ROLE, OWNER_ROLES, STAFF_ROLE_CHOICES } from '@/access/permissions';

/** A member's grants: permission key to on or off; a missing key is off. */
export type PermissionGrants = Record<string, boolean>;

/** An entry of GET /users as the service sends it. */
export interface StaffMember {
  _id?: string;
  id?: string;
  name?: string;
  email?: string;
  phone?: string;
  role?: string;
  /** The member's branch (its id, or the embedded branch); empty for every branch. */
  branchId?: string | { _id?: string; id?: string; [field: string]: unknown } | null;
  status?: string;
  customPermissions?: PermissionGrants | null;
  [field: string]: unknown;
}

/** The add and edit dialog's fields; `branchId` is empty for "All Branches". */
export interface StaffForm {
  name: string;
  email: string;
  phone: string;
  password: string;
  role: string;
  branchId: string;
}

export type StaffCreateBody = StaffForm;
export type StaffUpdateBody = Omit<StaffForm, 'password'>;

export const BLANK_STAFF_FORM: StaffForm = {
  name: '',
  email: '',
  phone: '',
  password: '',
  role: DEFAULT_STAFF_ROLE,
  branchId: '',
};

export const ALL_BRANCHES_LABEL = 'All Branches';

export function staffId(member: StaffMember | null | undefined): string | undefined {
  return recordId(member);
}

/**
 * The staff list of a GET /users body (its `data`, else the body), without
 * the owners' and super admins' accounts: they are never staff to manage.
 */
export function readStaffList(body: unknown): StaffMember[] {
  return unwrapList<StaffMember>(body).filter(
    (m) => m && typeof m === 'object' && !OWNER_ROLES.includes(String(m.role ?? '')),
  );
}

/** The status as the badge shows it: "active" when the service sent none. */
export function staffStatus(member: StaffMember): string {
  return member.status || 'active';
}

/**
 * Whether the member may sign in. Only a stored "active" counts, so a member
 * without a status shows "active" but is offered "Enable", which stores it.
 */
export function isStaffActive(member: StaffMember): boolean {
  return member.status === 'active';
}

export function statusBadgeClass(member: StaffMember): string {
  return isStaffActive(member) ? 'badge badge-success' : 'badge badge-warning';
}

/** The table's role text: the label of a role choice, else the role with spaces for "_". */
export function roleLabel(role: string | undefined): string {
  if (!role) return '';
  const choice = STAFF_ROLE_CHOICES.find((c) => c.role === role);
  return choice ? choice.label : role.replaceAll('_', ' ');
}

/** The permission list's caption under a name: only the first "_" becomes a space. */
export function roleCaption(role: string | undefined): string {
  return (role ?? '').replace('_', ' ');
}

/** The id of the member's branch, whether the service sent the id or the branch itself. */
export function memberBranchId(member: StaffMember): string {
  const ref = member.branchId;
  if (!ref) return '';
  return recordId(ref) ?? '';
}

/** "All Branches" for a member of every branch, else the loaded branch's name, else "—". */
export function memberBranchLabel(member: StaffMember, branches: readonly Branch[]): string {
  const id = memberBranchId(member);
  if (!id) return ALL_BRANCHES_LABEL;
  const found = branches.find((b) => branchId(b) === id);
  return (found && branchName(found)) || '—';
}

/** The edit dialog's starting values: each text empty when missing. */
export function staffToForm(member: StaffMember): StaffForm {
  return {
    name: member.name ?? '',
    email: member.email ?? '',
    phone: member.phone ?? '',
    password: '',
    role: member.role || DEFAULT_STAFF_ROLE,
    branchId: memberBranchId(member),
  };
}

/** An edit never carries a password; the e-mail goes along unchanged. */
export function updateBody(form: StaffForm): StaffUpdateBody {
  return {
    name: form.name,
    email: form.email,
    phone: form.phone,
    role: form.role,
    branchId: form.branchId,
  };
}

/** The password a reset sends, or null when only spaces were typed (nothing is sent). */
export function resetPasswordToSend(typed: string): string | null {
  const trimmed = typed.trim();
  return trimmed ? trimmed : null;
}

/** Flips one key: a missing key turns on; the result always holds the key. */
export function toggleGrant(grants: PermissionGrants, key: string): PermissionGrants {
  return { ...grants, [key]: !(grants[key] === true) };
}

/** The member's own grants as the list holds them (a fresh empty map when missing). */
export function memberGrants(member: StaffMember): PermissionGrants {
  const own = member.customPermissions;
  return own && typeof own === 'object' ? { ...own } : {};
}

/**
 * The grants of a GET /users/:id/permissions body: `data.permissions`, else
 * `permissions`; null when the answer holds neither (the shown map stays).
 */
export function readGrants(body: unknown): PermissionGrants | null {
  if (!body || typeof body !== 'object') return null;
  const b = body as { data?: { permissions?: unknown }; permissions?: unknown };
  const found = b.data?.permissions ?? b.permissions;
  if (!found || typeof found !== 'object' || Array.isArray(found)) return null;
  return { ...(found as PermissionGrants) };
}
