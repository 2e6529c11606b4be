import type { ComponentProps } from 'react';
import type { SharedViews } from './feature-module';
import { sharedView } from './registry';

/**
 * The receipt overlay of whichever feature lends it; nothing while none is
 * registered. Screens that show a receipt use this instead of importing the
 * receipt's feature.
 */
export function Receipt(props: ComponentProps<SharedViews['receipt']>) {
  const View = sharedView('receipt');
  return View ? <View {...props} /> : null;
}
