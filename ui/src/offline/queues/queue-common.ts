import { toast } from '@/core/notify/toast-store';
import { useAuthStore } from '@/core/session/auth-store';
import { isOnline } from '../connectivity/online-status';

/** A replay pass may start only online and with someone signed in. */
export function canReplay(): boolean {
  return isOnline() && useAuthStore.getState().isAuthenticated;
}

/** The body of an error answer, for the console; undefined when there was no answer. */
export function responseBody(err: unknown): unknown {
  if (err && typeof err === 'object' && 'response' in err) {
    return (err as { response?: { data?: unknown } }).response?.data;
  }
  return undefined;
}

/**
 * The next free `<prefix><ms>` id: the current epoch milliseconds, moved on
 * past any id already taken, so two writes queued within one millisecond
 * still get ids of their own.
 */
export function nextTimestampId(prefix: string, taken: Iterable<string>): string {
  let ms = Date.now();
  const used = new Set(taken);
  while (used.has(`${prefix}${ms}`)) ms += 1;
  return `${prefix}${ms}`;
}

export const NO_ROOM_SALE_TEXT =
  'No connection, and no room left on this computer to keep the sale.';
export const NO_ROOM_CHANGE_TEXT =
  'No connection, and no room left on this computer to keep the change.';

/**
 * Appends an entry to a persisted queue. When even the durable storage cannot
 * keep it, the entry is taken out of memory again and the caller gets the
 * failure: an entry that a restart would lose must not be reported as saved.
 */
export function appendDurably(append: () => void, undo: () => void, failureText: string): void {
  try {
    append();
  } catch (err) {
    try {
      undo();
    } catch {
      // The stored queue is still the one before the append; memory now matches it.
    }
    console.error('[offline] Could not keep a queued write:', err);
    toast.error(failureText);
    throw new Error(failureText);
  }
}
