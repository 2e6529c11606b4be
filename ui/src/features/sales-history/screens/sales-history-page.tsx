import { useMemo, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import type { Sale } from '@/core/records/sales/sale';
import { getSales } from '../api/sales-service';
import { useBranches, useBusinessCategories } from '@/core/reference/use-reference-lists';
import { salesCacheKey } from '../lib/sales-cache-key';
import { OfflineBanner } from '@/offline/cache/offline-banner';
import type { PagedAnswer } from '@/offline/cache/paged-load';
import { useCachedPagedList } from '@/offline/cache/use-cached-paged-list';
import { useQueuedSales, useSalesSyncedAt } from '@/offline/queues/offline-sales-queue';
import { Receipt } from '@/core/modules/shared-views';
import { DayFiguresCards, StatsPanel, ViewTabs } from '../components/day-figures-panel';
import { RepaymentsDialog } from '../components/repayments-dialog';
import { SalesFiltersBar } from '../components/sales-filters-bar';
import { SalesPagingBar } from '../components/sales-paging-bar';
import { SalesTable } from '../components/sales-table';
import {
  EMPTY_STATS,
  SALES_EXTRA_MEMBERS,
  readDayFigures,
  readStats,
  type SalesStats,
} from '../lib/day-figures';
import { saveSalesExport } from '../lib/export-file';
import type { ExportFormat } from '../lib/export-rows';
import { rowsForTab, tabCounts, type ViewTab } from '../lib/history-rows';
import { orderTab } from '@/core/records/sales/sale-tabs';
import { DEFAULT_SALES_FILTERS, salesQuery, type SalesFilters } from '../lib/sales-filters';
import '../history.css';

export const LOAD_FAILED_TEXT = 'Failed to load sales history.';
export const EMPTY_TEXT = 'No sales recorded yet. Process a sale in POS!';
export const EXPORT_FAILED_TEXT = 'Failed to export sales history.';

/** The workspace props this page uses (matched structurally with the shell's). */
export interface SalesHistoryPageProps {
  openTab?: (id: string, options?: { title?: string; params?: Record<string, unknown> }) => void;
}

function awaitingText(count: number): string {
  return `${count} sale(s) awaiting sync — they'll upload automatically once you're back online.`;
}

export default function SalesHistoryPage({ openTab }: SalesHistoryPageProps) {
  const [filters, setFilters] = useState<SalesFilters>({ ...DEFAULT_SALES_FILTERS });
  const [tab, setTab] = useState<ViewTab>('ALL');
  const [repaying, setRepaying] = useState<Sale | null>(null);
  const [receipt, setReceipt] = useState<Sale | null>(null);
  const { branches } = useBranches();
  const { categories } = useBusinessCategories();
  const queued = useQueuedSales();
  // Sales a replay pass just stored move from the queued rows into the list.
  const salesSyncedAt = useSalesSyncedAt();

  const list = useCachedPagedList<Sale, SalesFilters>({
    filters,
    initialLimit: 20,
    cacheKey: (f, page, limit) => salesCacheKey(salesQuery(f, page, limit)),
    fetchPage: async (f, page, limit) =>
      ((await getSales(salesQuery(f, page, limit), { suppressToast: true })) ??
        {}) as PagedAnswer<Sale>,
    failureMessage: LOAD_FAILED_TEXT,
    extraMembers: SALES_EXTRA_MEMBERS,
    reloadKey: salesSyncedAt,
  });

  // An answer without statistics leaves the last ones standing; the day
  // figures, by contrast, read as 0 when absent.
  const [stats, setStats] = useState<{ debtor: SalesStats; partial: SalesStats }>({
    debtor: EMPTY_STATS,
    partial: EMPTY_STATS,
  });
  const [seenExtras, setSeenExtras] = useState(list.extras);
  if (seenExtras !== list.extras) {
    setSeenExtras(list.extras);
    const debtor = readStats(list.extras.debtorStats);
    const partial = readStats(list.extras.partialStats);
    if (debtor || partial) {
      setStats((s) => ({ debtor: debtor ?? s.debtor, partial: partial ?? s.partial }));
    }
  }
  const figures = useMemo(() => readDayFigures(list.extras), [list.extras]);
  const shown = useMemo(() => rowsForTab(list.rows, tab), [list.rows, tab]);
  const counts = tabCounts(list.meta, list.rows.length, stats.debtor, stats.partial);

  const onExport = (format: ExportFormat) => {
    saveSalesExport(shown, format).catch((err: unknown) => {
      console.error('[salesHistory] export failed:', err);
      toast.error(EXPORT_FAILED_TEXT);
    });
  };

  const onDetails = (sale: Sale) => {
    const target = orderTab(sale);
    if (target && openTab) openTab(target.id, { title: target.title, params: target.params });
  };

  return (
    <div className="page sales-history-page">
      <div className="page-header">
        <h2 className="page-title">Sales History</h2>
        <div className="sh-header-actions">
          <button type="button" className="btn btn-secondary" onClick={() => onExport('xlsx')}>
            Export XLSX
          </button>
          <button type="button" className="btn btn-secondary" onClick={() => onExport('csv')}>
            Export CSV
          </button>
        </div>
      </div>

      {queued.length > 0 && (
        <div className="sh-awaiting" role="status">
          {awaitingText(queued.length)}
        </div>
      )}
      {list.offline && <OfflineBanner />}

      <DayFiguresCards figures={figures} />
      <ViewTabs tab={tab} counts={counts} onChange={setTab} />
      {tab !== 'ALL' && (
        <StatsPanel kind={tab} stats={tab === 'DEBTOR' ? stats.debtor : stats.partial} />
      )}
      <SalesFiltersBar
        filters={filters}
        branches={branches}
        categories={categories}
        onChange={setFilters}
      />

      {/* A view tab that keeps none of the page's rows shows an empty table, not the
          empty-list text: the page itself is not empty. */}
      {list.loading ? (
        <div className="sh-placeholder">Loading…</div>
      ) : list.rows.length === 0 && queued.length === 0 ? (
        <div className="sh-placeholder">{EMPTY_TEXT}</div>
      ) : (
        <SalesTable
          sales={shown}
          queued={queued}
          onDetails={onDetails}
          onPrint={setReceipt}
          onRepayments={setRepaying}
        />
      )}

      <SalesPagingBar
        meta={list.meta}
        page={list.page}
        limit={list.limit}
        shown={shown.length}
        onPageChange={list.setPage}
        onLimitChange={(limit) => {
          list.setPage(1);
          list.setLimit(limit);
        }}
      />

      {repaying && (
        <RepaymentsDialog
          key={repaying._id ?? repaying.invoiceNo}
          sale={repaying}
          onClose={() => setRepaying(null)}
        />
      )}
      {receipt && <Receipt sale={receipt} onClose={() => setReceipt(null)} />}
    </div>
  );
}
