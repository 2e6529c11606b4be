import { formatDateTime } from '@/core/format';
import { PaginationBar } from '@/core/ui/pagination-bar';
import { actorOf, branchText, ipText, moduleText } from '../lib/audit-rules';
import { useAuditList } from '../use-audit-list';
import '../audit-logs.css';

export const EMPTY_AUDIT_TEXT = 'No audit activity found.';

export default function AuditLogsPage() {
  const list = useAuditList();

  return (
    <div className="page audit-logs-page">
      <div className="page-header">
        <h2 className="page-title">Audit Logs</h2>
        <input
          className="input-field audit-search"
          type="search"
          aria-label="Search by action"
          placeholder="Search by action…"
          value={list.filters.action}
          onChange={(e) => list.setFilter('action', e.target.value)}
        />
      </div>

      {list.loading ? (
        <div className="audit-placeholder">Loading…</div>
      ) : list.rows.length === 0 ? (
        <div className="audit-placeholder">{EMPTY_AUDIT_TEXT}</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>User</th>
                <th>Action</th>
                <th>Module</th>
                <th>Branch</th>
                <th>IP Address</th>
                <th>Timestamp</th>
              </tr>
            </thead>
            <tbody>
              {list.rows.map((entry, i) => {
                const actor = actorOf(entry);
                return (
                  <tr key={entry._id ?? `entry-${i}`}>
                    <td>
                      <div className="audit-user">{actor.name}</div>
                      {actor.email && <div className="audit-email">{actor.email}</div>}
                    </td>
                    <td>{entry.action}</td>
                    <td>
                      <span className="badge badge-info">{moduleText(entry)}</span>
                    </td>
                    <td>{branchText(entry)}</td>
                    <td className="audit-ip">{ipText(entry)}</td>
                    <td>{formatDateTime(entry.createdAt)}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}

      <PaginationBar
        meta={list.meta}
        shown={list.rows.length}
        label="log entries"
        onPageChange={list.setPage}
        onLimitChange={list.setLimit}
      />
    </div>
  );
}
