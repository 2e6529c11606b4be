import { useEffect, useState } from 'react';
import { BarChartPanel, DoughnutChartPanel, LineChartPanel } from '@/core/charts/chart-panels';
import { CHART_COLORS, EMPTY_BAR_TEXT } from '@/core/charts/chart-style';
import { formatNaira } from '@/core/format';
import { readAmount } from '@/core/money/money';
import { toast } from '@/core/notify/toast-store';
import { branchId, branchName } from '@/core/reference/branch-service';
import { useBranches } from '@/core/reference/use-reference-lists';
import { getAggregatedReports } from '../api/reports-service';
import { saveReportExport } from '../lib/report-export';
import {
  DEFAULT_VIEW,
  PERIOD_VIEWS,
  periodLabel,
  readReport,
  viewRows,
  type NamedValue,
  type PeriodView,
} from '../lib/report-views';
import '../reports.css';

export const LOADING_TEXT = 'Loading reports…';
export const LOAD_FAILED_TEXT = 'Failed to load reports.';

type DisplayMode = 'chart' | 'table';

/** A panel with one doughnut of amounts by name (naira in its tooltips). */
function ShareDoughnut({ title, shares }: { title: string; shares: readonly NamedValue[] }) {
  return (
    <section className="dashboard-panel" aria-label={title}>
      <div className="dashboard-panel-header">
        <div className="dashboard-panel-title">{title}</div>
      </div>
      <div className="dashboard-panel-body">
        <DoughnutChartPanel
          labels={shares.map((s) => String(s.name ?? ''))}
          data={shares.map((s) => readAmount(s.value))}
          height={220}
        />
      </div>
    </section>
  );
}

export default function ReportsPage() {
  const { branches } = useBranches();
  const [body, setBody] = useState<unknown>(null);
  const [branch, setBranch] = useState('');
  const [loading, setLoading] = useState(true);
  const [view, setView] = useState<PeriodView>(DEFAULT_VIEW);
  const [mode, setMode] = useState<DisplayMode>('chart');

  useEffect(() => {
    let live = true;
    setLoading(true);
    getAggregatedReports({ branchId: branch })
      .then((answer) => {
        if (live) setBody(answer);
      })
      .catch((err: unknown) => {
        // The report shown before, if any, stays.
        console.error('Failed to load reports:', err);
        if (live) toast.error(LOAD_FAILED_TEXT);
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [branch]);

  if (loading) return <div className="reports-loading">{LOADING_TEXT}</div>;

  const report = readReport(body);
  const rows = viewRows(report, view);
  const labels = rows.map((row) => periodLabel(row, view));
  const { summary } = report;

  const exportView = () => {
    saveReportExport(rows, view).catch((err: unknown) => {
      console.error('Failed to export the report:', err);
      toast.error('Failed to export the report.');
    });
  };

  return (
    <div className="reports">
      <div className="reports-header">
        <h2>Reports &amp; Analytics</h2>
        <div className="reports-header-actions">
          <select
            aria-label="Branch"
            className="reports-branch"
            value={branch}
            onChange={(e) => setBranch(e.target.value)}
          >
            <option value="">All Branches</option>
            {branches.map((b) => (
              <option key={branchId(b)} value={branchId(b)}>
                {branchName(b)}
              </option>
            ))}
          </select>
          <button type="button" className="btn btn-primary" onClick={exportView}>
            Export Report
          </button>
        </div>
      </div>

      <div className="reports-cards">
        <div className="finance-card">
          <div className="reports-card-label">Total Gross Sales</div>
          <div className="reports-card-value gross">{formatNaira(summary.totalGrossSales)}</div>
        </div>
        <div className="finance-card">
          <div className="reports-card-label">Total Expenses</div>
          <div className="reports-card-value expenses">{formatNaira(summary.totalExpenses)}</div>
        </div>
        <div className="finance-card">
          <div className="reports-card-label">Net Profit</div>
          <div className="reports-card-value profit">{formatNaira(summary.totalNetProfit)}</div>
        </div>
        <div className="finance-card">
          <div className="reports-card-label">Transactions</div>
          <div className="reports-card-value">{summary.salesCount}</div>
        </div>
      </div>

      <div className="reports-views" role="group" aria-label="Period">
        {PERIOD_VIEWS.map((v) => (
          <button
            type="button"
            key={v.member}
            className={`reports-toggle${v === view ? ' selected' : ''}`}
            aria-pressed={v === view}
            onClick={() => setView(v)}
          >
            {v.label}
          </button>
        ))}
      </div>

      <section className="dashboard-panel reports-main" aria-label="Sales vs Expenses">
        <div className="dashboard-panel-header">
          <div className="dashboard-panel-title">Sales vs Expenses — {view.label}</div>
          <div className="reports-modes">
            {(
              [
                ['chart', 'Graph Charts'],
                ['table', 'Table'],
              ] as const
            ).map(([m, label]) => (
              <button
                type="button"
                key={m}
                className={`reports-toggle${mode === m ? ' selected' : ''}`}
                aria-pressed={mode === m}
                onClick={() => setMode(m)}
              >
                {label}
              </button>
            ))}
          </div>
        </div>
        <div className="dashboard-panel-body">
          {mode === 'chart' ? (
            <>
              <div className="reports-caption">Revenue vs Expenses</div>
              <BarChartPanel
                labels={labels}
                height={260}
                series={[
                  {
                    label: 'Sales',
                    data: rows.map((r) => readAmount(r.sales)),
                    color: CHART_COLORS.sales,
                  },
                  {
                    label: 'Expenses',
                    data: rows.map((r) => readAmount(r.expenses)),
                    color: CHART_COLORS.expenses,
                  },
                ]}
              />
              <div className="reports-caption">Profit Margin Trend</div>
              <LineChartPanel
                labels={labels}
                data={rows.map((r) => readAmount(r.profit))}
                label="Profit"
                color={CHART_COLORS.profit}
                height={220}
              />
            </>
          ) : rows.length === 0 ? (
            <div className="reports-empty">{EMPTY_BAR_TEXT}</div>
          ) : (
            <table className="reports-table">
              <thead>
                <tr>
                  <th>Period</th>
                  <th className="amount">Sales</th>
                  <th className="amount">Expenses</th>
                  <th className="amount">Profit</th>
                </tr>
              </thead>
              <tbody>
                {rows.map((row, i) => (
                  <tr key={`${labels[i]}-${i}`}>
                    <td>{labels[i]}</td>
                    <td className="amount">{formatNaira(row.sales)}</td>
                    <td className="amount expenses">{formatNaira(row.expenses)}</td>
                    <td className="amount profit">{formatNaira(row.profit)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </div>
      </section>

      <div className="reports-doughnuts">
        <ShareDoughnut title="Payment Methods" shares={report.paymentMethods} />
        <ShareDoughnut title="Expense Categories" shares={report.expenseCategories} />
      </div>
    </div>
  );
}
