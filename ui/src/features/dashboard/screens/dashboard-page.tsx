import { useEffect, useState, type ReactNode } from 'react';
import { CreditCard, Package, ShoppingCart, TrendingUp, type LucideIcon } from 'lucide-react';
import { DoughnutChartPanel, LineChartPanel } from '@/core/charts/chart-panels';
import { formatDateTime, formatNaira, formatNumber } from '@/core/format';
import type { WorkspacePageProps } from '@/core/modules/feature-module';
import { useParkedCarts } from '@/core/modules/shared-views';
import { readAmount } from '@/core/money/money';
import { useAuthStore } from '@/core/session/auth-store';
import { useSyncStore } from '@/offline/sync/sync-store';
import { getDashboardStats } from '../api/dashboard-service';
import {
  DEFAULT_STATS,
  changeLine,
  dashboardBranchId,
  draftTotal,
  draftsToList,
  readDashboardStats,
  type DashboardStats,
} from '../lib/dashboard-stats';
import '../dashboard.css';

export const LOADING_TEXT = 'Loading dashboard...';
export const NO_DRAFTS_TEXT = 'No saved drafts.';
export const NO_ALERTS_TEXT = 'No active alerts.';
/** The health gauge has no service figure behind it yet. */
const WELLNESS_SCORE = 85;

function StatCard({
  icon: Icon,
  label,
  value,
}: {
  icon: LucideIcon;
  label: string;
  value: string;
}) {
  // The service sends no change figures, so every card shows a change of 0.
  const change = changeLine(0);
  return (
    <div className="stat-card">
      <Icon size={24} aria-hidden="true" />
      <div className="stat-card-value">{value}</div>
      <div className="stat-card-label">{label}</div>
      <div className={`stat-card-change ${change.positive ? 'positive' : 'negative'}`}>
        {change.text}
      </div>
    </div>
  );
}

function Panel({
  title,
  subtitle,
  action,
  onAction,
  children,
}: {
  title: string;
  subtitle?: string;
  action?: string;
  onAction?: () => void;
  children: ReactNode;
}) {
  return (
    <section className="dashboard-panel" aria-label={title}>
      <div className="dashboard-panel-header">
        <div>
          <div className="dashboard-panel-title">{title}</div>
          {subtitle && <div className="dashboard-panel-subtitle">{subtitle}</div>}
        </div>
        {onAction ? (
          <button type="button" className="panel-action" onClick={onAction}>
            {action}
          </button>
        ) : (
          action && <span className="panel-action">{action}</span>
        )}
      </div>
      <div className="dashboard-panel-body">{children}</div>
    </section>
  );
}

function WellnessGauge({ score }: { score: number }) {
  const circumference = 2 * Math.PI * 50;
  return (
    <div className="dashboard-wellness">
      <div className="wellness-circle">
        <svg width="120" height="120" viewBox="0 0 120 120" aria-hidden="true">
          <defs>
            <linearGradient id="wellness-gradient" x1="0%" y1="0%" x2="100%" y2="100%">
              <stop offset="0%" stopColor="#2563B0" />
              <stop offset="100%" stopColor="#2AAE49" />
            </linearGradient>
          </defs>
          <circle cx="60" cy="60" r="50" fill="none" stroke="var(--glass-border)" strokeWidth="8" />
          <circle
            cx="60"
            cy="60"
            r="50"
            fill="none"
            stroke="url(#wellness-gradient)"
            strokeWidth="8"
            strokeLinecap="round"
            strokeDasharray={circumference}
            strokeDashoffset={circumference * (1 - score / 100)}
          />
        </svg>
        <span className="wellness-value">{score}%</span>
      </div>
      <div className="wellness-caption">Overall Health Score</div>
    </div>
  );
}

