import { useCallback, useEffect, useState } from 'react';
import { toast } from '@/core/notify/toast-store';
import { getStaff } from './api/staff-service';
import { readStaffList, type StaffMember } from './lib/staff-rules';

export const LOAD_STAFF_FAILED_TEXT = 'Failed to load staff.';

export interface StaffList {
  rows: StaffMember[];
  loading: boolean;
  reload: () => void;
  /** Replaces the loaded rows in place (a saved grant map kept without a reload). */
  setRows: (update: (rows: StaffMember[]) => StaffMember[]) => void;
}

/** The business's staff, owners left out; read when the screen opens and on `reload`. */
export function useStaffList(): StaffList {
  const [rows, setRows] = useState<StaffMember[]>([]);
  const [loading, setLoading] = useState(true);
  const [round, setRound] = useState(0);

  useEffect(() => {
    let live = true;
    setLoading(true);
    getStaff()
      .then((body) => {
        if (live) setRows(readStaffList(body));
      })
      .catch((err: unknown) => {
        if (!live) return;
        console.error('[staff] list failed:', err);
        toast.error(LOAD_STAFF_FAILED_TEXT);
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [round]);

  const reload = useCallback(() => setRound((n) => n + 1), []);
  return { rows, loading, reload, setRows };
}
