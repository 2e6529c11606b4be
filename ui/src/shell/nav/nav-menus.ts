import { isOwnerRole, isPageAllowed } from '@/access/access-rules';
import type { AccessUser } from '@/access/access-user';
import type { NavMenuId } from '@/core/modules/feature-module';
import { allPages } from '@/core/modules/registry';
import type { IconName } from '@/core/ui/icons';

export interface NavSection {
  kind: 'section';
  label: string;
}

export interface NavItem {
  kind: 'item';
  label: string;
  key: string;
  icon: IconName;
}

export interface NavChild {
  label: string;
  key: string;
}

export interface NavGroup {
  kind: 'group';
  label: string;
  key: string;
  icon: IconName;
  children: readonly NavChild[];
}

export type NavEntry = NavSection | NavItem | NavGroup;

// The frame of each menu: captions and groups at their places. Pages put
// their own rows between them (or into a group) through their nav slots;
// a group or caption is drawn only when something is under it.
type LayoutEntry =
  | { kind: 'section'; label: string; order: number }
  | { kind: 'group'; label: string; key: string; icon: IconName; order: number };

const section = (label: string, order: number): LayoutEntry => ({ kind: 'section', label, order });
const group = (label: string, key: string, icon: IconName, order: number): LayoutEntry => ({
  kind: 'group',
  label,
  key,
  icon,
  order,
});

const LAYOUTS: Record<NavMenuId, readonly LayoutEntry[]> = {
  standard: [
    section('Operations', 200),
    group('Sales', 'sales', 'CreditCard', 300),
    group('Inventory', 'inventory', 'Package', 600),
    section('Finance & Analytics', 700),
    group('Finance', 'finance', 'Wallet', 800),
    section('Management', 1000),
  ],
  fashion: [
    section('Operations', 200),
    group('Sales', 'sales', 'CreditCard', 300),
    group('Tailoring & Orders', 'tailoring', 'Scissors', 400),
    group('Inventory & Stock', 'fashion_inventory_group', 'Package', 500),
    section('Finance & Analytics', 600),
    group('Finance', 'finance', 'Wallet', 700),
  ],
  management: [section('Business Management', 100)],
};

/** One menu as the registered pages fill it, before any filtering. */
function menuEntries(menu: NavMenuId): NavEntry[] {
  const rows: { order: number; entry: NavEntry }[] = [];
  const children = new Map<string, { order: number; child: NavChild }[]>();
  for (const page of allPages()) {
    for (const slot of page.nav ?? []) {
      if (slot.menu !== menu) continue;
      if (slot.group !== undefined) {
        const list = children.get(slot.group) ?? [];
        list.push({ order: slot.order, child: { label: slot.label, key: page.id } });
        children.set(slot.group, list);
      } else {
        const icon = slot.icon ?? 'Info';
        rows.push({
          order: slot.order,
          entry: { kind: 'item', label: slot.label, key: page.id, icon },
        });
      }
    }
  }
  for (const place of LAYOUTS[menu]) {
    if (place.kind === 'section') {
      rows.push({ order: place.order, entry: { kind: 'section', label: place.label } });
    } else {
      const list = (children.get(place.key) ?? []).sort((a, b) => a.order - b.order);
      if (list.length === 0) continue;
      const { label, key, icon } = place;
      const entry: NavGroup = {
        kind: 'group',
        label,
        key,
        icon,
        children: list.map((c) => c.child),
      };
      rows.push({ order: place.order, entry });
    }
  }
  return rows.sort((a, b) => a.order - b.order).map((r) => r.entry);
}

export type NavUser = AccessUser & { onboardingBusinessType?: string | null };

/** Keeps allowed entries, then drops captions with nothing under them. */
function filterMenu(entries: readonly NavEntry[], user: NavUser | null): NavEntry[] {
  const kept: NavEntry[] = [];
  for (const entry of entries) {
    if (entry.kind === 'section') {
      kept.push(entry);
    } else if (entry.kind === 'item') {
      if (isPageAllowed(user, entry.key)) kept.push(entry);
    } else {
      const children = entry.children.filter((c) => isPageAllowed(user, c.key));
      if (children.length > 0) kept.push({ ...entry, children });
    }
  }
  return kept.filter((entry, i) => {
    if (entry.kind !== 'section') return true;
    const next = kept[i + 1];
    return next !== undefined && next.kind !== 'section';
  });
}

/** The rail's entries for this user, in drawing order (the Logout row excluded). */
export function buildNavMenu(user: NavUser | null | undefined): NavEntry[] {
  const u = user ?? null;
  const menu = u?.onboardingBusinessType === 'FASHION' ? 'fashion' : 'standard';
  const entries = filterMenu(menuEntries(menu), u);
  if (isOwnerRole(u)) entries.push(...filterMenu(menuEntries('management'), u));
  return entries;
}
