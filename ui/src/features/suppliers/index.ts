import type { FeatureModule } from '@/core/modules/feature-module';

const suppliers: FeatureModule = {
  id: 'suppliers',
  pages: [
    {
      id: 'suppliers',
      title: 'Suppliers',
      permission: 'view_suppliers',
      load: () => import('./screens/suppliers-page'),
      nav: [{ menu: 'standard', group: 'inventory', label: 'Suppliers', order: 7 }],
    },
  ],
};

export default suppliers;
