import type { FeatureModule } from '@/core/modules/feature-module';
import { SALE_DETAIL_PREFIX } from '@/core/records/sales/sale-tabs';
import { SALES_CACHE_PREFIX } from './lib/sales-cache-key';

const loadHistory = () => import('./screens/sales-history-page');

const salesHistory: FeatureModule = {
  id: 'sales-history',
  pages: [
    {
      id: 'sales_history',
      title: 'Sales History',
      permission: 'view_sales_history',
      load: loadHistory,
      nav: [{ menu: 'standard', group: 'sales', label: 'Sales History', order: 2 }],
    },
    {
      id: 'fashion_sales',
      permission: 'view_sales_history',
      load: loadHistory,
      nav: [{ menu: 'fashion', group: 'sales', label: 'Sales History', order: 2 }],
    },
  ],
  details: [{ prefix: SALE_DETAIL_PREFIX, load: () => import('./screens/order-details-page') }],
  documents: [{ name: 'sales', readBackOrder: 1 }],
  cacheKeys: [SALES_CACHE_PREFIX],
};

export default salesHistory;
