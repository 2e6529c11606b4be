import type { FeatureModule } from '@/core/modules/feature-module';
import { ReceiptView } from './components/receipt-view';

// The receipt overlay has no page of its own: the checkout, the sales history
// and the order details open it through the registry's shared views.
const receipt: FeatureModule = {
  id: 'receipt',
  views: { receipt: ReceiptView },
};

export default receipt;
