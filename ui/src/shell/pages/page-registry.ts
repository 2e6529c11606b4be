import { pagePermission } from '@/access/access-rules';
import type { DetailEntry, PageEntry, RoleGate } from './page-types';

// Each page is imported on demand (`load: () => import(...)`) so that the
// first paint only carries the frame. An entry without `load` shows the
// work-in-progress panel until its page exists.

/** Detail tabs, matched by prefix before the plain ids. */
export const DETAIL_PAGES: readonly DetailEntry[] = [
  {
    prefix: 'customer_detail:',
    permissionOf: 'customers',
    load: () => import('@/features/sales/customers/screens/customer-detail-page'),
  },
  { prefix: 'branch_detail:', gate: 'owner' },
  {
    prefix: 'sale_detail:',
    load: () => import('@/features/sales/history/screens/order-details-page'),
  },
  { prefix: 'item_detail:', permissionOf: 'inventory_main' },
];

export const PAGES: Readonly<Record<string, PageEntry>> = {
  dashboard: { gate: 'dashboard' },
  pos: { load: () => import('@/features/sales/checkout/screens/checkout-page') },
  sales_history: { load: () => import('@/features/sales/history/screens/sales-history-page') },
  catalog_management: {},
  invoices: {},
  estimates: {},
  customers: { load: () => import('@/features/sales/customers/screens/customers-page') },
  referrals: {},
  inventory_main: { load: () => import('@/features/stock/screens/inventory-page') },
  category_management: {},
  barcode_management: {},
  expiry_management: {},
  stock_analytics: {},
  sales_analytics: {},
  suppliers: {},
  wallet: {},
  expenses: {},
  debtors: {},
  creditors: {},
  reports: {},
  settings: { gate: 'owner' },
  staff_permissions: { gate: 'owner', props: { initialSection: 'staff' } },
  branches: { gate: 'owner' },
  staff_management: {},
  audit_logs: { gate: 'owner' },
  fashion_pos: {},
  fashion_sales: { load: () => import('@/features/sales/history/screens/sales-history-page') },
  fashion_orders: {},
  fashion_customers: {},
  fashion_designs: {},
  fashion_measurements: {},
  fashion_inventory: {},
  fashion_analytics: {},
};

export interface ResolvedPage {
  /** Cache key of the page component: the plain id or the detail prefix. */
  key: string;
  entry: PageEntry | null;
  /** Permission key that must be held, if any. */
  permission?: string;
  gate?: RoleGate;
}

/** Which page a tab shows, and behind which gates. Unknown ids resolve to no entry. */
export function resolvePage(tabId: string): ResolvedPage {
  const detail = DETAIL_PAGES.find((d) => tabId.startsWith(d.prefix));
  if (detail) {
    return {
      key: detail.prefix,
      entry: detail,
      permission: detail.permissionOf ? pagePermission(detail.permissionOf) : undefined,
      gate: detail.gate,
    };
  }
  const entry = Object.prototype.hasOwnProperty.call(PAGES, tabId) ? PAGES[tabId]! : null;
  if (!entry) return { key: tabId, entry: null };
  return { key: tabId, entry, permission: pagePermission(tabId), gate: entry.gate };
}
