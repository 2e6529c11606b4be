import { ArrowLeft, Mail, MapPin, Phone } from 'lucide-react';
import { useEffect, useState } from 'react';
import { formatDateTime, formatNaira } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import type { PageMeta } from '@/core/paging/page-meta';
import type { Customer } from '@/core/records/customers/customer';
import {
  getCustomer,
  getCustomerSales,
  getCustomerSummary,
  getCustomerTopProducts,
  readCustomer,
  type CustomerSummary,
  type CustomerTopProduct,
} from '@/core/records/customers/customers-service';
import { saleId, type Sale } from '@/core/records/sales/sale';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { orderTab } from '@/core/records/sales/sale-tabs';
import { PeriodFilter } from '../components/period-filter';
import {
  readSalesPage,
  readSummary,
  readTopProducts,
  summaryCards,
  topProductLine,
} from '../lib/customer-history';
import {
  capitalisedWords,
  contactParts,
  customerIdOfTab,
  detailStatusBadge,
  receiptNumber,
  saleItemsCell,
} from '../lib/customer-rules';
import { ALL_TIME, periodValue, type PeriodInputs } from '../lib/period';
import '../customers.css';

export const HISTORY_LOAD_FAILED_TEXT = 'Failed to load customer history.';

export interface CustomerDetailPageProps {
  tabId?: string;
  params?: Record<string, unknown>;
  openTab?: (id: string, options?: { title?: string; params?: Record<string, unknown> }) => void;
}

interface History {
  summary: CustomerSummary | null;
  top: CustomerTopProduct[];
  sales: Sale[];
  meta: PageMeta;
}

const CONTACT_ICONS = { phone: Phone, email: Mail, place: MapPin } as const;

export default function CustomerDetailPage({
  tabId = '',
  params,
  openTab,
}: CustomerDetailPageProps) {
  const id = customerIdOfTab(tabId, params);
  const tabName = typeof params?.customerName === 'string' ? params.customerName : '';
  const [customer, setCustomer] = useState<Customer | null>(null);
  const [period, setPeriod] = useState<PeriodInputs>(ALL_TIME);
  const [page, setPage] = useState(1);
  const [limit, setLimit] = useState(10);
  const [loading, setLoading] = useState(true);
  const [history, setHistory] = useState<History>({
    summary: null,
    top: [],
    sales: [],
    meta: { total: 0, page: 1, lastPage: 1, limit: 10 },
  });

  // A new period starts again from the first page of sales.
  const range = periodValue(period);
  const rangeKey = JSON.stringify(range);
  const [seenRangeKey, setSeenRangeKey] = useState(rangeKey);
  if (seenRangeKey !== rangeKey) {
    setSeenRangeKey(rangeKey);
    setPage(1);
  }

  useEffect(() => {
    if (!id) return;
    let live = true;
    // The header falls back to the tab's name when the record cannot be read.
    getCustomer(id, { suppressToast: true })
      .then((body) => {
        const record = readCustomer(body);
        if (live && Object.keys(record).length > 0) setCustomer(record);
      })
      .catch((err: unknown) => console.warn('[customerDetail] customer read failed:', err));
    return () => {
      live = false;
    };
  }, [id]);

  useEffect(() => {
    if (!id) return;
    let live = true;
    const query = JSON.parse(rangeKey) as ReturnType<typeof periodValue>;
    const quiet = { suppressToast: true };
    setLoading(true);
    Promise.all([
      getCustomerSummary(id, query, quiet),
      getCustomerTopProducts(id, query, quiet),
      getCustomerSales(id, { ...query, page, limit }, quiet),
    ])
      .then(([summary, top, sales]) => {
        if (!live) return;
        const salesPage = readSalesPage(sales, limit);
        setHistory({
          summary: readSummary(summary),
          top: readTopProducts(top),
          sales: salesPage.rows,
          meta: salesPage.meta,
        });
      })
      .catch((err: unknown) => {
        console.error('[customerDetail] history load failed:', err);
        if (live) toast.error(HISTORY_LOAD_FAILED_TEXT);
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [id, rangeKey, page, limit]);

  const title = customer?.name || tabName || 'Customer';
  const badge = customer ? detailStatusBadge(customer.status) : null;
  const contacts = customer ? contactParts(customer) : [];

  const openOrder = (sale: Sale) => {
    const tab = orderTab(sale);
    if (tab && openTab) openTab(tab.id, { title: tab.title, params: tab.params });
  };

  return (
    <div className="page customer-detail-page">
      <div className="page-header">
        <div className="cu-header-left">
          <button
            type="button"
            className="btn btn-ghost btn-sm"
            onClick={() => openTab?.('customers')}
          >
            <ArrowLeft size={14} aria-hidden /> Back
          </button>
          <h2 className="page-title">{title}</h2>
          {badge && <span className={badge.className}>{badge.text}</span>}
        </div>
      </div>
      {contacts.length > 0 && (
        <div className="cu-contacts">
          {contacts.map((c) => {
            const Icon = CONTACT_ICONS[c.kind];
            return (
              <span key={c.kind}>
                <Icon size={14} aria-hidden /> {c.text}
              </span>
            );
          })}
        </div>
      )}

      <PeriodFilter value={period} onChange={setPeriod} />

      {loading ? (
        <div className="cu-placeholder">Loading…</div>
      ) : (
        <>
          <div className="cu-cards">
            {summaryCards(history.summary).map((card) => (
              <div key={card.label} className="cu-card">
                <div className="cu-card-label">{card.label}</div>
                <div className="cu-card-value">
                  {card.money ? formatNaira(card.value) : String(card.value)}
                </div>
              </div>
            ))}
          </div>

          {history.top.length > 0 && (
            <div className="card cu-top">
              <div className="cu-top-title">Top Products Purchased</div>
              {history.top.map((p, i) => (
                <div key={i} className="cu-top-row">
                  <div>
                    <strong>{p.name}</strong>
                    <div className="cu-top-sub">{topProductLine(p)}</div>
                  </div>
                  <div>{formatNaira(p.totalAmountSpent)}</div>
                </div>
              ))}
            </div>
          )}

          {history.sales.length === 0 ? (
            <div className="cu-placeholder">No sales found for this period.</div>
          ) : (
            <div className="table-wrap">
              <table className="data-table">
                <thead>
                  <tr>
                    <th>Date</th>
                    <th>Receipt No.</th>
                    <th>Items</th>
                    <th>Payment Method</th>
                    <th className="num">Total Amount</th>
                    <th className="num">Actions</th>
                  </tr>
                </thead>
                <tbody>
                  {history.sales.map((sale, i) => {
                    const items = saleItemsCell(sale);
                    return (
                      <tr key={saleId(sale) ?? `row-${i}`}>
                        <td>{formatDateTime(sale.createdAt)}</td>
                        <td>{receiptNumber(sale)}</td>
                        <td title={items.title}>{items.text}</td>
                        <td>{capitalisedWords(sale.paymentMethod)}</td>
                        <td className="num">{formatNaira(sale.totalAmount)}</td>
                        <td className="num">
                          <button
                            type="button"
                            className="btn btn-secondary btn-sm"
                            onClick={() => openOrder(sale)}
                          >
                            View Order
                          </button>
                        </td>
                      </tr>
                    );
                  })}
                </tbody>
              </table>
            </div>
          )}
        </>
      )}

      <PaginationBar
        meta={history.meta}
        shown={history.sales.length}
        label="sales"
        onPageChange={setPage}
        onLimitChange={(next) => {
          setPage(1);
          setLimit(next);
        }}
      />
    </div>
  );
}
