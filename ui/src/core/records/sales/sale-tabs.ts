// The tab that shows one sale's order details. Its page belongs to the sales
// history, but other screens (a customer's purchases) open it too, so its id
// scheme is a contract down here rather than an import of that feature.

import { saleId, type Sale } from './sale';

export const SALE_DETAIL_PREFIX = 'sale_detail:';

/** The sale a details tab shows: its `saleId` parameter, else the id in the tab's own id. */
export function orderIdOfTab(tabId: string, params: Record<string, unknown> | undefined): string {
  const fromParams = params?.saleId;
  if (typeof fromParams === 'string' && fromParams) return fromParams;
  return tabId.startsWith(SALE_DETAIL_PREFIX) ? tabId.slice(SALE_DETAIL_PREFIX.length) : '';
}

/** The tab that shows a sale's order details, with its title and parameters. */
export function orderTab(
  sale: Sale,
): { id: string; title: string; params: { saleId: string } } | null {
  const id = saleId(sale);
  if (!id) return null;
  return {
    id: `${SALE_DETAIL_PREFIX}${id}`,
    title: sale.invoiceNo || 'Order',
    params: { saleId: id },
  };
}
