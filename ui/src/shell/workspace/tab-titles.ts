/** Titles of tabs opened without one. Ids missing here show the id itself. */
export const TAB_TITLES: Readonly<Record<string, string>> = {
  dashboard: 'Dashboard',
  pos: 'POS',
  sales_history: 'Sales History',
  invoices: 'Invoices',
  estimates: 'Estimates',
  customers: 'Customers',
  referrals: 'Referrals',
  inventory_main: 'Inventory',
  category_management: 'Categories',
  catalog_management: 'Catalog',
  barcode_management: 'Barcode Management',
  expiry_management: 'Expiry Management',
  stock_analytics: 'Buying Analytics',
  sales_analytics: 'Sales Analytics',
  suppliers: 'Suppliers',
  wallet: 'Wallet',
  expenses: 'Expenses',
  debtors: 'Debtors',
  creditors: 'Creditors',
  reports: 'Reports',
  settings: 'Settings',
  staff_permissions: 'Staff & Permissions',
  branches: 'Branches',
  staff_management: 'Staff Management',
  audit_logs: 'Audit Logs',
};

export function titleFor(id: string): string | undefined {
  return Object.prototype.hasOwnProperty.call(TAB_TITLES, id) ? TAB_TITLES[id] : undefined;
}
