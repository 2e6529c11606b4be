import type { FeatureModule } from '@/core/modules/feature-module';

const expiry: FeatureModule = {
  id: 'expiry',
  pages: [
    {
      id: 'expiry_management',
      title: 'Expiry Management',
      permission: 'view_expiry',
      load: () => import('./screens/expiry-page'),
      nav: [{ menu: 'standard', group: 'inventory', label: 'Expiry Management', order: 4 }],
    },
  ],
};

export default expiry;
