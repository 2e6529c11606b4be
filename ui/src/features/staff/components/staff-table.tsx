import type { Branch } from '@/core/reference/branch-service';
import {
  isStaffActive,
  memberBranchLabel,
  roleLabel,
  staffId,
  staffStatus,
  statusBadgeClass,
  type StaffMember,
} from '../lib/staff-rules';

export type StaffAction = 'edit' | 'reset' | 'access' | 'delete';

export interface StaffTableProps {
  rows: readonly StaffMember[];
  branches: readonly Branch[];
  onAction: (action: StaffAction, member: StaffMember) => void;
}

/** Every action is offered to whoever sees the page; the service decides what is allowed. */
export function StaffTable({ rows, branches, onAction }: StaffTableProps) {
  return (
    <div className="table-wrap">
      <table className="data-table">
        <thead>
          <tr>
            <th>Name</th>
            <th>Email</th>
            <th>Phone</th>
            <th>Role</th>
            <th>Branch</th>
            <th>Status</th>
            <th className="num">Actions</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((m, i) => (
            <tr key={staffId(m) ?? `row-${i}`}>
              <td className="staff-name">{m.name}</td>
              <td>{m.email}</td>
              <td>{m.phone || '—'}</td>
              <td className="staff-role">{roleLabel(m.role)}</td>
              <td>{memberBranchLabel(m, branches)}</td>
              <td>
                <span className={statusBadgeClass(m)}>{staffStatus(m)}</span>
              </td>
              <td>
                <div className="staff-actions">
                  <button
                    type="button"
                    className="btn btn-sm btn-secondary"
                    onClick={() => onAction('edit', m)}
                  >
                    Edit
                  </button>
                  <button
                    type="button"
                    className="btn btn-sm btn-secondary"
                    onClick={() => onAction('reset', m)}
                  >
                    Reset Password
                  </button>
                  <button
                    type="button"
                    className="btn btn-sm btn-secondary"
                    onClick={() => onAction('access', m)}
                  >
                    {isStaffActive(m) ? 'Disable' : 'Enable'}
                  </button>
                  <button
                    type="button"
                    className="btn btn-sm btn-danger"
                    onClick={() => onAction('delete', m)}
                  >
                    Delete
                  </button>
                </div>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
