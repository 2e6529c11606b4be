import { Calendar, Download, FileText, Mail, RefreshCw } from 'lucide-react';
import { canSyncStaff } from '@/access/access-rules';
import type { FeatureModule, PageContribution } from '@/core/modules/feature-module';
import { FASHION_CACHE_KEYS, FASHION_MEASUREMENTS_PREFIX } from './cache-keys';

// Pages that are named, reachable and guarded but not built yet: their tabs
// show the work-in-progress panel. When a page is built, its entry moves out
// of here into its own feature folder, unchanged apart from its `load`.

const page = (id: string, entry: Omit<PageContribution, 'id'> = {}): PageContribution => ({
  id,
  ...entry,
});

const pages: PageContribution[] = [
  page('dashboard', {
    title: 'Dashboard',
    gate: 'dashboard',
    home: true,
    nav: [
      { menu: 'standard', label: 'Dashboard', icon: 'Home', order: 100 },
      { menu: 'fashion', label: 'Dashboard', icon: 'Home', order: 100 },
    ],
    ribbon: [
      {
        caption: 'View',
        buttons: [
          { label: 'Today', icon: Calendar, run: ({ comingSoon }) => comingSoon() },
          { label: 'This Week', icon: Calendar, run: ({ comingSoon }) => comingSoon() },
          { label: 'This Month', icon: Calendar, run: ({ comingSoon }) => comingSoon() },
        ],
      },
      {
        caption: 'Action',
        buttons: [{ label: 'Refresh', icon: RefreshCw, run: ({ refresh }) => refresh() }],
      },
    ],
  }),
  page('catalog_management', {
    title: 'Catalog',
    permission: 'view_catalog',
    nav: [{ menu: 'standard', group: 'sales', label: 'Catalog', order: 3 }],
  }),
  page('invoices', {
    title: 'Invoices',
    ribbon: [
      {
        caption: 'Actions',
        buttons: [
          { label: 'Generate Invoice', icon: FileText, run: ({ comingSoon }) => comingSoon() },
          { label: 'Email Receipt', icon: Mail, run: ({ comingSoon }) => comingSoon() },
          { label: 'Export PDF', icon: Download, run: ({ comingSoon }) => comingSoon() },
        ],
      },
    ],
  }),
  page('estimates', { title: 'Estimates' }),
  page('referrals', {
    title: 'Referrals',
    nav: [{ menu: 'standard', label: 'Referrals', icon: 'Gift', order: 500 }],
  }),
  page('category_management', {
    title: 'Categories',
    permission: 'view_inventory',
    nav: [{ menu: 'standard', group: 'inventory', label: 'Categories', order: 2 }],
  }),
  page('barcode_management', {
    title: 'Barcode Management',
    permission: 'view_inventory',
    nav: [
      { menu: 'standard', group: 'inventory', label: 'Barcode Management', order: 3 },
      { menu: 'fashion', group: 'fashion_inventory_group', label: 'Barcode Management', order: 2 },
    ],
  }),
  page('expiry_management', {
    title: 'Expiry Management',
    permission: 'view_expiry',
    nav: [{ menu: 'standard', group: 'inventory', label: 'Expiry Management', order: 4 }],
  }),
  page('stock_analytics', {
    title: 'Buying Analytics',
    permission: 'view_analytics',
    nav: [{ menu: 'standard', group: 'inventory', label: 'Buying Analytics', order: 5 }],
  }),
  page('sales_analytics', {
    title: 'Sales Analytics',
    permission: 'view_analytics',
    nav: [{ menu: 'standard', group: 'inventory', label: 'Sales Analytics', order: 6 }],
  }),
  page('suppliers', {
    title: 'Suppliers',
    permission: 'view_suppliers',
    nav: [{ menu: 'standard', group: 'inventory', label: 'Suppliers', order: 7 }],
  }),
  page('wallet', {
    title: 'Wallet',
    nav: [
      { menu: 'standard', group: 'finance', label: 'Wallet', order: 1 },
      { menu: 'fashion', group: 'finance', label: 'Wallet', order: 1 },
    ],
  }),
  page('expenses', {
    title: 'Expenses',
    permission: 'view_expenses',
    nav: [
      { menu: 'standard', group: 'finance', label: 'Expenses', order: 2 },
      { menu: 'fashion', group: 'finance', label: 'Expenses', order: 2 },
    ],
  }),
  page('debtors', {
    title: 'Debtors',
    permission: 'view_debtors',
    nav: [
      { menu: 'standard', group: 'finance', label: 'Debtors', order: 3 },
      { menu: 'fashion', group: 'finance', label: 'Debtors', order: 3 },
    ],
  }),
  page('creditors', {
    title: 'Creditors',
    nav: [
      { menu: 'standard', group: 'finance', label: 'Creditors', order: 4 },
      { menu: 'fashion', group: 'finance', label: 'Creditors', order: 4 },
    ],
  }),
  page('reports', {
    title: 'Reports',
    permission: 'view_reports',
    nav: [{ menu: 'standard', label: 'Reports', icon: 'BarChart', order: 900 }],
  }),
  page('settings', {
    title: 'Settings',
    gate: 'owner',
    fromProfile: true,
    nav: [{ menu: 'management', label: 'Settings', icon: 'Settings', order: 600 }],
  }),
  page('staff_permissions', {
    title: 'Staff & Permissions',
    permission: 'manage_staff',
    gate: 'owner',
    props: { initialSection: 'staff' },
    nav: [
      { menu: 'standard', label: 'Staff Permissions', icon: 'ShieldCheck', order: 1200 },
      { menu: 'management', label: 'Staff & Permissions', icon: 'ShieldCheck', order: 400 },
    ],
  }),
  page('branches', {
    title: 'Branches',
    gate: 'owner',
    nav: [{ menu: 'management', label: 'Branches', icon: 'Building2', order: 200 }],
  }),
  page('staff_management', {
    title: 'Staff Management',
    permission: 'view_staff',
    nav: [
      { menu: 'standard', label: 'Staff Members', icon: 'Users', order: 1100 },
      { menu: 'management', label: 'Staff Management', icon: 'Users', order: 300 },
    ],
  }),
  page('audit_logs', {
    title: 'Audit Logs',
    gate: 'owner',
    nav: [{ menu: 'management', label: 'Audit Logs', icon: 'History', order: 500 }],
  }),
  page('fashion_pos', {
    permission: 'create_sales',
    landingFor: ['fashion'],
    landingTitle: 'POS',
    nav: [{ menu: 'fashion', group: 'sales', label: 'Fashion POS', order: 1 }],
  }),
  page('fashion_orders', {
    permission: 'manage_fashion_orders',
    nav: [{ menu: 'fashion', group: 'tailoring', label: 'Orders Kanban', order: 1 }],
  }),
  page('fashion_customers', {
    permission: 'view_fashion_customers',
    nav: [{ menu: 'fashion', group: 'tailoring', label: 'Customers', order: 2 }],
  }),
  page('fashion_designs', {
    permission: 'manage_fashion_designs',
    nav: [{ menu: 'fashion', group: 'tailoring', label: 'Designs Catalog', order: 3 }],
  }),
  page('fashion_measurements', {
    permission: 'view_fashion_measurements',
    nav: [{ menu: 'fashion', group: 'tailoring', label: 'Measurements', order: 4 }],
  }),
  page('fashion_inventory', {
    permission: 'view_inventory',
    nav: [
      { menu: 'fashion', group: 'fashion_inventory_group', label: 'Fashion Inventory', order: 1 },
    ],
  }),
  page('fashion_analytics', {
    permission: 'view_fashion_analytics',
    nav: [{ menu: 'fashion', label: 'Fashion Analytics', icon: 'BarChart', order: 800 }],
  }),
];

