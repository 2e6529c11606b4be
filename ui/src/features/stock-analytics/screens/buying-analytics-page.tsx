import { useState } from 'react';
import { formatNaira, formatNumber } from '@/core/format';
import { getStockAnalytics } from '../api/analytics-service';
import { AnalyticsBody, AnalyticsHeader } from '../components/analytics-parts';
import {
  categoryText,
  EMPTY_STOCK_ANALYTICS,
  readStockAnalytics,
  type StockAnalytics,
} from '../lib/analytics-rules';
import { useAnalytics, type AnalyticsSource } from '../use-analytics';
import '../stock-analytics.css';

export const NO_STOCK_TEXT = 'No items in stock.';

const STOCK_SOURCE: AnalyticsSource<StockAnalytics> = {
  fetch: getStockAnalytics,
  read: readStockAnalytics,
  empty: EMPTY_STOCK_ANALYTICS,
  failText: 'Failed to load buying analytics.',
  tag: 'buying analytics',
};

export default function BuyingAnalyticsPage() {
  const [branchId, setBranchId] = useState('');
  const view = useAnalytics(STOCK_SOURCE, { branchId });
  const { summary } = view.answer;

  return (
    <div className="page stock-analytics-page">
      <AnalyticsHeader title="Buying Analytics" branchId={branchId} onBranchChange={setBranchId} />

      <AnalyticsBody
        view={view}
        emptyText={NO_STOCK_TEXT}
        cards={[
          { label: 'Items In Stock', value: formatNumber(summary.itemsCount) },
          { label: 'Total Units', value: formatNumber(summary.totalQuantity) },
          {
            label: 'Total Buying Value',
            value: formatNaira(summary.totalBuyingValue),
            tone: 'brand',
          },
        ]}
        table={
          <table className="data-table">
            <thead>
              <tr>
                <th>Item</th>
                <th>Category</th>
                <th className="num">Quantity</th>
                <th className="num">Buying Price</th>
                <th className="num">Sum Buying Price</th>
              </tr>
            </thead>
            <tbody>
              {view.rows.map((e, i) => (
                <tr key={e._id ?? `row-${(view.page - 1) * view.limit + i}`}>
                  <td className="an-bold">{e.name}</td>
                  <td>{categoryText(e)}</td>
                  <td className="num">{formatNumber(e.quantity)}</td>
                  <td className="num">{formatNaira(e.buyingPrice)}</td>
                  <td className="num an-bold">{formatNaira(e.sumBuyingPrice)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        }
      />
    </div>
  );
}
