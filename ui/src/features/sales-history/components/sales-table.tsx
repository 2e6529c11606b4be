import { formatNaira } from '@/core/format';
import type { Sale } from '@/core/records/sales/sale';
import type { QueuedSale } from '@/offline/queues/offline-sales-queue';
import { queuedRow, saleRow } from '../lib/history-rows';

export interface SalesTableProps {
  sales: readonly Sale[];
  /** Sales still waiting in the offline queue, listed first in queue order. */
  queued: readonly QueuedSale[];
  onDetails: (sale: Sale) => void;
  onPrint: (sale: Sale) => void;
  onRepayments: (sale: Sale) => void;
}

export function SalesTable({ sales, queued, onDetails, onPrint, onRepayments }: SalesTableProps) {
  return (
    <div className="table-wrap">
      <table className="data-table">
        <thead>
          <tr>
            <th>Transaction ID</th>
            <th>Date &amp; Time</th>
            <th>Customer</th>
            <th>Items</th>
            <th className="num">Total Amount</th>
            <th>Payment</th>
            <th>Status</th>
            <th className="num">Actions</th>
          </tr>
        </thead>
        <tbody>
          {queued.map((entry) => {
            const row = queuedRow(entry);
            return (
              <tr key={row.tempId} className="sh-row-queued">
                <td className="sh-invoice">{row.tempId}</td>
                <td>{row.time}</td>
                <td>{row.customer}</td>
                <td>{row.items}</td>
                <td className="num">{formatNaira(row.total)}</td>
                <td>{row.payment}</td>
                <td>
                  <span className="badge badge-warning">Pending Sync</span>
                </td>
                <td />
              </tr>
            );
          })}
          {sales.map((sale, i) => {
            const row = saleRow(sale);
            return (
              <tr key={row.id || `row-${i}`}>
                <td className="sh-invoice">{row.invoice}</td>
                <td>{row.time}</td>
                <td>{row.customer}</td>
                <td>{row.items}</td>
                <td className="num">
                  {formatNaira(row.total)}
                  {row.balance > 0 && (
                    <div className="sh-balance">Bal: {formatNaira(row.balance)}</div>
                  )}
                </td>
                <td>
                  {row.payment}
                  {row.repayments !== null && (
                    <button type="button" className="sh-link" onClick={() => onRepayments(sale)}>
                      Repayments ({row.repayments})
                    </button>
                  )}
                </td>
                <td>
                  <span className={row.state.className}>{row.state.text}</span>
                </td>
                <td>
                  <div className="sh-actions">
                    <button
                      type="button"
                      className="btn btn-secondary btn-sm"
                      onClick={() => onDetails(sale)}
                    >
                      Details
                    </button>
                    <button
                      type="button"
                      className="btn btn-primary btn-sm"
                      onClick={() => onPrint(sale)}
                    >
                      View / Print
                    </button>
                  </div>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
