import { ArrowLeft } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { Branch } from '@/core/reference/branch-service';
import { getBranchById } from '../api/branches-service';
import { StatusBadge } from '../components/status-badge';
import { branchStatusBadge, branchTitle, readBranch, tabBranchId } from '../lib/branch-rules';
import { AnalyticsView } from '../views/analytics-view';
import { DetailsView } from '../views/details-view';
import { ItemsView } from '../views/items-view';
import { SalesView } from '../views/sales-view';
import { StaffView } from '../views/staff-view';
import '../branches.css';

/** The workspace props this page uses (matched structurally with the shell's). */
export interface BranchDetailPageProps {
  tabId: string;
  params: Record<string, unknown>;
  openTab: (id: string) => void;
}

type ViewKey = 'details' | 'staff' | 'items' | 'sales' | 'analytics';

export const BRANCH_VIEWS: { key: ViewKey; label: string }[] = [
  { key: 'details', label: 'Branch Details' },
  { key: 'staff', label: 'Branch Staff' },
  { key: 'items', label: 'Branch Items' },
  { key: 'sales', label: 'Sales History' },
  { key: 'analytics', label: 'Branch Analytics' },
];

/** The branch record, read once when the page opens; a failure leaves it unread. */
function useBranchRecord(id: string) {
  const [record, setRecord] = useState<Branch | null>(null);
  useEffect(() => {
    if (!id) return;
    let live = true;
    getBranchById(id)
      .then((body) => live && setRecord(readBranch(body)))
      .catch((err: unknown) => console.error('[branch detail] record failed:', err));
    return () => {
      live = false;
    };
  }, [id]);
  return [record, setRecord] as const;
}

export default function BranchDetailPage({ tabId, params, openTab }: BranchDetailPageProps) {
  const id = tabBranchId(tabId, params);
  const [record, setRecord] = useBranchRecord(id);
  const [view, setView] = useState<ViewKey>('details');

  return (
    <div className="page branch-detail-page">
      <div className="br-header">
        <button
          type="button"
          className="btn btn-secondary btn-sm"
          onClick={() => openTab('branches')}
        >
          <ArrowLeft size={14} aria-hidden /> Back
        </button>
        <h2 className="page-title">{branchTitle(record, params)}</h2>
        {record && <StatusBadge badge={branchStatusBadge(record.status)} />}
      </div>

      <div className="br-views">
        {BRANCH_VIEWS.map((v) => (
          <button
            key={v.key}
            type="button"
            aria-pressed={v.key === view}
            className={v.key === view ? 'btn btn-sm br-view br-view-chosen' : 'btn btn-sm br-view'}
            onClick={() => setView(v.key)}
          >
            {v.label}
          </button>
        ))}
      </div>

      <div className="br-view-body">
        {view === 'details' &&
          (record ? (
            <DetailsView branchId={id} record={record} onUpdated={setRecord} />
          ) : (
            <div className="br-placeholder">Loading…</div>
          ))}
        {view === 'staff' && <StaffView branchId={id} />}
        {view === 'items' && <ItemsView branchId={id} />}
        {view === 'sales' && <SalesView branchId={id} />}
        {view === 'analytics' && <AnalyticsView branchId={id} />}
      </div>
    </div>
  );
}
