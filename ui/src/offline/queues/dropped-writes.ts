import { create } from 'zustand';
import { errorMessage, errorStatus } from '@/core/api/api-errors';
import type { OutboxEntry } from '../outbox/outbox-entry';
import { durablyPersisted } from '../storage/durable-storage';

/**
 * A queued write the service refused for good. It has left its queue, but a
 * refused sale may still be money in the till, so the record of it is kept
 * (with the service's reason) until the owner has dealt with it.
 */
export interface DroppedWrite {
  /** The queue entry's own id: `tempId`, `localId` or the action id. */
  id: string;
  source: 'sale' | 'change' | 'document';
  /** A short human label, e.g. "Sale PENDING-1714555812345" or "repay debtors". */
  label: string;
  method: string;
  path: string;
  payload?: unknown;
  queuedAt?: string;
  droppedAt: string;
  /** The HTTP status of the refusal. */
  status: number | null;
  /** The service's message, or the status sentence when it gave none. */
  message: string;
  /** The queued write as it was, so it can be put back under its own key. */
  entry?: OutboxEntry;
}

const DROPPED_WRITES_KEY = 'mercavolt-dropped-writes';

interface DroppedWritesState {
  dropped: DroppedWrite[];
  /** Records a refused write together with the refusal. */
  recordDropped: (
    entry: Omit<DroppedWrite, 'droppedAt' | 'status' | 'message'>,
    err: unknown,
  ) => void;
  dismissDropped: (id: string) => void;
  clearDropped: () => void;
}

export const useDroppedWritesStore = create<DroppedWritesState>()(
  durablyPersisted<DroppedWritesState, Pick<DroppedWritesState, 'dropped'>>(
    DROPPED_WRITES_KEY,
    (set, get) => ({
      dropped: [],
      recordDropped: (entry, err) =>
        set({
          dropped: [
            ...get().dropped,
            {
              ...entry,
              droppedAt: new Date().toISOString(),
              status: errorStatus(err) ?? null,
              message: errorMessage(err),
            },
          ],
        }),
      dismissDropped: (id) => set({ dropped: get().dropped.filter((d) => d.id !== id) }),
      clearDropped: () => set({ dropped: [] }),
    }),
    (state) => ({ dropped: state.dropped }),
  ),
);

function csvCell(value: unknown): string {
  const text =
    value === undefined || value === null
      ? ''
      : typeof value === 'string'
        ? value
        : JSON.stringify(value);
  // Cells that a spreadsheet would read as a formula are prefixed so opening
  // the export cannot run anything the service or a payload put there.
  const safe = /^[=+\-@\t\r]/.test(text) ? `'${text}` : text;
  return /[",\n\r]/.test(safe) ? `"${safe.replace(/"/g, '""')}"` : safe;
}

const CSV_COLUMNS: readonly [string, (d: DroppedWrite) => unknown][] = [
  ['Dropped At', (d) => d.droppedAt],
  ['Queued At', (d) => d.queuedAt],
  ['Kind', (d) => d.source],
  ['Reference', (d) => d.id],
  ['Description', (d) => d.label],
  ['Request', (d) => `${d.method} ${d.path}`],
  ['Status', (d) => d.status],
  ['Reason', (d) => d.message],
  ['Payload', (d) => d.payload],
];

/** The dropped writes as CSV text, one row each, payload as JSON. */
export function droppedWritesCsv(entries: readonly DroppedWrite[]): string {
  const lines = [CSV_COLUMNS.map(([title]) => title).join(',')];
  for (const d of entries) lines.push(CSV_COLUMNS.map(([, get]) => csvCell(get(d))).join(','));
  return lines.join('\r\n') + '\r\n';
}

/** Saves the dropped writes as a CSV file the owner can open in a spreadsheet. */
export function exportDroppedWrites(entries: readonly DroppedWrite[]): void {
  const blob = new Blob([droppedWritesCsv(entries)], { type: 'text/csv;charset=utf-8' });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = `mercavolt-unsynced-${new Date().toISOString().slice(0, 10)}.csv`;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}
