import { useState } from 'react';
import { PERMISSION_CATALOGUE } from '@/access/permissions';
import { errorMessage } from '@/core/api/api-errors';
import { toast } from '@/core/notify/toast-store';
import { getStaffPermissions, updateStaffPermissions } from '../api/staff-service';
import {
  memberGrants,
  readGrants,
  roleCaption,
  staffId,
  toggleGrant,
  type PermissionGrants,
  type StaffMember,
} from '../lib/staff-rules';
import { useStaffList } from '../use-staff-list';
import '../staff.css';

export const SAVE_PERMISSIONS_FAILED_TEXT = 'Failed to update permissions.';

interface Selection {
  id: string;
  name: string;
  grants: PermissionGrants;
  loading: boolean;
}

/**
 * The permission matrix of the Settings page: one member at a time, every
 * catalogue permission as a switch, saved as the whole map (false entries
 * included) only when the save button is pressed.
 */
export function StaffPermissionsSection() {
  const list = useStaffList();
  const { setRows } = list;
  const [selected, setSelected] = useState<Selection | null>(null);
  const [saving, setSaving] = useState(false);

  const choose = (m: StaffMember) => {
    const id = staffId(m);
    if (!id) return;
    setSelected({ id, name: m.name ?? '', grants: memberGrants(m), loading: true });
    getStaffPermissions(id)
      .then((body) => {
        const grants = readGrants(body);
        setSelected((s) =>
          s && s.id === id ? { ...s, grants: grants ?? s.grants, loading: false } : s,
        );
      })
      .catch((err: unknown) => {
        // Silent: the member's own grants from the list stay shown.
        console.error('[staff] permissions read failed:', err);
        setSelected((s) => (s && s.id === id ? { ...s, loading: false } : s));
      });
  };

  const toggle = (key: string) =>
    setSelected((s) => (s ? { ...s, grants: toggleGrant(s.grants, key) } : s));

  const save = async () => {
    if (!selected) return;
    const { id, name, grants } = selected;
    setSaving(true);
    try {
      await updateStaffPermissions(id, grants);
    } catch (err) {
      console.error('[staff] permissions save failed:', err);
      toast.error(errorMessage(err, SAVE_PERMISSIONS_FAILED_TEXT));
      setSaving(false);
      return;
    }
    setSaving(false);
    toast.success(`Permissions updated for ${name}.`);
    setRows((rows) =>
      rows.map((r) => (staffId(r) === id ? { ...r, customPermissions: { ...grants } } : r)),
    );
  };

  return (
    <div className="staff-permissions">
      <h3 className="settings-section-title">Staff &amp; Permissions</h3>
      <p className="staff-permissions-intro">
        As business owner you see and manage everything. Staff members only see and act on what you
        grant them below.
      </p>
      {list.loading ? (
        <div className="staff-placeholder">Loading…</div>
      ) : list.rows.length === 0 ? (
        <div className="staff-placeholder">No staff members yet.</div>
      ) : (
        <div className="staff-permissions-layout">
          <ul className="staff-permissions-list" aria-label="Staff members">
            {list.rows.map((m, i) => {
              const id = staffId(m);
              const active = selected !== null && id === selected.id;
              return (
                <li key={id ?? `member-${i}`}>
                  <button
                    type="button"
                    className={`staff-permissions-member${active ? ' selected' : ''}`}
                    aria-pressed={active}
                    onClick={() => choose(m)}
                  >
                    <span className="staff-name">{m.name}</span>
                    <span className="staff-permissions-role">{roleCaption(m.role)}</span>
                  </button>
                </li>
              );
            })}
          </ul>
          <div className="staff-permissions-matrix">
            {!selected ? (
              <div className="staff-placeholder">
                Select a staff member to manage their permissions.
              </div>
            ) : selected.loading ? (
              <div className="staff-placeholder">Loading permissions…</div>
            ) : (
              <>
                {PERMISSION_CATALOGUE.map((group) => (
                  <section key={group.group} className="staff-permissions-group">
                    <h4 className="staff-permissions-group-title">{group.group}</h4>
                    {group.permissions.map((p) => (
                      <div key={p.key} className="staff-permissions-row">
                        <span id={`perm-${p.key}`}>{p.label}</span>
                        <button
                          type="button"
                          role="switch"
                          className="toggle"
                          aria-checked={selected.grants[p.key] === true}
                          aria-labelledby={`perm-${p.key}`}
                          onClick={() => toggle(p.key)}
                        />
                      </div>
                    ))}
                  </section>
                ))}
                <div className="staff-form-actions">
                  <button
                    type="button"
                    className="btn btn-primary"
                    disabled={saving}
                    onClick={() => void save()}
                  >
                    {saving ? 'Saving…' : `Save Permissions for ${selected.name}`}
                  </button>
                </div>
              </>
            )}
          </div>
        </div>
      )}
    </div>
  );
}
