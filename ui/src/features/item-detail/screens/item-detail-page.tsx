import { ArrowLeft } from 'lucide-react';
import { useEffect, useState } from 'react';
import { formatDateTime } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import { stockStatus } from '@/core/records/inventory/stock-status';
import { getItemDetails, getItemHistory } from '../api/item-detail-service';
import {
  adjustedBy,
  adjustmentTypeLabel,
  infoParts,
  itemStats,
  pricingRows,
  readDetails,
  readHistory,
  reasonText,
  tabItemId,
  type AdjustmentEntry,
  type ItemDetails,
} from '../lib/item-detail-rules';
import '../item-detail.css';

const LOAD_FAILED_TEXT = 'Failed to load item details.';
export const NOT_FOUND_TEXT = 'Item not found.';

/** The workspace props this page uses (matched structurally with the shell's). */
export interface ItemDetailPageProps {
  tabId: string;
  params: Record<string, unknown>;
  openTab: (id: string) => void;
}

type Loaded =
  | { state: 'loading' }
  | { state: 'missing' }
  | { state: 'shown'; item: ItemDetails; history: AdjustmentEntry[] };

function useItem(id: string): Loaded {
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    let live = true;
    setLoaded({ state: 'loading' });
    Promise.all([getItemDetails(id), getItemHistory(id)])
      .then(([details, history]) => {
        if (!live) return;
        const item = readDetails(details);
        setLoaded(
          item ? { state: 'shown', item, history: readHistory(history) } : { state: 'missing' },
        );
      })
      .catch((err: unknown) => {
        if (!live) return;
        console.error('[item detail] load failed:', err);
        toast.error(LOAD_FAILED_TEXT);
        setLoaded({ state: 'missing' });
      });
    return () => {
      live = false;
    };
  }, [id]);
  return loaded;
}

export default function ItemDetailPage({ tabId, params, openTab }: ItemDetailPageProps) {
  const loaded = useItem(tabItemId(tabId, params));
  const back = (
    <button
      type="button"
      className="btn btn-secondary btn-sm"
      onClick={() => openTab('inventory_main')}
    >
      <ArrowLeft size={14} aria-hidden /> Back
    </button>
  );

  if (loaded.state !== 'shown') {
    return (
      <div className="page item-detail-page">
        <div className="itd-header">{back}</div>
        <div className="itd-placeholder">
          {loaded.state === 'loading' ? 'Loading item…' : NOT_FOUND_TEXT}
        </div>
      </div>
    );
  }

  const { item, history } = loaded;
  const status = stockStatus(item.totalQuantity);
  const stats = itemStats(item);
  const title = item.name || (typeof params.itemName === 'string' ? params.itemName : '');
  const pricing = pricingRows(item);
  const cards: Array<[string, number, string]> = [
    ['Total Stock', typeof item.totalQuantity === 'number' ? item.totalQuantity : 0, ''],
    ['Total Adjustments', stats.totalAdjustments, ''],
    ['Total Increased', stats.totalIncreased, 'itd-up'],
    ['Total Decreased', stats.totalDecreased, 'itd-down'],
  ];

  return (
    <div className="page item-detail-page">
      <div className="itd-header">
        {back}
        <h2 className="page-title">{title}</h2>
        <span className={`badge badge-${status.variant}`}>{status.label}</span>
      </div>
      <div className="itd-info">
        {infoParts(item).map((part) => (
          <span key={part}>{part}</span>
        ))}
      </div>

      <div className="itd-cards">
        {cards.map(([label, value, tone]) => (
          <div key={label} className="itd-card">
            <div className="stat-label">{label}</div>
            <div className={tone ? `stat-value ${tone}` : 'stat-value'}>{value}</div>
          </div>
        ))}
      </div>

      <section className="itd-panel">
        <h3 className="itd-panel-title">Packaging &amp; Pricing</h3>
        <table className="data-table">
          <thead>
            <tr>
              <th>Unit</th>
              <th className="num">Quantity</th>
              <th className="num">Buy Price</th>
              <th className="num">Sell Price</th>
            </tr>
          </thead>
          <tbody>
            {pricing.map((row) => (
              <tr key={row.unit}>
                <td>{row.unit}</td>
                <td className="num">{row.quantity}</td>
                <td className="num">{row.buyPrice}</td>
                <td className="num">{row.sellPrice}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>

      <section className="itd-panel">
        <h3 className="itd-panel-title">Stock Adjustment History</h3>
        {history.length === 0 ? (
          <div className="itd-placeholder">No adjustments recorded for this item.</div>
        ) : (
          <table className="data-table">
            <thead>
              <tr>
                <th>Date</th>
                <th>Type</th>
                <th className="num">Previous</th>
                <th className="num">Updated</th>
                <th>Reason</th>
                <th>By</th>
              </tr>
            </thead>
            <tbody>
              {history.map((entry, i) => (
                <tr key={entry._id ?? `entry-${i}`}>
                  <td>{formatDateTime(entry.createdAt)}</td>
                  <td>{adjustmentTypeLabel(entry.adjustmentType)}</td>
                  <td className="num">{entry.previousQuantity}</td>
                  <td className="num itd-updated">{entry.updatedQuantity}</td>
                  <td>{reasonText(entry)}</td>
                  <td>{adjustedBy(entry)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </div>
  );
}
