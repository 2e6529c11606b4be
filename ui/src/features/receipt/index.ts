import { deferredView } from '@/core/modules/deferred-view';
import type { FeatureModule } from '@/core/modules/feature-module';

// The receipt overlay has no page of its own: the checkout, the sales history
// and the order details open it through the registry's shared views. Its code
// is fetched once the workspace is idle, not before the sign-in screen.
const receipt: FeatureModule = {
  id: 'receipt',
  views: {
    receipt: deferredView(() => import('./components/receipt-view').then((m) => m.ReceiptView)),
  },
};

export default receipt;
