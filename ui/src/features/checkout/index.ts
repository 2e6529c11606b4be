import { LockOpen, Printer, ShoppingCart, Undo2 } from 'lucide-react';
import { openCashDrawer } from '@/core/host/cash-drawer';
import type { FeatureModule } from '@/core/modules/feature-module';
import { toast } from '@/core/notify/toast-store';
import { SALE_KIND } from '@/offline/queues/sale-kind';
import { POS_CATALOG_CACHE_PREFIX } from './lib/offline-catalog';
import { useParkedDrafts } from './pos-drafts-store';

const checkout: FeatureModule = {
  id: 'checkout',
  // Sales rung up without a connection wait in the outbox as provisional sales.
  offlineWrites: [{ kind: SALE_KIND, replacesRow: [], speaks: 'sale' }],
  cacheKeys: [POS_CATALOG_CACHE_PREFIX],
  // The dashboard lists the parked carts without importing the checkout.
  views: { parkedCarts: useParkedDrafts },
  pages: [
    {
      id: 'pos',
      title: 'POS',
      permission: 'create_sales',
      load: () => import('./screens/checkout-page'),
      landingFor: ['standard'],
      nav: [{ menu: 'standard', group: 'sales', label: 'POS', order: 1 }],
      ribbon: [
        {
          caption: 'Actions',
          buttons: [
            {
              label: 'New Sale',
              icon: ShoppingCart,
              // The cart lives on the checkout page, which asks before clearing it.
              run: ({ runPageAction }) => void runPageAction('new_sale'),
            },
            { label: 'Refund', icon: Undo2, run: ({ openTab }) => openTab('sales_history') },
            {
              label: 'Print Receipts',
              icon: Printer,
              run: ({ openTab }) => openTab('sales_history'),
            },
          ],
        },
        {
          caption: 'Drawer',
          buttons: [
            {
              label: 'Open Drawer',
              icon: LockOpen,
              run: () => {
                void openCashDrawer().then(({ opened, message }) =>
                  opened ? toast.success(message) : toast.error(message),
                );
              },
            },
          ],
        },
      ],
    },
  ],
  palette: [
    {
      id: 'nav_pos',
      label: 'Open POS',
      icon: 'CreditCard',
      group: 'Navigation',
      opens: 'pos',
      order: 2,
    },
    {
      id: 'new_sale',
      label: 'New Sale',
      icon: 'ShoppingCart',
      group: 'Actions',
      shortcut: 'Ctrl+N',
      opens: 'pos',
      order: 6,
    },
  ],
  quickActions: [{ label: 'New Sale', icon: 'ShoppingCart', opens: 'pos', order: 5 }],
  toolbar: [{ label: '+ Sale', primary: true, opens: 'pos', order: 1 }],
};

export default checkout;
