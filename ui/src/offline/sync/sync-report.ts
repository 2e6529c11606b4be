import type { ToastType } from '@/core/notify/toast-store';
import type { PassOutcome } from '../outbox/outbox';

/** What one press of "Sync" came to. */
export interface SyncResult {
  /** The device had no network, so nothing was tried. */
  offline: boolean;
  /** How the replay of the queued entries ended. */
  pass: PassOutcome;
  /** Entries still waiting in the queue afterwards. */
  queued: number;
  /** Lists asked for, those the service did not give, and those that got no answer at all. */
  lists: number;
  listsFailed: number;
  listsUnanswered: number;
}

export interface SyncReport {
  type: ToastType;
  message: string;
}

function waiting(queued: number): string {
  if (queued === 0) return '';
  return queued === 1 ? ' 1 entry waits in the queue.' : ` ${queued} entries wait in the queue.`;
}

/**
 * The sentence the cashier sees. "Sync complete" only when the queue is empty
 * and every list came back; otherwise what stopped it and what is still waiting.
 */
export function describeSync(r: SyncResult): SyncReport {
  if (r.offline) {
    return { type: 'error', message: `You are offline. Nothing was synced.${waiting(r.queued)}` };
  }
  const noAnswer = r.pass === 'unreachable' || (r.lists > 0 && r.listsUnanswered === r.lists);
  if (noAnswer) {
    return {
      type: 'error',
      message: `Cannot reach the business service. Nothing was synced.${waiting(r.queued)}`,
    };
  }
  if (r.pass === 'held') {
    return {
      type: 'error',
      message: `The service is not taking queued entries right now.${waiting(r.queued)}`,
    };
  }
  if (r.listsFailed > 0) {
    const lists = r.listsFailed === 1 ? '1 list' : `${r.listsFailed} lists`;
    return {
      type: 'error',
      message: `Synced partly: ${lists} of ${r.lists} could not be refreshed.${waiting(r.queued)}`,
    };
  }
  if (r.queued > 0) {
    return { type: 'info', message: `Lists refreshed.${waiting(r.queued)}` };
  }
  return { type: 'success', message: 'Sync complete. All data is up to date.' };
}
