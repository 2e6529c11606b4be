import { formatDateTime, formatNaira } from '@/core/format';
import { recordId } from '@/core/api/envelope';
import { capitalised, customerText, receiptNumber, type BranchSale } from '../lib/branch-rules';

/** A branch's sales; `missingReceipt` says what stands for a sale without an invoice number. */
export function SalesTable({
  sales,
  missingReceipt,
}: {
  sales: readonly BranchSale[];
  missingReceipt: 'id' | 'dash';
}) {
  return (
    <div className="table-wrap">
      <table className="data-table">
        <thead>
          <tr>
            <th>Date</th>
            <th>Receipt No.</th>
            <th>Customer</th>
            <th>Payment</th>
            <th className="num">Total</th>
          </tr>
        </thead>
        <tbody>
          {sales.map((sale, i) => (
            <tr key={recordId(sale) ?? `sale-${i}`}>
              <td>{formatDateTime(sale.createdAt)}</td>
              <td>{receiptNumber(sale, missingReceipt)}</td>
              <td>{customerText(sale)}</td>
              <td>{capitalised(sale.paymentMethod)}</td>
              <td className="num">{formatNaira(sale.totalAmount)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
