/** The outbox kind of a sale rung up at the checkout; the checkout module registers it. */
export const SALE_KIND = 'sale';