export default function DashboardPage({ openTab }: Pick<WorkspacePageProps, 'openTab'>) {
  const user = useAuthStore((s) => s.user);
  const lastSyncTime = useSyncStore((s) => s.lastSyncTime);
  const drafts = useParkedCarts();
  const [stats, setStats] = useState<DashboardStats>(DEFAULT_STATS);
  const [loading, setLoading] = useState(true);
  const branchId = dashboardBranchId(user);
  // A finished sync (the ribbon's Refresh among others) asks again; the
  // figures are replaced in place, without the loading text.
  useEffect(() => {
    let live = true;
    getDashboardStats(branchId)
      .then((body) => {
        const read = readDashboardStats(body);
        console.log('Dashboard Stats Fetched:', read);
        if (live) setStats(read);
      })
      .catch((err: unknown) => {
        // The figures shown before stay; the API client has already told the user.
        console.error('Failed to fetch dashboard analytics:', err);
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [branchId, lastSyncTime]);

  if (loading) return <div className="dashboard-loading">{LOADING_TEXT}</div>;

  const { shown, more } = draftsToList(drafts);
  const trends = stats.weeklyTrends;
  const categories = stats.categoryDistribution;

  return (
    <div className="dashboard">
      <div className="dashboard-stats">
        <StatCard icon={CreditCard} label="Today's Sales" value={formatNaira(stats.todaySales)} />
        <StatCard icon={TrendingUp} label="Today's Profit" value={formatNaira(stats.todayProfit)} />
        <StatCard
          icon={ShoppingCart}
          label="Today's Orders"
          value={formatNumber(stats.todayCount)}
        />
        <StatCard
          icon={Package}
          label="Total Inventory Items"
          value={formatNumber(stats.itemCount)}
        />
      </div>

      <div className="dashboard-grid">
        {trends.length > 0 && (
          <Panel
            title="Revenue Trend"
            subtitle="Daily revenue trends (last 7 days)"
            action="View Details →"
          >
            <LineChartPanel
              labels={trends.map((t) => String(t.name ?? ''))}
              data={trends.map((t) => readAmount(t.total))}
              label="Revenue"
              color="#2563B0"
              height={220}
            />
          </Panel>
        )}
        <Panel title="Business Wellness" action="Details →">
          <WellnessGauge score={WELLNESS_SCORE} />
        </Panel>
        {stats.topSellingItems.length > 0 && (
          <Panel title="Top Selling Items" action="See All →">
            {stats.topSellingItems.map((item, i) => (
              <div className="activity-item" key={item.id ?? i}>
                <span className="activity-dot brand" />
                <div>
                  <div className="activity-text">
                    <strong>{item.name || 'Unknown Item'}</strong> - {readAmount(item.quantitySold)}{' '}
                    sold
                  </div>
                  <div className="activity-time">
                    {formatNaira(Math.round(readAmount(item.revenue)))}
                  </div>
                </div>
              </div>
            ))}
          </Panel>
        )}
        <Panel
          title="Draft Sales"
          subtitle="Carts parked for later in POS"
          action="Open POS →"
          onAction={() => openTab('pos')}
        >
          {shown.length === 0 ? (
            <div className="activity-empty">{NO_DRAFTS_TEXT}</div>
          ) : (
            <>
              {shown.map((draft) => (
                <div className="activity-item" key={draft.id}>
                  <span className="activity-dot warning" />
                  <div>
                    <div className="activity-text">
                      <strong>{draft.label}</strong>
                    </div>
                    <div className="activity-time">
                      {formatNaira(draftTotal(draft))} · {formatDateTime(draft.createdAt)}
                    </div>
                  </div>
                </div>
              ))}
              {more > 0 && <div className="activity-more">+{more} more in POS</div>}
            </>
          )}
        </Panel>
        <Panel title="Alerts & Notifications" action="Manage →">
          <div className="activity-empty">{NO_ALERTS_TEXT}</div>
        </Panel>
      </div>

      {categories.length > 0 && (
        <div className="dashboard-categories">
          <Panel title="Category Distribution">
            <DoughnutChartPanel
              labels={categories.map((c) => c.name || 'Other')}
              data={categories.map((c) => readAmount(c.value))}
              height={220}
              format={formatNumber}
            />
          </Panel>
        </div>
      )}
    </div>
  );
}
