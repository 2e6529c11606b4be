import { useState } from 'react';
import { formatNaira, formatNumber } from '@/core/format';
import { getAvailableItemsSalesAnalytics } from '../api/analytics-service';
import { AnalyticsBody, AnalyticsHeader } from '../components/analytics-parts';
import {
  categoryText,
  EMPTY_SALES_ANALYTICS,
  readSalesAnalytics,
  type SalesAnalytics,
} from '../lib/analytics-rules';
import { useAnalytics, type AnalyticsSource } from '../use-analytics';
import '../stock-analytics.css';

export const NO_SALES_TEXT = 'No sales for this period.';

const SALES_SOURCE: AnalyticsSource<SalesAnalytics> = {
  fetch: getAvailableItemsSalesAnalytics,
  read: readSalesAnalytics,
  empty: EMPTY_SALES_ANALYTICS,
  failText: 'Failed to load sales analytics.',
  tag: 'sales analytics',
};

export default function SalesAnalyticsPage() {
  const [branchId, setBranchId] = useState('');
  const [startDate, setStartDate] = useState('');
  const [endDate, setEndDate] = useState('');
  const view = useAnalytics(SALES_SOURCE, { branchId, startDate, endDate });
  const { summary } = view.answer;

  return (
    <div className="page sales-analytics-page">
      <AnalyticsHeader title="Sales Analytics" branchId={branchId} onBranchChange={setBranchId}>
        <input
          className="input-field"
          type="date"
          aria-label="Start date"
          value={startDate}
          onChange={(e) => setStartDate(e.target.value)}
        />
        <span>to</span>
        <input
          className="input-field"
          type="date"
          aria-label="End date"
          value={endDate}
          onChange={(e) => setEndDate(e.target.value)}
        />
      </AnalyticsHeader>

      <AnalyticsBody
        view={view}
        emptyText={NO_SALES_TEXT}
        cards={[
          { label: 'Items Sold', value: formatNumber(summary.itemsCount) },
          { label: 'Units Sold', value: formatNumber(summary.totalQuantitySold) },
          {
            label: 'Total Sales Amount',
            value: formatNaira(summary.totalSalesAmount),
            tone: 'brand',
          },
          { label: 'Total Profit', value: formatNaira(summary.totalProfit), tone: 'success' },
        ]}
        table={
          <table className="data-table">
            <thead>
              <tr>
                <th>Item</th>
                <th>Category</th>
                <th className="num">Price</th>
                <th className="num">Qty Sold</th>
                <th className="num">Sum Amount</th>
                <th className="num">Profit</th>
              </tr>
            </thead>
            <tbody>
              {view.rows.map((e, i) => (
                <tr key={e._id ?? `row-${(view.page - 1) * view.limit + i}`}>
                  <td className="an-bold">{e.name}</td>
                  <td>{categoryText(e)}</td>
                  <td className="num">{formatNaira(e.sellingPrice)}</td>
                  <td className="num">{formatNumber(e.quantitySold)}</td>
                  <td className="num">{formatNaira(e.sumAmount)}</td>
                  <td className="num an-bold an-success">{formatNaira(e.sumProfit)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        }
      />
    </div>
  );
}
