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
  page('referrals', {
    title: 'Referrals',
    nav: [{ menu: 'standard', label: 'Referrals', icon: 'Gift', order: 500 }],
  }),
  page('wallet', {
    title: 'Wallet',
    nav: [
      { menu: 'standard', group: 'finance', label: 'Wallet', order: 1 },
      { menu: 'fashion', group: 'finance', label: 'Wallet', order: 1 },
    ],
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
];

const planned: FeatureModule = {
  id: 'planned',
  pages,
  offlineWrites: [{ kind: 'fashion', replacesRow: [] }],
  documents: [
    { name: 'clients' },
    { name: 'referrals' },
    { name: 'expenses', readBackOrder: 2 },
    { name: 'notifications', endpoint: 'alerts', readBackOrder: 3 },
    { name: 'staff', endpoint: 'users', readBackOrder: 4, readBackFor: canSyncStaff },
  ],
  cacheKeys: [...Object.values(FASHION_CACHE_KEYS), FASHION_MEASUREMENTS_PREFIX],
};

export default planned;
