import { useEffect, useState } from 'react';
import { formatNaira, formatNumber } from '@/core/format';
import { toast } from '@/core/notify/toast-store';
import { getBranchMetrics } from '../api/branches-service';
import { readMetrics, type BranchMetrics } from '../lib/branch-rules';
import { SalesTable } from './sales-table';

type Loaded = { state: 'loading' } | { state: 'done'; metrics: BranchMetrics | null };

export function AnalyticsView({ branchId }: { branchId: string }) {
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    let live = true;
    getBranchMetrics(branchId)
      .then((body) => live && setLoaded({ state: 'done', metrics: readMetrics(body) }))
      .catch((err: unknown) => {
        if (!live) return;
        console.error('[branch detail] analytics failed:', err);
        toast.error('Failed to load branch analytics.');
        setLoaded({ state: 'done', metrics: null });
      });
    return () => {
      live = false;
    };
  }, [branchId]);

  if (loaded.state === 'loading') return <div className="br-placeholder">Loading…</div>;
  const { metrics } = loaded;
  if (!metrics) return <div className="br-placeholder">No analytics available.</div>;

  const { summary } = metrics;
  const cards: Array<[string, string, string]> = [
    ['Total Revenue', formatNaira(summary.totalRevenue), 'br-brand'],
    ['Total Profit', formatNaira(summary.totalProfit), 'br-good'],
    ['Total Sales', formatNumber(summary.totalSales), ''],
    ['Staff Count', formatNumber(summary.staffCount), ''],
  ];
  return (
    <div className="br-analytics">
      <div className="br-cards">
        {cards.map(([label, value, tone]) => (
          <div key={label} className="br-card">
            <div className="stat-label">{label}</div>
            <div className={tone ? `stat-value ${tone}` : 'stat-value'}>{value}</div>
          </div>
        ))}
      </div>
      <div className="br-panels">
        <section className="br-panel">
          <h3 className="br-panel-title">Weekly Sales (Last 7 Days)</h3>
          {metrics.weeklySales.length === 0 ? (
            <div className="br-muted">No sales this week.</div>
          ) : (
            metrics.weeklySales.map((d, i) => (
              <div key={`${d.day}-${i}`} className="br-line">
                <span>{d.day}</span>
                <span className="br-muted">{d.count} sales</span>
                <span>{formatNaira(d.revenue)}</span>
              </div>
            ))
          )}
        </section>
        <section className="br-panel">
          <h3 className="br-panel-title">Top Selling Items</h3>
          {metrics.topItems.length === 0 ? (
            <div className="br-muted">No sales yet.</div>
          ) : (
            metrics.topItems.map((t, i) => (
              <div key={`${t.name}-${i}`} className="br-line">
                <span className="br-strong">{t.name}</span>
                <span className="br-muted">{t.totalQty} sold</span>
                <span>{formatNaira(t.totalRevenue)}</span>
              </div>
            ))
          )}
        </section>
      </div>
      <section className="br-panel">
        <h3 className="br-panel-title">Recent Sales</h3>
        {metrics.recentSales.length === 0 ? (
          <div className="br-muted">No recent sales.</div>
        ) : (
          <SalesTable sales={metrics.recentSales} missingReceipt="dash" />
        )}
      </section>
    </div>
  );
}
