import type { FeatureModule } from '@/core/modules/feature-module';

const loadSalesAnalyticsPage = () => import('./screens/sales-analytics-page');

// The fashion menu's analytics entry opens the same sales analytics page
// under its own right.
const stockAnalytics: FeatureModule = {
  id: 'stock-analytics',
  pages: [
    {
      id: 'stock_analytics',
      title: 'Buying Analytics',
      permission: 'view_analytics',
      load: () => import('./screens/buying-analytics-page'),
      nav: [{ menu: 'standard', group: 'inventory', label: 'Buying Analytics', order: 5 }],
    },
    {
      id: 'sales_analytics',
      title: 'Sales Analytics',
      permission: 'view_analytics',
      load: loadSalesAnalyticsPage,
      nav: [{ menu: 'standard', group: 'inventory', label: 'Sales Analytics', order: 6 }],
    },
    {
      id: 'fashion_analytics',
      permission: 'view_fashion_analytics',
      load: loadSalesAnalyticsPage,
      nav: [{ menu: 'fashion', label: 'Fashion Analytics', icon: 'BarChart', order: 800 }],
    },
  ],
};

export default stockAnalytics;