const planned: FeatureModule = {
  id: 'planned',
  pages,
  details: [{ prefix: 'branch_detail:', gate: 'owner' }],
  palette: [
    {
      id: 'nav_dashboard',
      label: 'Go to Dashboard',
      icon: 'Home',
      group: 'Navigation',
      opens: 'dashboard',
      order: 1,
    },
    {
      id: 'nav_invoices',
      label: 'Open Invoices',
      icon: 'FileText',
      group: 'Navigation',
      opens: 'invoices',
      order: 3,
    },
    {
      id: 'nav_reports',
      label: 'Open Reports',
      icon: 'BarChart',
      group: 'Navigation',
      opens: 'reports',
      order: 5,
    },
    {
      id: 'new_invoice',
      label: 'Create Invoice',
      icon: 'PenTool',
      group: 'Actions',
      opens: 'invoices',
      order: 7,
    },
    {
      id: 'new_expense',
      label: 'Add Expense',
      icon: 'Banknote',
      group: 'Actions',
      opens: 'expenses',
      order: 9,
    },
  ],
  quickActions: [
    { label: 'Add Expense', icon: 'Banknote', opens: 'expenses', order: 1 },
    { label: 'New Invoice', icon: 'FileText', opens: 'invoices', order: 4 },
  ],
  offlineWrites: [
    { kind: 'expenses', replacesRow: ['update'] },
    { kind: 'debtors', replacesRow: ['repay', 'addDebt'] },
    { kind: 'fashion', replacesRow: [] },
  ],
  documents: [
    { name: 'invoices' },
    { name: 'estimates' },
    { name: 'clients' },
    { name: 'referrals' },
    { name: 'expenses', readBackOrder: 2 },
    { name: 'notifications', endpoint: 'alerts', readBackOrder: 3 },
    { name: 'staff', endpoint: 'users', readBackOrder: 4, readBackFor: canSyncStaff },
  ],
  cacheKeys: [
    'expenses:',
    'debts:',
    ...Object.values(FASHION_CACHE_KEYS),
    FASHION_MEASUREMENTS_PREFIX,
  ],
};

export default planned;
