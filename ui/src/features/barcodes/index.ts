import type { FeatureModule } from '@/core/modules/feature-module';

const barcodes: FeatureModule = {
  id: 'barcodes',
  pages: [
    {
      id: 'barcode_management',
      title: 'Barcode Management',
      permission: 'view_inventory',
      load: () => import('./screens/barcode-page'),
      nav: [
        { menu: 'standard', group: 'inventory', label: 'Barcode Management', order: 3 },
        {
          menu: 'fashion',
          group: 'fashion_inventory_group',
          label: 'Barcode Management',
          order: 2,
        },
      ],
    },
  ],
};

export default barcodes;
