import { useMemo } from 'react';
import { useAuthStore } from '@/core/session/auth-store';
import {
  customPermissionsOf,
  hasPermission,
  hasRole,
  isExempt,
  isPageAllowed,
  roleOf,
} from './access-rules';
import type { AccessUser } from './access-user';

export interface Access {
  user: AccessUser | null;
  role: string | null;
  isExempt: boolean;
  customPermissions: Readonly<Record<string, unknown>>;
  hasPermission: (key: string) => boolean;
  hasRole: (...roles: string[]) => boolean;
  isPageAllowed: (pageId: string) => boolean;
}

/** The access rules bound to a user record. */
function accessFor(user: AccessUser | null | undefined): Access {
  const u = user ?? null;
  return {
    user: u,
    role: roleOf(u),
    isExempt: isExempt(u),
    customPermissions: customPermissionsOf(u),
    hasPermission: (key) => hasPermission(u, key),
    hasRole: (...roles) => hasRole(u, ...roles),
    isPageAllowed: (pageId) => isPageAllowed(u, pageId),
  };
}

/** The access rules of the signed-in user; re-evaluated whenever the record changes. */
export function useAccess(): Access {
  const user = useAuthStore((s) => s.user);
  return useMemo(() => accessFor(user), [user]);
}
