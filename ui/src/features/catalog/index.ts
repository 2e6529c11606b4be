import type { FeatureModule } from '@/core/modules/feature-module';

const loadCatalogPage = () => import('./screens/catalog-page');

// The fashion menu's designs list is the same price list under its own right.
const catalog: FeatureModule = {
  id: 'catalog',
  pages: [
    {
      id: 'catalog_management',
      title: 'Catalog',
      permission: 'view_catalog',
      load: loadCatalogPage,
      nav: [{ menu: 'standard', group: 'sales', label: 'Catalog', order: 3 }],
    },
    {
      id: 'fashion_designs',
      permission: 'manage_fashion_designs',
      load: loadCatalogPage,
      nav: [{ menu: 'fashion', group: 'tailoring', label: 'Designs Catalog', order: 3 }],
    },
  ],
};

export default catalog;
