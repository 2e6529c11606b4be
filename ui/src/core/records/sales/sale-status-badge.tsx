import { saleStatusBadge } from './sale';

/** A sale's status as a pill (the sales history, order details and customer history). */
export function SaleStatusBadge({ status }: { status: unknown }) {
  const { text, className } = saleStatusBadge(status);
  return <span className={className}>{text}</span>;
}
