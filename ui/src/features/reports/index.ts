import type { FeatureModule } from '@/core/modules/feature-module';

const reports: FeatureModule = {
  id: 'reports',
  pages: [
    {
      id: 'reports',
      title: 'Reports',
      permission: 'view_reports',
      load: () => import('./screens/reports-page'),
      nav: [{ menu: 'standard', label: 'Reports', icon: 'BarChart', order: 900 }],
    },
  ],
  palette: [
    {
      id: 'nav_reports',
      label: 'Open Reports',
      icon: 'BarChart',
      group: 'Navigation',
      opens: 'reports',
      order: 5,
    },
  ],
};

export default reports;
