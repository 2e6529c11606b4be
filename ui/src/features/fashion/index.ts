import type { FeatureModule, PageContribution } from '@/core/modules/feature-module';
import { FASHION_CACHE_KEYS, FASHION_MEASUREMENTS_PREFIX } from './lib/cache-keys';
import { FASHION_WRITES } from './lib/fashion-writes';

// The fashion module of tailors and boutiques: its checkout, tailoring orders,
// stock and clients. Its rail entries show on a fashion business's menu.

const pages: PageContribution[] = [
  {
    id: 'fashion_pos',
    permission: 'create_sales',
    load: () => import('./screens/fashion-pos-page'),
    landingFor: ['fashion'],
    landingTitle: 'POS',
    nav: [{ menu: 'fashion', group: 'sales', label: 'Fashion POS', order: 1 }],
  },
  {
    id: 'fashion_orders',
    permission: 'manage_fashion_orders',
    load: () => import('./screens/orders-pipeline-page'),
    nav: [{ menu: 'fashion', group: 'tailoring', label: 'Orders Kanban', order: 1 }],
  },
  {
    id: 'fashion_customers',
    permission: 'view_fashion_customers',
    load: () => import('./screens/clients-page'),
    nav: [{ menu: 'fashion', group: 'tailoring', label: 'Customers', order: 2 }],
  },
  {
    id: 'fashion_measurements',
    permission: 'view_fashion_measurements',
    load: () => import('./screens/clients-page'),
    nav: [{ menu: 'fashion', group: 'tailoring', label: 'Measurements', order: 4 }],
  },
  {
    id: 'fashion_inventory',
    permission: 'view_inventory',
    load: () => import('./screens/fashion-stock-page'),
    nav: [
      { menu: 'fashion', group: 'fashion_inventory_group', label: 'Fashion Inventory', order: 1 },
    ],
  },
];

const fashion: FeatureModule = {
  id: 'fashion',
  pages,
  offlineWrites: [{ kind: FASHION_WRITES, replacesRow: [] }],
  cacheKeys: [...Object.values(FASHION_CACHE_KEYS), FASHION_MEASUREMENTS_PREFIX],
};

export default fashion;
