import type { FeatureModule } from '@/core/modules/feature-module';

const categories: FeatureModule = {
  id: 'categories',
  pages: [
    {
      id: 'category_management',
      title: 'Categories',
      permission: 'view_inventory',
      load: () => import('./screens/categories-page'),
      nav: [{ menu: 'standard', group: 'inventory', label: 'Categories', order: 2 }],
    },
  ],
};

export default categories;
