import { pagePermission } from '@/access/access-rules';
import type { PageContribution, RoleGate } from '@/core/modules/feature-module';
import { findDetail, findPage } from '@/core/modules/registry';

// Pages come from the registered feature modules. Each is imported on demand
// (`load: () => import(...)`) so that the first paint only carries the frame;
// an entry without `load` shows the work-in-progress panel.

export type PageEntry = Pick<PageContribution, 'load' | 'gate' | 'props'>;

export interface ResolvedPage {
  /** Cache key of the page component: the plain id or the detail prefix. */
  key: string;
  entry: PageEntry | null;
  /** Permission key that must be held, if any. */
  permission?: string;
  gate?: RoleGate;
}

/** Which page a tab shows, and behind which gates. Detail prefixes match first; unknown ids resolve to no entry. */
export function resolvePage(tabId: string): ResolvedPage {
  const detail = findDetail(tabId);
  if (detail) {
    return {
      key: detail.prefix,
      entry: detail,
      permission: detail.permissionOf ? pagePermission(detail.permissionOf) : undefined,
      gate: detail.gate,
    };
  }
  const entry = findPage(tabId);
  if (!entry) return { key: tabId, entry: null };
  return { key: tabId, entry, permission: pagePermission(tabId), gate: entry.gate };
}
