import type { FeatureModule } from '@/core/modules/feature-module';
import { ITEM_TAB_PREFIX } from './lib/item-detail-rules';

const itemDetail: FeatureModule = {
  id: 'item-detail',
  // Opened from the Inventory page's "View"; whoever may open that page may open this one.
  details: [
    {
      prefix: ITEM_TAB_PREFIX,
      permissionOf: 'inventory_main',
      load: () => import('./screens/item-detail-page'),
    },
  ],
};

export default itemDetail;
