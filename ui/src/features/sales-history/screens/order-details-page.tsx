import { ArrowLeft, Printer } from 'lucide-react';
import { useEffect, useState } from 'react';
import { formatDateTime, formatNaira } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import type { Sale } from '@/core/records/sales/sale';
import { getSaleById, readSale } from '../api/sales-service';
import { orderIdOfTab } from '@/core/records/sales/sale-tabs';
import { Receipt } from '@/core/modules/shared-views';
import {
  orderBranch,
  orderCashier,
  orderLine,
  orderSummary,
  orderTitle,
  paymentBadge,
} from '../lib/order-details';
import '../history.css';

export const ORDER_LOAD_FAILED_TEXT = 'Failed to load order details.';

export interface OrderDetailsPageProps {
  tabId?: string;
  params?: Record<string, unknown>;
  openTab?: (id: string, options?: { title?: string; params?: Record<string, unknown> }) => void;
}

function Card({ label, value }: { label: string; value: string }) {
  return (
    <div className="sh-figure">
      <div className="sh-figure-label">{label}</div>
      <div className="od-card-value">{value}</div>
    </div>
  );
}

/** One sale in its own tab, loaded once when the tab opens. */
export default function OrderDetailsPage({ tabId = '', params, openTab }: OrderDetailsPageProps) {
  const id = orderIdOfTab(tabId, params);
  const [state, setState] = useState<{ loading: boolean; sale: Sale | null }>({
    loading: true,
    sale: null,
  });
  const [printing, setPrinting] = useState(false);

  useEffect(() => {
    let live = true;
    if (!id) {
      setState({ loading: false, sale: null });
      return;
    }
    getSaleById(id, { suppressToast: true })
      .then((body) => {
        const sale = readSale(body);
        if (live) setState({ loading: false, sale: Object.keys(sale).length > 0 ? sale : null });
      })
      .catch((err: unknown) => {
        console.error('[orderDetails] load failed:', err);
        toast.error(ORDER_LOAD_FAILED_TEXT);
        if (live) setState({ loading: false, sale: null });
      });
    return () => {
      live = false;
    };
  }, [id]);

  if (state.loading) return <div className="sh-placeholder">Loading order…</div>;
  const sale = state.sale;
  if (!sale) return <div className="sh-placeholder">Order not found.</div>;

  const badge = paymentBadge(sale.paymentMethod);
  const lines = (Array.isArray(sale.items) ? sale.items : []).map(orderLine);
  const summary = orderSummary(sale);

  return (
    <div className="page order-details-page">
      <div className="page-header">
        <div className="od-header-left">
          <button
            type="button"
            className="btn btn-ghost btn-sm"
            onClick={() => openTab?.('sales_history')}
          >
            <ArrowLeft size={14} aria-hidden /> Back
          </button>
          <h2 className="page-title">{orderTitle(sale)}</h2>
          {badge.text && <span className={badge.className}>{badge.text}</span>}
        </div>
        <button type="button" className="btn btn-primary" onClick={() => setPrinting(true)}>
          <Printer size={14} aria-hidden /> Print Receipt
        </button>
      </div>

      <div className="od-cards">
        <Card label="Date" value={formatDateTime(sale.createdAt)} />
        <Card label="Customer" value={sale.customerName || 'Walk-in Customer'} />
        <Card label="Branch" value={orderBranch(sale)} />
        <Card label="Cashier" value={orderCashier(sale)} />
      </div>

      <div className="table-wrap">
        <table className="data-table">
          <thead>
            <tr>
              <th>Item</th>
              <th>Package</th>
              <th className="num">Qty</th>
              <th className="num">Unit Price</th>
              <th className="num">Discount</th>
              <th className="num">Total</th>
            </tr>
          </thead>
          <tbody>
            {lines.map((line, i) => (
              <tr key={i}>
                <td>{line.name}</td>
                <td>{line.packageType}</td>
                <td className="num">{line.quantity}</td>
                <td className="num">{formatNaira(line.unitPrice)}</td>
                <td className="num">
                  {line.discount > 0 ? `-${formatNaira(line.discount)}` : '—'}
                </td>
                <td className="num">{formatNaira(line.total)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>

      <div className="od-summary" aria-label="Order summary">
        <div className="od-summary-row">
          <span>Subtotal</span>
          <span>{formatNaira(summary.subtotal)}</span>
        </div>
        {summary.discount > 0 && (
          <div className="od-summary-row od-danger">
            <span>Discount</span>
            <span>-{formatNaira(summary.discount)}</span>
          </div>
        )}
        <div className="od-summary-row od-summary-total">
          <span>Total</span>
          <span>{formatNaira(summary.total)}</span>
        </div>
        {summary.owed && (
          <>
            <div className="od-summary-row">
              <span>Amount Paid</span>
              <span>{formatNaira(summary.owed.paid)}</span>
            </div>
            <div className="od-summary-row od-danger">
              <span>Balance Owed</span>
              <span>{formatNaira(summary.owed.balance)}</span>
            </div>
          </>
        )}
        {summary.split && (
          <>
            <div className="od-summary-row">
              <span>Cash</span>
              <span>{formatNaira(summary.split.cash)}</span>
            </div>
            <div className="od-summary-row">
              <span>Bank</span>
              <span>{formatNaira(summary.split.bank)}</span>
            </div>
          </>
        )}
      </div>

      {printing && <Receipt sale={sale} onClose={() => setPrinting(false)} />}
    </div>
  );
}
