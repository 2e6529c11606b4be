import { Calendar, RefreshCw } from 'lucide-react';
import type { FeatureModule } from '@/core/modules/feature-module';

const dashboard: FeatureModule = {
  id: 'dashboard',
  pages: [
    {
      id: 'dashboard',
      title: 'Dashboard',
      gate: 'dashboard',
      home: true,
      load: () => import('./screens/dashboard-page'),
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
    },
  ],
  palette: [
    {
      id: 'nav_dashboard',
      label: 'Go to Dashboard',
      icon: 'Home',
      group: 'Navigation',
      opens: 'dashboard',
      order: 1,
    },
  ],
};

export default dashboard;
