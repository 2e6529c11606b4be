import { FileSpreadsheet, Pen, Plus, TriangleAlert } from 'lucide-react';
import type { FeatureModule } from '@/core/modules/feature-module';
import { INVENTORY_CACHE_PREFIX } from './lib/inventory-cache-key';
import { INVENTORY_WRITES } from './lib/stock-ids';

const stock: FeatureModule = {
  id: 'stock',
  pages: [
    {
      id: 'inventory_main',
      title: 'Inventory',
      permission: 'view_inventory',
      load: () => import('./screens/inventory-page'),
      nav: [{ menu: 'standard', group: 'inventory', label: 'Stock List', order: 1 }],
      ribbon: [
        {
          caption: 'Manage',
          buttons: [
            // Does what the page's own add button does, and nothing when it offers none.
            {
              label: 'Add Item',
              icon: Plus,
              run: ({ runPageAction }) => void runPageAction('add_item'),
            },
            { label: 'Update Stock', icon: Pen, run: ({ comingSoon }) => comingSoon() },
            { label: 'Import CSV', icon: FileSpreadsheet, run: ({ comingSoon }) => comingSoon() },
          ],
        },
        {
          caption: 'Filter',
          buttons: [
            { label: 'Low Stock Only', icon: TriangleAlert, run: ({ comingSoon }) => comingSoon() },
          ],
        },
      ],
    },
  ],
  palette: [
    {
      id: 'nav_inventory',
      label: 'Open Inventory',
      icon: 'Package',
      group: 'Navigation',
      opens: 'inventory_main',
      order: 4,
    },
  ],
  quickActions: [{ label: 'Add Item', icon: 'Package', opens: 'inventory_main', order: 2 }],
  offlineWrites: [
    { kind: INVENTORY_WRITES, replacesRow: ['update', 'adjustStock'], statusLabel: 'Inventory' },
  ],
  cacheKeys: [INVENTORY_CACHE_PREFIX],
};

export default stock;
