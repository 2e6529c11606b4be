import { isOwnerRole, isPageAllowed } from '@/access/access-rules';
import type { AccessUser } from '@/access/access-user';
import type { IconName } from '../icons';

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

const section = (label: string): NavSection => ({ kind: 'section', label });
const item = (label: string, key: string, icon: IconName): NavItem => ({
  kind: 'item',
  label,
  key,
  icon,
});
const group = (
  label: string,
  key: string,
  icon: IconName,
  children: [string, string][],
): NavGroup => ({
  kind: 'group',
  label,
  key,
  icon,
  children: children.map(([l, k]) => ({ label: l, key: k })),
});

const FINANCE_GROUP = group('Finance', 'finance', 'Wallet', [
  ['Wallet', 'wallet'],
  ['Expenses', 'expenses'],
  ['Debtors', 'debtors'],
  ['Creditors', 'creditors'],
]);

export const STANDARD_MENU: readonly NavEntry[] = [
  item('Dashboard', 'dashboard', 'Home'),
  section('Operations'),
  group('Sales', 'sales', 'CreditCard', [
    ['POS', 'pos'],
    ['Sales History', 'sales_history'],
    ['Catalog', 'catalog_management'],
  ]),
  item('Customers', 'customers', 'Users'),
  item('Referrals', 'referrals', 'Gift'),
  group('Inventory', 'inventory', 'Package', [
    ['Stock List', 'inventory_main'],
    ['Categories', 'category_management'],
    ['Barcode Management', 'barcode_management'],
    ['Expiry Management', 'expiry_management'],
    ['Buying Analytics', 'stock_analytics'],
    ['Sales Analytics', 'sales_analytics'],
    ['Suppliers', 'suppliers'],
  ]),
  section('Finance & Analytics'),
  FINANCE_GROUP,
  item('Reports', 'reports', 'BarChart'),
  section('Management'),
  item('Staff Members', 'staff_management', 'Users'),
  item('Staff Permissions', 'staff_permissions', 'ShieldCheck'),
];

export const FASHION_MENU: readonly NavEntry[] = [
  item('Dashboard', 'dashboard', 'Home'),
  section('Operations'),
  group('Sales', 'sales', 'CreditCard', [
    ['Fashion POS', 'fashion_pos'],
    ['Sales History', 'fashion_sales'],
  ]),
  group('Tailoring & Orders', 'tailoring', 'Scissors', [
    ['Orders Kanban', 'fashion_orders'],
    ['Customers', 'fashion_customers'],
    ['Designs Catalog', 'fashion_designs'],
    ['Measurements', 'fashion_measurements'],
  ]),
  group('Inventory & Stock', 'fashion_inventory_group', 'Package', [
    ['Fashion Inventory', 'fashion_inventory'],
    ['Barcode Management', 'barcode_management'],
  ]),
  section('Finance & Analytics'),
  FINANCE_GROUP,
  item('Fashion Analytics', 'fashion_analytics', 'BarChart'),
];

export const BUSINESS_MANAGEMENT_BLOCK: readonly NavEntry[] = [
  section('Business Management'),
  item('Branches', 'branches', 'Building2'),
  item('Staff Management', 'staff_management', 'Users'),
  item('Staff & Permissions', 'staff_permissions', 'ShieldCheck'),
  item('Audit Logs', 'audit_logs', 'History'),
  item('Settings', 'settings', 'Settings'),
];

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
  const menu = u?.onboardingBusinessType === 'FASHION' ? FASHION_MENU : STANDARD_MENU;
  const entries = filterMenu(menu, u);
  if (isOwnerRole(u)) entries.push(...filterMenu(BUSINESS_MANAGEMENT_BLOCK, u));
  return entries;
}
