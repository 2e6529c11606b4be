import { useEffect, useState } from 'react';
import { recordId } from '@/core/api/envelope';
import { toast } from '@/core/notify/toast-store';
import { getBranchStaff } from '../api/branches-service';
import { StatusBadge } from '../components/status-badge';
import { roleLabel, staffOfBranch, staffStatusBadge, type StaffMember } from '../lib/branch-rules';

export function StaffView({ branchId }: { branchId: string }) {
  const [staff, setStaff] = useState<StaffMember[] | null>(null);
  useEffect(() => {
    let live = true;
    getBranchStaff(branchId)
      .then((body) => live && setStaff(staffOfBranch(body, branchId)))
      .catch((err: unknown) => {
        if (!live) return;
        console.error('[branch detail] staff failed:', err);
        toast.error('Failed to load branch staff.');
        setStaff([]);
      });
    return () => {
      live = false;
    };
  }, [branchId]);

  if (staff === null) return <div className="br-placeholder">Loading…</div>;
  if (staff.length === 0)
    return <div className="br-placeholder">No staff assigned to this branch.</div>;
  return (
    <div className="table-wrap">
      <table className="data-table">
        <thead>
          <tr>
            <th>Name</th>
            <th>Email</th>
            <th>Role</th>
            <th>Status</th>
          </tr>
        </thead>
        <tbody>
          {staff.map((user, i) => (
            <tr key={recordId(user) ?? `user-${i}`}>
              <td className="br-strong">{user.name}</td>
              <td>{user.email}</td>
              <td>{roleLabel(user.role)}</td>
              <td>
                <StatusBadge badge={staffStatusBadge(user.status)} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
