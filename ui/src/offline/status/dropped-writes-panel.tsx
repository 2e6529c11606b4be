import { useState } from 'react';
import { isOwnerRole } from '@/access/access-rules';
import { formatDateTime } from '@/core/format';
import { useAuthStore } from '@/core/session/auth-store';
import { toast } from '@/core/notify/toast-store';
import { retryDropped } from '../outbox/outbox';
import { exportDroppedWrites, useDroppedWritesStore } from '../queues/dropped-writes';

const RETRY_FAILED_TEXT = 'Could not put the write back in the queue.';

/**
 * The status-bar entry for writes the service refused while replaying: a count
 * that opens the list with each refusal's reason, "Try again" for a write
 * whose cause has been mended, and a CSV export. Only an owner may clear the
 * list, since it may be the last trace of a paid sale.
 */
export function DroppedWritesNotice() {
  const dropped = useDroppedWritesStore((s) => s.dropped);
  const clearDropped = useDroppedWritesStore((s) => s.clearDropped);
  const user = useAuthStore((s) => s.user);
  const [open, setOpen] = useState(false);
  if (dropped.length === 0) return null;

  return (
    <span className="status-item" style={{ position: 'relative' }}>
      <button
        type="button"
        onClick={() => setOpen((v) => !v)}
        style={{
          background: 'none',
          border: 'none',
          padding: 0,
          font: 'inherit',
          color: 'var(--danger)',
          fontWeight: 600,
          cursor: 'pointer',
        }}
      >
        {dropped.length} Not Synced
      </button>
      {open && (
        <div
          role="dialog"
          aria-label="Writes the service refused"
          style={{
            position: 'absolute',
            right: 0,
            bottom: 'calc(100% + 8px)',
            width: 420,
            maxHeight: 360,
            overflowY: 'auto',
            background: 'var(--bg-elevated)',
            color: 'var(--text-primary)',
            border: '1px solid var(--glass-border)',
            borderRadius: 'var(--radius-md)',
            boxShadow: 'var(--shadow-lg)',
            padding: 'var(--space-md)',
            fontSize: 12,
            zIndex: 300,
          }}
        >
          <div style={{ fontWeight: 600, marginBottom: 'var(--space-sm)' }}>
            Refused by the server — not saved
          </div>
          {dropped.map((d) => (
            <div
              key={d.id}
              style={{ padding: 'var(--space-xs) 0', borderTop: '1px solid var(--glass-border)' }}
            >
              <div style={{ fontWeight: 500 }}>{d.label}</div>
              <div style={{ color: 'var(--text-secondary)' }}>
                {formatDateTime(d.droppedAt)} · {d.message}
              </div>
              {d.entry && (
                <button
                  type="button"
                  aria-label={`Try again: ${d.label}`}
                  onClick={() => {
                    retryDropped(d.id).catch((err: unknown) => {
                      console.error('[offline] Could not queue a refused write again:', err);
                      toast.error(RETRY_FAILED_TEXT);
                    });
                  }}
                >
                  Try again
                </button>
              )}
            </div>
          ))}
          <div style={{ display: 'flex', gap: 'var(--space-sm)', marginTop: 'var(--space-sm)' }}>
            <button type="button" onClick={() => exportDroppedWrites(dropped)}>
              Export CSV
            </button>
            {isOwnerRole(user) && (
              <button
                type="button"
                onClick={() => {
                  clearDropped();
                  setOpen(false);
                }}
              >
                Clear
              </button>
            )}
            <button type="button" onClick={() => setOpen(false)}>
              Close
            </button>
          </div>
        </div>
      )}
    </span>
  );
}
