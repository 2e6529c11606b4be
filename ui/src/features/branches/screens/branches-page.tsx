import { useCallback, useEffect, useRef, useState } from 'react';
import { errorMessage } from '@/core/api/api-errors';
import type { OpenTabOptions } from '@/core/modules/feature-module';
import { toast } from '@/core/notify/toast-store';
import {
  branchId,
  branchName,
  getBranches,
  readBranchList,
  type Branch,
} from '@/core/reference/branch-service';
import { DeleteConfirmDialog } from '@/core/ui/delete-confirm-dialog';
import { deleteBranch } from '../api/branches-service';
import { BranchDialog } from '../components/branch-dialog';
import { StatusBadge } from '../components/status-badge';
import { branchStatusBadge, branchTab, cellText, deleteBranchMessage } from '../lib/branch-rules';
import '../branches.css';

export const EMPTY_BRANCHES_TEXT = 'No branches yet. Add one!';
const LOAD_FAILED_TEXT = 'Failed to load branches.';
const DELETE_FAILED_TEXT = 'Failed to delete branch.';

/** The workspace props this page uses (matched structurally with the shell's). */
export interface BranchesPageProps {
  openTab?: (id: string, options?: OpenTabOptions) => void;
}

/** The dialog: closed, adding, or editing (`key` remounts a fresh form). */
type DialogTarget = { branch: Branch | null; key: number } | null;

function useBranchList() {
  const [branches, setBranches] = useState<Branch[]>([]);
  const [loading, setLoading] = useState(true);
  const sequence = useRef(0);
  const load = useCallback(() => {
    const run = ++sequence.current;
    setLoading(true);
    getBranches({ suppressToast: true })
      .then((body) => {
        if (run === sequence.current) setBranches(readBranchList(body));
      })
      .catch((err: unknown) => {
        if (run !== sequence.current) return;
        console.error('[branches] load failed:', err);
        toast.error(LOAD_FAILED_TEXT);
      })
      .finally(() => {
        if (run === sequence.current) setLoading(false);
      });
  }, []);
  useEffect(load, [load]);
  return { branches, loading, reload: load };
}

export default function BranchesPage({ openTab }: BranchesPageProps) {
  const list = useBranchList();
  const [dialog, setDialog] = useState<DialogTarget>(null);
  const [deleting, setDeleting] = useState<Branch | null>(null);

  const open = (b: Branch) => {
    const tab = branchTab(b);
    if (tab && openTab) openTab(tab.id, { title: tab.title, params: tab.params });
  };

  const confirmDelete = async () => {
    const id = deleting ? branchId(deleting) : undefined;
    if (!id) return;
    try {
      await deleteBranch(id);
    } catch (err) {
      console.error('[branches] delete failed:', err);
      toast.error(errorMessage(err, DELETE_FAILED_TEXT));
      throw err;
    }
    toast.success('Branch deleted.');
    list.reload();
  };

  return (
    <div className="page branches-page">
      <div className="page-header">
        <h2 className="page-title">Branch Management</h2>
        <button
          type="button"
          className="btn btn-primary"
          onClick={() => setDialog({ branch: null, key: Date.now() })}
        >
          + Add Branch
        </button>
      </div>

      {list.loading ? (
        <div className="br-placeholder">Loading…</div>
      ) : list.branches.length === 0 ? (
        <div className="br-placeholder">{EMPTY_BRANCHES_TEXT}</div>
      ) : (
        <div className="table-wrap">
          <table className="data-table">
            <thead>
              <tr>
                <th>Name</th>
                <th>Location</th>
                <th>Phone</th>
                <th>Email</th>
                <th>Status</th>
                <th className="num">Actions</th>
              </tr>
            </thead>
            <tbody>
              {list.branches.map((b, i) => (
                <tr key={branchId(b) ?? `row-${i}`}>
                  <td>
                    <button type="button" className="br-name-link" onClick={() => open(b)}>
                      {branchName(b)}
                    </button>
                  </td>
                  <td>{cellText(b.location)}</td>
                  <td>{cellText(b.phone)}</td>
                  <td>{cellText(b.email)}</td>
                  <td>
                    <StatusBadge badge={branchStatusBadge(b.status)} />
                  </td>
                  <td>
                    <div className="br-actions">
                      <button
                        type="button"
                        className="btn btn-sm btn-secondary"
                        onClick={() => open(b)}
                      >
                        View Details
                      </button>
                      <button
                        type="button"
                        className="btn btn-sm btn-secondary"
                        onClick={() => setDialog({ branch: b, key: Date.now() })}
                      >
                        Edit
                      </button>
                      <button
                        type="button"
                        className="btn btn-sm btn-danger"
                        onClick={() => setDeleting(b)}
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
      )}

      {dialog && (
        <BranchDialog
          key={dialog.key}
          branch={dialog.branch}
          onClose={() => setDialog(null)}
          onSaved={() => {
            setDialog(null);
            list.reload();
          }}
        />
      )}
      <DeleteConfirmDialog
        open={deleting !== null}
        title="Delete branch"
        message={deleting ? deleteBranchMessage(deleting) : ''}
        onClose={() => setDeleting(null)}
        onConfirm={confirmDelete}
      />
    </div>
  );
}
