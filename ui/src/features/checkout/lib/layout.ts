// Which arrangement the checkout takes for a window size. The cart with its
// total and "CHECKOUT & PRINT" must stay in view without scrolling: a
// cashier rings up every sale on it, so the two columns stay as long as a
// product column can sit beside the cart, and short windows only tighten the
// cart's footer instead of pushing it below the products.

/** Narrower than this, a product card no longer fits beside the cart. */
export const STACK_BELOW_WIDTH = 640;
/** Lower than this, the footer drops its spacing and the empty-cart picture. */
export const TIGHT_BELOW_HEIGHT = 720;

export interface CheckoutLayout {
  /** Products above, cart below, the whole page scrolling. */
  stacked: boolean;
  /** The cart's footer packed close so the total and the button stay on screen. */
  tight: boolean;
}

export function checkoutLayout(width: number, height: number): CheckoutLayout {
  return { stacked: width < STACK_BELOW_WIDTH, tight: height < TIGHT_BELOW_HEIGHT };
}
