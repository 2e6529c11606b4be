import type { ComponentProps } from 'react';
import type { ParkedCart, SharedViews } from './feature-module';
import { isDeferredView } from './deferred-view';
import { registeredModules, sharedView } from './registry';

/**
 * The receipt overlay of whichever feature lends it; nothing while none is
 * registered. Screens that show a receipt use this instead of importing the
 * receipt's feature.
 */
export function Receipt(props: ComponentProps<SharedViews['receipt']>) {
  const View = sharedView('receipt');
  return View ? <View {...props} /> : null;
}

const NO_CARTS: readonly ParkedCart[] = [];
const useNoCarts = () => NO_CARTS;

/**
 * The carts parked at the checkout, newest first, or none while no feature
 * lends them. The lender is fixed once the modules are registered, so the
 * same hook runs on every render.
 */
export function useParkedCarts(): readonly ParkedCart[] {
  const useLent = sharedView('parkedCarts') ?? useNoCarts;
  return useLent();
}

/** The staff permission matrix of whichever feature lends it; nothing while none does. */
export function StaffPermissions() {
  const View = sharedView('staffPermissions');
  return View ? <View /> : null;
}

/**
 * Fetches every lent view whose code stays out of the first load, so that a
 * receipt or a settings section never waits for a download when it opens.
 */
export async function preloadSharedViews(): Promise<void> {
  const views = registeredModules().flatMap((m) => Object.values(m.views ?? {}));
  await Promise.all(views.filter(isDeferredView).map((view) => view.preload()));
}
